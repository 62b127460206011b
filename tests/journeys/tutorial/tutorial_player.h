#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/tutorial/gesture_hints.h"
#include "game/battle/tutorial/tutorial_flow.h"
#include "game/battle/tutorial/tutorial_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/general_info_manager.h"
#include "game/menus/main_menu_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"
#include "support/headless_game.h"

namespace crankels {

// The game on the headless host from an empty data folder, and a newcomer's touches through the tutorial: each
// lesson is done the way its text asks, with real taps and drags at the screen positions of what it points at.
class TutorialPlayer : public testing::HeadlessGame {
 public:
  explicit TutorialPlayer(const std::string& scene = "MainMenu", float frameSeconds = 1.0f / 30)
      : HeadlessGame("crankels-tutorial-") {
    Start(scene, frameSeconds, [](GameApp& app) { app.preferences().SetInt(MainMenuManager::seenCinematicKey, 1); });
  }

  TutorialManager* stage() { return TutorialManager::Instance(); }
  TutorialFlow* flow() { return stage() ? stage()->tutorialFlow.get() : nullptr; }

  bool RunUntil(const std::function<bool()>& condition, float seconds = 10) {
    return player().RunUntil(condition, seconds);
  }
  // Waits for the visitors to be seen off with the clock sped up, as nothing is touched meanwhile.
  bool SeeOff(const std::function<bool()>& condition, float seconds) {
    const float before = world().clock().timeScale();
    world().clock().SetTimeScale(3);
    const bool done = player().RunUntil(condition, seconds);
    if (world().clock().timeScale() == 3) world().clock().SetTimeScale(before);
    return done;
  }
  bool Reaches(const std::string& path) {
    return RunUntil([&] { return world().Find(path) != nullptr; }, 5);
  }
  bool Shown(const std::string& path) { return Active(path); }
  static std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* at = object.parent(); at; at = at->parent()) path = at->name() + "/" + path;
    return path;
  }
  // Taps an object where it shows; siblings may share its name, so the touch goes to its place on the screen.
  void TapObject(const SceneObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(app().ui().Reachable(*object)) << PathOf(*object) << " cannot be touched";
    const auto centre = app().ui().ScreenCenter(*object);
    ASSERT_TRUE(centre.has_value());
    player().TapAt(*centre);
  }
  glm::vec2 ScreenOf(glm::vec3 world) {
    const Camera* camera = Camera::Main(HeadlessGame::world());
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0);
    // The camera counts from the bottom of the screen, touches from the top.
    return {screen.x, static_cast<float>(Screen::size().y) - screen.y};
  }
  // The middle of a Crankel's body, where a finger lands on it.
  glm::vec2 CrankelOnScreen(const Crankel& crankel) {
    return ScreenOf(crankel.object().WorldPosition() + glm::vec3(0, 1.8f, 0));
  }

  // The current step's message: its button is pressed once the message is up.
  bool MessageIsUp() { return OpenMessage() != nullptr; }
  Message* OpenMessage() {
    for (Message* message : world().FindComponents<Message>())
      if (message->object().activeInHierarchy()) return message;
    return nullptr;
  }
  void PressMessage() {
    ASSERT_TRUE(RunUntil([&] { return MessageIsUp(); }, 20)) << "no message came up in step " << StepNow();
    Message* message = OpenMessage();
    TapObject(message->button ? &message->button->object() : nullptr);
    player().Frame(2);
  }
  static const SceneObject* FirstShown(const SceneObject& container) {
    for (const auto& child : container.children())
      if (child->activeSelf()) return child.get();
    return nullptr;
  }
  int StepNow() { return stage() ? stage()->currentStep : -9; }
  bool InfoShown() {
    const GeneralInfoManager* gallery = GeneralInfoManager::Instance();
    return gallery && gallery->charInfo && gallery->charInfo->object().activeInHierarchy();
  }
  void CloseInfo() {
    const GeneralInfoManager* gallery = GeneralInfoManager::Instance();
    ASSERT_TRUE(gallery && gallery->charInfo);
    const SceneObject* close = nullptr;
    for (const auto& button : world().FindComponents<Button>())
      if (button->object().name() == "Close" && button->object().activeInHierarchy() &&
          PathOf(button->object()).find(PathOf(gallery->charInfo->object())) == 0)
        close = &button->object();
    TapObject(close);
    ASSERT_TRUE(RunUntil([&] { return !InfoShown(); }, 2));
  }

  // Step 0: read about a Crankel and an enemy, then take a power-up along.
  void PlayStep0(const std::string& powerUp = "FixRoom") {
    ASSERT_TRUE(RunUntil([&] { return flow() && flow()->liftedCount() > 0; }, 5)) << "the Crankel slots are lifted";
    const CharSelectManager* crankelTypes = CharSelectManager::Instance;
    ASSERT_NE(crankelTypes, nullptr);
    TapObject(FirstShown(*crankelTypes->crankelSlotsContainer));
    ASSERT_TRUE(RunUntil([&] { return InfoShown(); }, 2));
    PressMessage();
    CloseInfo();
    ASSERT_TRUE(RunUntil([&] { return flow()->liftedCount() > 0; }, 2)) << "the enemy cards are lifted";
    TapObject(FirstShown(*crankelTypes->enemyCardsContainer));
    ASSERT_TRUE(RunUntil([&] { return InfoShown(); }, 2));
    CloseInfo();
    ASSERT_TRUE(RunUntil([&] { return flow()->liftedCount() > 0; }, 2)) << "the power-up picks are lifted";
    Tap("PowerUpSelect/Panel/Picks/" + powerUp);
    ASSERT_TRUE(RunUntil([&] { return StepNow() == 1; }, 2));
  }

  // Step 1: carry the Crankel to the cellar, watch the pinch, see off the first wave.
  void PlayStep1() {
    ASSERT_TRUE(
        RunUntil([&] { return flow()->currentUI && world().FindComponents<TutorialDragHint>().size() == 1; }, 8))
        << "the drag hint comes after the title";
    Crankel* first = stage()->CrankelAt(0);
    ASSERT_NE(first, nullptr);
    const Room* cellar = stage()->house->RoomAtNode(TutorialFlow::dragLessonNode);
    ASSERT_NE(cellar, nullptr);
    player().DragAt(CrankelOnScreen(*first), ScreenOf(cellar->object().WorldPosition() + glm::vec3(0, 2.3f, 0)), 20);
    ASSERT_TRUE(RunUntil([&] { return world().FindComponents<TutorialPinchHint>().size() == 1; }, 15))
        << "the Crankel walked to node 4 and the pinch hint came";
    PressMessage();
    ASSERT_TRUE(SeeOff([&] { return StepNow() == 2; }, 120)) << "the first wave was seen off";
  }

  // Step 2: mutate, use the power-up, see the wave off and press the panic button.
  // Whether a knob can act on the selected Crankel's room yet: the Crankels tell the power-ups where they stand.
  bool KnobsAct() { return RoomOf(*stage(), SelectedCrankel(*stage())) != nullptr; }

  // Step 2 up to its first mutation card, lifted once a tap on a Crankel opened the cards.
  void ReachFirstCard() {
    PressMessage();  // mutation
    ASSERT_TRUE(RunUntil([&] { return flow()->currentMessage && !MessageIsUp() && flow()->liftedCount() == 0; }, 6))
        << "the DNA lesson is over";
    ASSERT_NE(stage()->CrankelAt(1), nullptr);
    TransfPanel* cards = stage()->canvas->transfPanel.get();
    ASSERT_TRUE(RunUntil([&] { return stage()->CrankelAt(1)->object().layer() == 0; }, 6));
    player().TapAt(CrankelOnScreen(*stage()->CrankelAt(1)));
    ASSERT_TRUE(RunUntil([&] { return cards->Opened(); }, 2)) << "a tap on a Crankel opens the cards";
    ASSERT_TRUE(RunUntil([&] { return flow()->liftedCount() == 1; }, 2)) << "the first card is lifted";
  }

  void PlayStep2() {
    ReachFirstCard();
    if (::testing::Test::HasFatalFailure()) return;
    TransfPanel* cards = stage()->canvas->transfPanel.get();
    TapObject(&cards->GetTransfCards().front()->object());
    ASSERT_TRUE(RunUntil([&] { return stage()->crankelTransformed; }, 2));
    PressMessage();  // weak and strong
    PressMessage();  // go
    auto* knobs = dynamic_cast<PowerUpPanel*>(stage()->canvas->powerUpPanel.get());
    ASSERT_NE(knobs, nullptr);
    // A Crankel in a room: the one in room 2, which did not mutate.
    ASSERT_TRUE(RunUntil([&] { return stage()->CrankelAt(2) && stage()->CrankelAt(2)->object().layer() == 0; }, 4));
    player().TapAt(CrankelOnScreen(*stage()->CrankelAt(2)));
    ASSERT_TRUE(RunUntil([&] { return knobs->Opened(); }, 2));
    ASSERT_FALSE(knobs->GetPowerUpKnobs().empty());
    ASSERT_TRUE(RunUntil([&] { return flow()->liftedCount() == 1; }, 2)) << "the first knob is lifted";
    ASSERT_TRUE(KnobsAct()) << "the knobs act on the selected Crankel's room";
    TapObject(&knobs->GetPowerUpKnobs().front()->object());
    ASSERT_TRUE(RunUntil([&] { return stage()->powerUpUsed; }, 2)) << "the repair mended the house";
    PressMessage();  // explore
    ASSERT_TRUE(SeeOff([&] { return stage()->shown.panicGroup; }, 180)) << "the second level was seen off";
    ASSERT_TRUE(RunUntil([&] { return flow()->liftedCount() == 2; }, 2));
    // The display shows what the stage asks for on its next frame: the button is pressed once it is there.
    ASSERT_TRUE(RunUntil([&] { return Shown("StageUI/Game/Panic/Button"); }, 1)) << "the panic button shows";
    Tap("StageUI/Game/Panic/Button");
    ASSERT_TRUE(RunUntil([&] { return StepNow() == 3; }, 6));
  }

  void PlayStep3() {
    PressMessage();
    ASSERT_TRUE(RunUntil([&] { return world().Find("Menu") != nullptr; }, 5)) << "the tutorial ends in the level menu";
  }
};

}  // namespace crankels
