// The tutorial's screens: each lesson the way a newcomer meets it, reached by the touches its texts ask for.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/tutorial/gesture_hints.h"
#include "game/battle/tutorial/tutorial_flow.h"
#include "game/battle/tutorial/tutorial_manager.h"
#include "game/menus/general_info_manager.h"
#include "game/shell/pop_ups.h"
#include "screen_walk.h"

namespace crankels {
namespace {

// A newcomer's finger in the tutorial; each move says why when it cannot be made.
class Newcomer {
 public:
  // Keeps references to both arguments, so it must not outlive the call that passed them in. A
  // failed move leaves its reason directly in the caller's `error`.
  Newcomer(WalkContext& walk, std::string& error) : walk_(walk), error_(error) {}

  TutorialManager* stage() const { return TutorialManager::Instance(); }
  // Null while there is no stage. The conditions ask for it anew on each test instead of keeping
  // the pointer.
  TutorialFlow* flow() const { return stage() ? stage()->tutorialFlow.get() : nullptr; }

  // Writes the message only when time runs out; a success leaves the error text alone.
  bool Until(const std::function<bool()>& condition, float seconds, const std::string& what) {
    if (walk_.player.RunUntil(condition, seconds)) return true;
    error_ = what;
    return false;
  }
  // Wants the exact number, and a missing flow counts as not lifted. Where one lesson ends and the
  // next begins with the same count, wait for 0 in between, or the old lift passes for the new
  // one.
  bool Lifted(std::size_t count, const std::string& what) {
    return Until([&] { return flow() && flow()->liftedCount() == count; }, 6, what + " is not lifted");
  }
  bool TapObject(const SceneObject* object, const std::string& what) {
    const auto centre = object ? walk_.game.ui().ScreenCenter(*object) : std::nullopt;
    // A null object leaves `centre` empty, so the first test ends the condition before the object
    // is dereferenced.
    if (!centre || !walk_.game.ui().Reachable(*object)) {
      error_ = what + " cannot be touched";
      return false;
    }
    walk_.player.TapAt(*centre);
    walk_.player.Frame(2);
    return true;
  }
  glm::vec2 OnScreen(glm::vec3 world) const {
    const Camera* camera = Camera::Main(walk_.game.world());
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0);
    // Turns the camera's y over for touches: at a height of 720, a y of 500 becomes 220. Without a
    // camera the result is the lower left corner.
    return {screen.x, static_cast<float>(Screen::size().y) - screen.y};
  }
  // Messages may sit in the world while hidden, so only one that is active along with all its
  // parents counts as open.
  Message* OpenMessage() const {
    for (Message* message : walk_.game.world().FindComponents<Message>())
      if (message->object().activeInHierarchy()) return message;
    return nullptr;
  }
  bool PressMessage() {
    if (!Until([&] { return OpenMessage() != nullptr; }, 20, "no message came up")) return false;
    Message* message = OpenMessage();
    // A message without a button becomes a null object, which TapObject reports as a failed touch.
    return TapObject(message->button ? &message->button->object() : nullptr, "the message's button");
  }
  static bool InfoShown() {
    const GeneralInfoManager* gallery = GeneralInfoManager::Instance();
    return gallery && gallery->charInfo && gallery->charInfo->object().activeInHierarchy();
  }
  bool CloseInfo() {
    const GeneralInfoManager* gallery = GeneralInfoManager::Instance();
    // A missing gallery, panel or button all end up as a null `close`, and so as the same failed
    // touch.
    SceneObject* panel = gallery && gallery->charInfo ? &gallery->charInfo->object() : nullptr;
    SceneObject* close = panel ? panel->FindChild("Panel/Close") : nullptr;
    return TapObject(close, "the detail panel's close button") &&
           Until([] { return !InfoShown(); }, 2, "the detail panel stayed open");
  }
  // Looks only at the child's own flag, not at its parents; whether it can be touched is left to
  // TapObject.
  static const SceneObject* FirstShown(const SceneObject* container) {
    if (container)
      for (const auto& child : container->children())
        if (child->activeSelf()) return child.get();
    return nullptr;
  }

  // Step 0 up to the Crankel slots, lifted over the dimmer.
  bool Slots() {
    return Until([&] { return flow() != nullptr; }, 2, "no tutorial") && Lifted(1, "the Crankel slots");
  }
  // From here on a lesson begins by playing the one it builds on, so a single call goes through
  // the tutorial from its first step. Two lessons branch off early: HouseDamage from the pinch and
  // WayOut from the drag.
  bool TapIcons() {
    return Slots() && TapObject(FirstShown(CharSelectManager::Instance->crankelSlotsContainer.get()), "a slot") &&
           Until([&] { return OpenMessage() != nullptr; }, 2, "no message after the slot");
  }
  // The chain keeps the order of the moves and stops at the first that fails, so the error names
  // that move.
  bool EnemyCards() { return TapIcons() && PressMessage() && CloseInfo() && Lifted(1, "the enemy cards"); }
  // The panel is awaited before it is closed, as CloseInfo does not wait for it to open.
  bool PowerUpPicks() {
    return EnemyCards() && TapObject(FirstShown(CharSelectManager::Instance->enemyCardsContainer.get()), "a card") &&
           Until([] { return InfoShown(); }, 2, "no detail panel for the enemy") && CloseInfo() &&
           Lifted(1, "the power-up picks");
  }
  bool DragLesson() {
    if (!PowerUpPicks()) return false;
    // Taps by path leave their reason in the player, so it has to be copied over.
    if (!walk_.player.Tap("PowerUpSelect/Panel/Picks/FixRoom")) {
      error_ = walk_.player.error();
      return false;
    }
    return Until([&] { return !walk_.game.world().FindComponents<TutorialDragHint>().empty(); }, 8, "no drag hint");
  }
  bool PinchLesson() {
    if (!DragLesson()) return false;
    const Crankel* first = stage()->CrankelAt(0);
    const Room* cellar = stage()->house ? stage()->house->RoomAtNode(TutorialFlow::dragLessonNode) : nullptr;
    if (!first || !cellar) {
      error_ = "no Crankel or no room at node 4";
      return false;
    }
    // Both ends are aimed above the objects' positions, by 1.8 units on the Crankel and 2.3 in the
    // room, and then projected to the screen.
    walk_.player.DragAt(OnScreen(first->object().WorldPosition() + glm::vec3(0, 1.8f, 0)),
                        OnScreen(cellar->object().WorldPosition() + glm::vec3(0, 2.3f, 0)), 20);
    return Until([&] { return !walk_.game.world().FindComponents<TutorialPinchHint>().empty(); }, 15,
                 "the pinch hint did not follow the drag");
  }
  bool FirstWave() {
    return PinchLesson() && PressMessage() && Until([&] { return stage()->currentStep == 2; }, 120, "the wave stayed");
  }
  bool Dna() { return FirstWave() && PressMessage() && Lifted(2, "the DNA counter"); }
  bool FirstCard() {
    // The counter's lift has to be over before the tap, so that the single lifted item awaited
    // below is the card.
    if (!Dna() || !Lifted(0, "nothing")) return false;
    const Crankel* crankel = stage()->CrankelAt(1);
    if (!crankel) {
      error_ = "no second Crankel";
      return false;
    }
    walk_.player.TapAt(OnScreen(crankel->object().WorldPosition() + glm::vec3(0, 1.8f, 0)));
    return Lifted(1, "the first mutation card");
  }
  // The last of the first wave is gone: the health counter is lifted while the text says what the house took.
  bool HouseDamage() {
    // Goes on from the pinch and not from FirstWave, which waits for step 2 instead of for
    // `enemiesDied`.
    if (!PinchLesson() || !PressMessage()) return false;
    const float before = walk_.game.world().clock().timeScale();
    walk_.game.world().clock().SetTimeScale(3);
    const bool seen = Until([&] { return stage()->enemiesDied; }, 120, "the first wave stayed");
    // The speed is put back before the result is looked at, so a wave that never ends does not
    // leave the clock at triple speed.
    walk_.game.world().clock().SetTimeScale(before);
    return seen && Lifted(1, "the health counter");
  }
  bool KnobLesson() {
    if (!FirstCard()) return false;
    TransfPanel* cards = stage()->canvas->transfPanel.get();
    // The card has to be tapped and the mutation finished before the messages are pressed, two of
    // them in a row.
    if (!TapObject(&cards->GetTransfCards().front()->object(), "the first mutation card") ||
        !Until([&] { return stage()->crankelTransformed; }, 2, "the mutation did not finish") || !PressMessage() ||
        !PressMessage())
      return false;
    const Crankel* crankel = stage()->CrankelAt(2);
    // The Crankel takes touches again once it is back on layer 0; the tap below depends on that.
    if (!crankel || !Until([&] { return crankel->object().layer() == 0; }, 4, "the Crankels stayed untouchable"))
      return false;
    walk_.player.TapAt(OnScreen(crankel->object().WorldPosition() + glm::vec3(0, 1.8f, 0)));
    return Lifted(1, "the first power-up knob");
  }
  bool HouseRepaired() {
    if (!KnobLesson()) return false;
    // The canvas holds the panel under another type, so a panel of the wrong kind gives null. The
    // empty list is ruled out too, because front() needs an entry.
    auto* knobs = dynamic_cast<PowerUpPanel*>(stage()->canvas->powerUpPanel.get());
    if (!knobs || knobs->GetPowerUpKnobs().empty()) {
      error_ = "no power-up knob";
      return false;
    }
    // The knob was the one lifted item before this tap. Without the wait for 0, the last wait
    // would be met at once by the knob and not by the health counter.
    return TapObject(&knobs->GetPowerUpKnobs().front()->object(), "the repair knob") &&
           Until([&] { return stage()->powerUpUsed; }, 2, "the repair did not mend the house") &&
           Lifted(0, "nothing") && Lifted(1, "the health counter");
  }
  bool Panic() {
    if (!HouseRepaired() || !PressMessage()) return false;
    // Triple speed again while the level plays, with the old scale restored whether or not the
    // panic lesson comes.
    const float before = walk_.game.world().clock().timeScale();
    walk_.game.world().clock().SetTimeScale(3);
    const bool seen = Until([&] { return stage()->shown.panicGroup; }, 180, "the second level stayed");
    walk_.game.world().clock().SetTimeScale(before);
    return seen && Lifted(2, "the panic button and the health counter") &&
           Until([&] { return Shown("StageUI/Game/Panic/Button"); }, 1, "the panic button did not show");
  }
  bool Complete() {
    if (!Panic()) return false;
    if (!walk_.player.Tap("StageUI/Game/Panic/Button")) {
      error_ = walk_.player.error();
      return false;
    }
    return Until([&] { return stage()->currentStep == 3; }, 8, "the panic lesson did not end");
  }
  // A missing object and one under a hidden parent both count as not shown.
  bool Shown(const std::string& path) const {
    const SceneObject* object = walk_.game.world().Find(path);
    return object && object->activeInHierarchy();
  }
  bool WayOut() {
    // The drag lesson is enough of a start: setting the step by hand skips the waves and the panic
    // lesson.
    if (!DragLesson()) return false;
    // The controller's step field picks the step to run, as the scene may set it.
    stage()->currentStep = 3;
    return Until([&] { return OpenMessage() != nullptr; }, 8, "the closing message did not come");
  }

 private:
  WalkContext& walk_;
  std::string& error_;
};

using Moment = bool (Newcomer::*)();

// Turns a lesson into the opener of a walk step. The lesson and the time are copied into the
// function, and a new Newcomer is bound on each call to the walk and error given then.
std::function<bool(WalkContext&, std::string&)> Reach(Moment moment, float settle = 0) {
  return [moment, settle](WalkContext& walk, std::string& error) {
    Newcomer newcomer(walk, error);
    if (!(newcomer.*moment)()) return false;
    // Lets extra time pass, on top of the half second that the pictures wait for: the drag
    // lesson's 1.2 seconds make 1.7.
    if (settle > 0) walk.player.RunUntil([] { return false; }, settle);
    return true;
  };
}

}  // namespace

// The names also serve the `only` filter: "Tutorial_step2" picks the screens from step2_dna to
// step2_panic. As each opener plays its lessons from a fresh scene, a later step costs more time
// but needs no earlier one.
void AddTutorialWalk(std::vector<WalkStep>& steps) {
  steps.push_back({"Tutorial", "step0_slots", Reach(&Newcomer::Slots), {}});
  steps.push_back({"Tutorial", "step0_icons", Reach(&Newcomer::TapIcons), {}});
  steps.push_back({"Tutorial", "step0_power_ups", Reach(&Newcomer::PowerUpPicks), {}});
  steps.push_back({"Tutorial", "step1_drag", Reach(&Newcomer::DragLesson, 1.2f), {}});
  steps.push_back({"Tutorial", "step1_pinch", Reach(&Newcomer::PinchLesson, 0.6f), {}});
  steps.push_back({"Tutorial", "step1_house_damage", Reach(&Newcomer::HouseDamage, 0.5f), {}});
  steps.push_back({"Tutorial", "step2_dna", Reach(&Newcomer::Dna), {}});
  steps.push_back({"Tutorial", "step2_first_card", Reach(&Newcomer::FirstCard), {}});
  steps.push_back({"Tutorial", "step2_power_up", Reach(&Newcomer::KnobLesson), {}});
  steps.push_back({"Tutorial", "step2_repaired", Reach(&Newcomer::HouseRepaired, 0.3f), {}});
  steps.push_back({"Tutorial", "step2_panic", Reach(&Newcomer::Panic), {}});
  steps.push_back({"Tutorial", "step3_complete", Reach(&Newcomer::Complete, 0.8f), {}});
  steps.push_back({"Tutorial", "step3_return", Reach(&Newcomer::WayOut), {}});
  // The pause hides the lesson; every exit asks whether to keep playing.
  steps.push_back({"Tutorial", "pause",
                   [](WalkContext& walk, std::string& error) {
                     Newcomer newcomer(walk, error);
                     if (!newcomer.DragLesson()) return false;
                     if (walk.player.Tap("StageUI/Game/Pause")) return true;
                     error = walk.player.error();
                     return false;
                   },
                   [](WalkContext& walk, std::string& error) {
                     // Run after the picture, to take the game out of the pause.
                     if (walk.player.Tap("StageUI/EndButtons/Row/Continue")) return true;
                     error = walk.player.error();
                     return false;
                   }});
  steps.push_back({"Tutorial",
                   "leave",
                   [](WalkContext& walk, std::string& error) {
                     Newcomer newcomer(walk, error);
                     if (!newcomer.DragLesson()) return false;
                     // Menu is tapped only if the pause worked. Either failed tap falls through to
                     // the player's reason below, while Until writes its own.
                     if (walk.player.Tap("StageUI/Game/Pause") && walk.player.Tap("StageUI/EndButtons/Row/Menu"))
                       return newcomer.Until(
                           [] {
                             const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
                             return popUps && popUps->canvas && !popUps->canvas->children().empty();
                           },
                           2, "the leave question did not come");
                     error = walk.player.error();
                     return false;
                   },
                   {}});
}

}  // namespace crankels

namespace crankels {

// Plays the full chain to its end and takes no pictures. After the last message it looks for the
// menu in the world and no longer asks the stage, since the tutorial scene is being left.
bool PlayTutorialThrough(WalkContext& walk, std::string& error) {
  Newcomer newcomer(walk, error);
  return newcomer.Complete() && newcomer.PressMessage() &&
         newcomer.Until([&] { return walk.game.world().Find("Menu") != nullptr; }, 5,
                        "the tutorial did not end in the level menu");
}

}  // namespace crankels
