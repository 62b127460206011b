/*
 * Runs the tutorial as coroutines chosen by the controller's currentStep. OnFrame compares that
 * number with currentState; when they differ it stops the old routines, undoes what they left and
 * starts the matching step a frame later. Steps 0 to 2 finish by raising currentStep, while step 3
 * leaves for the level menu. Within a step the pattern is to show a text, lift an element, wait
 * for a state change and release. Lifts, hidden elements, the dimmer and the touch watcher should
 * go through the helpers here, because EndStep can only restore what they recorded.
 */
#include "game/battle/tutorial/tutorial_flow.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/input_pc_manager.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/tutorial/gesture_hints.h"
#include "game/battle/tutorial/tutorial_manager.h"
#include "game/battle/tutorial/tutorial_ui_highlight.h"
#include "game/menus/general_info_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/localization_manager.h"

namespace crankels {
namespace {

using GameState = GameManager::GameState;

// Counts the panel as closed when a parent is inactive, and also when there is no gallery or no
// panel.
bool InfoPanelShown() {
  const GeneralInfoManager* gallery = GeneralInfoManager::Instance();
  const CharacterInfo* panel = gallery ? gallery->charInfo.get() : nullptr;
  return panel && panel->object().activeInHierarchy();
}

SceneObject* ObjectOf(const Component* component) { return component ? &component->object() : nullptr; }

// The display holds its panel by a base type, so the cast picks out the kind that has knobs;
// failing that, the panel's own static instance is used.
PowerUpPanel* KnobPanel(const TutorialManager& stage) {
  if (const InGameCanvasHelper* display = stage.canvas.get())
    if (auto* panel = dynamic_cast<PowerUpPanel*>(display->powerUpPanel.get())) return panel;
  return PowerUpPanel::Instance;
}

// The number is stored first because the set-up call takes no argument. The steps play levels 0, 1
// and 2.
void PlayLevel(int number) {
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) {
    levels->currentLevel = number;
    levels->SetCurrentLevelSetup();
  }
}

// The desktop keys of the mutation cards and of the power-up knobs.
void KeySwitches(bool cards, bool knobs) {
  if (InputPCManager* keys = InputPCManager::Instance) {
    keys->checkTransformation = cards;
    keys->checkPowerUps = knobs;
  }
}

// Leaves the knob keys as they were. Step 2 turns both switches off, enables the cards for the
// mutation lesson, swaps to knobs only for the power-up lesson, and ends with both on.
void CardKeys(bool on) {
  if (InputPCManager* keys = InputPCManager::Instance) keys->checkTransformation = on;
}

int LevelSize() {
  InGameLevelManager* levels = InGameLevelManager::Instance();
  return levels ? levels->GetLevelInfo() : 0;
}

}  // namespace

std::string TutorialFlow::Translate(const std::string& key) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : key;
}

// The controller is looked up among this object's own components; without it OnFrame does nothing.
void TutorialFlow::OnFirstFrame() { manager = GetComponent<TutorialManager>(); }

void TutorialFlow::OnFrame() {
  if (!manager) return;
  if (manager->currentStep != currentState) {
    // This also runs when a step finished by itself, since its name is still set. The routines
    // stop before the clean-up, so none of them can show or lift something again after it.
    if (!running_.empty()) {
      StopRoutines();
      EndStep();
    }
    // A number below 0 differs from any running step, so it can restart even step 0: with
    // currentState 0, a currentStep of -1 ends the step above, becomes 0 here and starts again on
    // the next frame.
    if (manager->currentStep < 0) manager->currentStep = 0;
    currentState = manager->currentStep;
    running_.clear();
    return;
  }
  // The name is kept after a routine has finished, so a step runs once for each change of
  // currentStep. Only the branch above clears it.
  if (!running_.empty()) return;
  running_ = "Step" + std::to_string(currentState);
  switch (currentState) {
    case 0:
      StartRoutine(Step0());
      break;
    case 1:
      StartRoutine(Step1());
      break;
    case 2:
      StartRoutine(Step2());
      break;
    case 3:
      StartRoutine(Step3());
      break;
    default:
      // Past the last step nothing runs; the name stays so that nothing is started again.
      break;
  }
}

void TutorialFlow::EndStep() {
  if (SceneObject* hint = currentUI.get()) hint->Destroy();
  if (SceneObject* text = currentMessage.get()) text->Destroy();
  currentUI = nullptr;
  currentMessage = nullptr;
  Release();
  for (const Handle<SceneObject>& element : hidden_)
    if (SceneObject* shown = element.get()) shown->SetActive(true);
  hidden_.clear();
  if (watcherStopped_) RestartTouchWatcher();
  // A step ended while its messages were hidden must not pass that on: with the flag still set,
  // the next step's texts would start hidden and its elements would stay unlifted.
  toggledOff_ = false;
  // The panic lesson keeps the house from damage; no other step does.
  if (manager) manager->gameState = GameState::OnCourse;
}

void TutorialFlow::ToggleCurrentMessage(bool show) {
  if (SceneObject* text = currentMessage.get()) text->SetActive(show);
  if (SceneObject* hint = currentUI.get()) hint->SetActive(show);
  // Nothing changed, for example show is true while toggledOff_ is false. Returning here keeps
  // repeated calls from lifting or lowering the same elements twice.
  if (show == !toggledOff_) return;
  toggledOff_ = !show;
  // dimmed_ holds what the step wants, so showing again does not bring up a dimmer in a step that
  // had none.
  if (SceneObject* dimmer = blackscreen.get()) dimmer->SetActive(show && dimmed_);
  for (const Handle<TutorialUIHighlight>& element : lifted_) {
    if (!element) continue;
    if (show)
      element->SetupTutorialMode();
    else
      element->CleanupTutorialMode();
  }
}

std::size_t TutorialFlow::liftedCount() const {
  return static_cast<std::size_t>(
      std::count_if(lifted_.begin(), lifted_.end(), [](const auto& element) { return element && element->lifted(); }));
}

void TutorialFlow::FloatingText(const std::string& key, TextPosition position) {
  FloatingTextRaw(Translate(key), position);
}

// Takes finished text, which lets callers join several translations. The component type is written
// with its namespace because inside this class the plain name FloatingText means the method.
void TutorialFlow::FloatingTextRaw(const std::string& text, TextPosition position) {
  // The text becomes the new one where there is one already.
  if (SceneObject* shown = currentMessage.get())
    if (auto* floating = shown->GetComponent<crankels::FloatingText>()) {
      floating->SetFloatingText(text, position);
      return;
    }
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  currentMessage = Handle<SceneObject>(popUps ? popUps->CreateNewFloatingText(text, position) : nullptr);
  if (SceneObject* shown = currentMessage.get(); shown && toggledOff_) shown->SetActive(false);
}

void TutorialFlow::RemoveText() {
  if (SceneObject* text = currentMessage.get()) text->Destroy();
  currentMessage = nullptr;
}

// Shows a pop-up and waits until its callback sets continueStep, or goes on at once if none could
// be made. The flag is cleared before the pop-up exists, so an earlier lesson's value cannot end
// the wait. The callback holds a handle and not this, as it may be called after the component is
// gone. The key is a reference, so await the call directly: a temporary string lives only until
// that full expression ends.
Routine TutorialFlow::Message(const std::string& key) {
  RemoveText();
  continueStep = false;
  Handle<TutorialFlow> self(this);
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance())
    currentMessage = Handle<SceneObject>(popUps->CreateNewMessage(Translate(key), [self] {
      if (self) self->continueStep = true;
    }));
  if (!currentMessage) continueStep = true;
  co_await Until([this] { return continueStep; });
  // Only the handle is dropped here; the pop-up is not destroyed by this routine.
  currentMessage = nullptr;
}

void TutorialFlow::Highlight(SceneObject* element, bool dim) {
  if (!element) return;
  auto* lift = element->GetComponent<TutorialUIHighlight>();
  if (!lift) lift = &element->AddComponent<TutorialUIHighlight>();
  // While messages are hidden the element is only recorded; ToggleCurrentMessage(true) lifts it
  // later from the list.
  if (!toggledOff_) lift->SetupTutorialMode();
  lifted_.emplace_back(lift);
  if (dim) ShowBlackscreen(true);
}

void TutorialFlow::Release() {
  for (const Handle<TutorialUIHighlight>& element : lifted_)
    if (element) element->CleanupTutorialMode();
  lifted_.clear();
  ShowBlackscreen(false);
}

void TutorialFlow::ShowBlackscreen(bool shown) {
  // The wish is stored even while messages are hidden, so that ToggleCurrentMessage can apply it
  // when they return.
  dimmed_ = shown;
  if (SceneObject* dimmer = blackscreen.get()) dimmer->SetActive(shown && !toggledOff_);
}

void TutorialFlow::Hide(SceneObject* element) {
  // An element that was already inactive is not recorded, since EndStep would otherwise switch on
  // something this step never hid.
  if (!element || !element->activeSelf()) return;
  element->SetActive(false);
  hidden_.emplace_back(element);
}

void TutorialFlow::StopTouchWatcher() {
  const InGameCanvasHelper* display = manager ? manager->canvas.get() : nullptr;
  if (InteractivePanels* watcher = display ? display->interactivePanels.get() : nullptr) watcher->StopCheck();
  // Recorded even if no watcher was found; the restart looks it up again and copes with none.
  watcherStopped_ = true;
}

void TutorialFlow::RestartTouchWatcher() {
  const InGameCanvasHelper* display = manager ? manager->canvas.get() : nullptr;
  if (InteractivePanels* watcher = display ? display->interactivePanels.get() : nullptr) watcher->RestartCheck();
  watcherStopped_ = false;
}

Routine TutorialFlow::Step0() {
  TutorialManager& stage = *manager;
  LendPowerUps();
  stage.ResetSelectedCrankel();
  stage.SetUpCrankels(1);
  stage.MakeCrankelsBeIgnoredByRaycast();
  co_await CharacterSelection();
  co_await EnemySelection();
  co_await SelectPowerUp();
  // The driver notices the new number in a later OnFrame, so raising it has to be the step's last
  // act.
  stage.currentStep += 1;
}

void TutorialFlow::LendPowerUps() {
  PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance;
  if (!powerUps) return;
  // One of each power-up on offer, whatever the player owns; the picks must be in play to take the loan.
  powerUps->OpenPowerUpSelect();
  powerUps->TutorialPowerUpsSetUp();
  // The loan is made twice, at the start of step 0 and again in SelectPowerUp, so picks that are
  // already selected are passed over.
  for (const Handle<PowerUpPick>& pick : powerUps->powerUpPicks)
    if (pick && pick->quantity > 0 && !pick->selected) pick->Activate();
}

Routine TutorialFlow::CharacterSelection() {
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) powerUps->OpenPowerUpSelect();
  CharSelectManager* crankelTypes = CharSelectManager::Instance;
  if (crankelTypes) crankelTypes->OpenCharSelect();
  ShowBlackscreen(true);
  FloatingText("Tutorial_PregameSelection", TextPosition::Center);
  co_await Seconds(2);
  RemoveText();
  // Without this button the player cannot leave the gallery by it before the enemy lesson, which
  // closes the gallery itself.
  if (crankelTypes) Hide(ObjectOf(crankelTypes->closeButton.get()));
  FloatingText("Tutorial_TapDottlerInfo", TextPosition::Center);
  Highlight(crankelTypes ? crankelTypes->crankelSlotsContainer.get() : nullptr);
  co_await Until([] { return InfoPanelShown(); });
  Release();
  RemoveText();
  co_await Message("Tutorial_TapIcons");
  // The next lesson waits for the info panel to open. If it were still open from this one, that
  // wait would end at once.
  co_await Until([] { return !InfoPanelShown(); });
}

Routine TutorialFlow::EnemySelection() {
  CharSelectManager* crankelTypes = CharSelectManager::Instance;
  FloatingText("Tutorial_TapEnemiesInfo", TextPosition::Center);
  Highlight(crankelTypes ? crankelTypes->enemyCardsContainer.get() : nullptr);
  co_await Until([] { return InfoPanelShown(); });
  Release();
  RemoveText();
  co_await Until([] { return !InfoPanelShown(); });
  if (crankelTypes) crankelTypes->CloseCharSelect();
  // Takes away the ready button during the power-up lesson; SelectPowerUp closes the screen once a
  // slot is filled.
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) Hide(ObjectOf(powerUps->readyButton.get()));
}

Routine TutorialFlow::SelectPowerUp() {
  // Closing the gallery counts the stock again, behind a loading overlay; the loan is made again after it.
  co_await Until([] {
    const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
    return !popUps || popUps->loadingCount() == 0;
  });
  LendPowerUps();
  PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance;
  FloatingText("Tutorial_SelectPowerUp", TextPosition::BottomRight);
  Highlight(powerUps ? powerUps->powerUpPicksContainer.get() : nullptr);
  // One filled slot is enough. The instance is read anew at each check, and the wait ends if there
  // is none.
  co_await Until([] {
    const PowerUpSelectManager* select = PowerUpSelectManager::Instance;
    return !select || std::any_of(select->slots.begin(), select->slots.end(),
                                  [](const Handle<PowerUpSlot>& slot) { return slot && slot->powerUpPick; });
  });
  Release();
  RemoveText();
  // The knobs are built from the selection's slots, so this comes before the screen is closed.
  if (PowerUpPanel* panel = KnobPanel(*manager); panel && powerUps) {
    panel->ClearContainer();
    panel->SetPowerUpKnobsTutorial(powerUps->slots);
  }
  if (powerUps) powerUps->ClosePowerUpSelect();
  manager->shown.inGameDisplay = true;
  manager->shown.healthGroup = true;
}

Routine TutorialFlow::Step1() {
  TutorialManager& stage = *manager;
  InGameCanvasHelper* display = stage.canvas.get();
  // Camera control is off during the drag lesson, so a drag can only be meant for the Crankel; it
  // returns for the pinch lesson.
  if (stage.cameraMovement) stage.cameraMovement->SetEnabled(false);
  stage.passiveCurrencyCooldown = std::numeric_limits<float>::max();
  if (AudioManager* sound = AudioManager::Instance(); sound && !stage.music.empty())
    sound->ChangeMusic(stage.music, -1);
  stage.SetUpCrankels(1);
  stage.shown.inGameDisplay = true;
  if (display && display->powerUpPanel) Hide(&display->powerUpPanel->object());
  if (display) display->ShowTitle(Translate("Tutorial_GameBasics"));
  co_await Seconds(display ? display->showTitleDuration : 0);

  FloatingText("Tutorial_DragDrop", TextPosition::BottomRight);
  if (stage.house)
    if (const Crankel* first = stage.CrankelAt(0); first && dragHint < UIHelpers.size()) {
      // Made without a parent, as this hint lives in the world, unlike the pinch hint under the
      // canvas. Its own position is the start of the carry and the room at node 4 is the end.
      currentUI = Handle<SceneObject>(UIHelpers[dragHint].UI.Instantiate(world(), nullptr));
      if (SceneObject* hint = currentUI.get()) {
        hint->SetWorldPosition(first->object().WorldPosition());
        if (auto* drag = hint->GetComponent<TutorialDragHint>())
          if (const Room* room = stage.house->RoomAtNode(dragLessonNode))
            drag->SetTarget(room->object().WorldPosition());
      }
    }
  // Step 0 made the Crankels ignore raycasts; the player could not pick one up without this.
  stage.MakeCrankelsBeSeenByRaycast();
  continueStep = false;
  // Checked from this very frame: a Crankel that already stands there ends the lesson at once.
  while (!continueStep) {
    const Crankel* first = stage.CrankelAt(0);
    if (first && first->info.currentNode == dragLessonNode) {
      continueStep = true;
      if (SceneObject* hint = currentUI.get()) hint->Destroy();
      currentUI = nullptr;
    }
    co_await NextFrame();
  }

  if (stage.cameraMovement) stage.cameraMovement->SetEnabled(true);
  FloatingText("Tutorial_Pinch", TextPosition::BottomRight);
  if (pinchHint < UIHelpers.size()) {
    currentUI = Handle<SceneObject>(UIHelpers[pinchHint].UI.Instantiate(world(), canvas.get()));
    if (SceneObject* hint = currentUI.get(); hint && toggledOff_) hint->SetActive(false);
  }
  // The pinch is not checked: the lesson lasts five seconds whatever the player does.
  co_await Seconds(5);
  if (SceneObject* hint = currentUI.get()) hint->Destroy();
  currentUI = nullptr;
  RemoveText();
  stage.shown.inGameDisplay = true;
  stage.shown.healthGroup = true;
  stage.shown.currencyGroup = true;
  stage.MakeCrankelsBeSeenByRaycast();
  co_await Message("Tutorial_InvadersComing");

  // The level is chosen before LevelSize asks the level manager about it, and both come before
  // spawning starts. The later waves keep this order.
  PlayLevel(0);
  stage.currentLevelSize = LevelSize();
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->Initialize();
  stage.StartEnemySpawning();
  co_await Until([&stage] { return stage.enemiesDied; });

  FloatingText("Tutorial_HouseDamage", TextPosition::Center);
  Highlight(display ? display->healthGroup.get() : nullptr);
  co_await Seconds(3);
  Release();
  RemoveText();
  stage.currentStep += 1;
}

Routine TutorialFlow::Step2() {
  TutorialManager& stage = *manager;
  InGameCanvasHelper* display = stage.canvas.get();
  // Cleared here so that the wait in the mutation lesson needs a transformation made during this
  // step.
  stage.crankelTransformed = false;
  stage.SetUpCrankels(4);
  // The knobs, hidden since the first lesson, stay away until the power-up lesson: a single-use knob spent during
  // the mutation lesson would leave that lesson waiting for a use that cannot come.
  if (display && display->powerUpPanel) Hide(&display->powerUpPanel->object());
  if (display) display->ShowTitle(Translate("Tutorial_HowToDefend"));
  // Both kinds of keys stay off until the lesson that explains them turns them on.
  KeySwitches(false, false);
  co_await Seconds(display ? display->showTitleDuration : 0);

  StopTouchWatcher();
  PlayLevel(1);
  stage.currentLevelSize = LevelSize();
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->RestartCharSelect(false);
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->Initialize();
  stage.StartGame();
  co_await Message("Tutorial_Mutation");

  FloatingText("Tutorial_GetDNA", TextPosition::Center);
  if (display) {
    Highlight(ObjectOf(display->currencyText.get()));
    if (SceneObject* group = display->currencyGroup.get()) {
      // Two child names are tried in turn; if neither exists, Highlight ignores the null.
      SceneObject* icon = group->FindChild("CurrencyIcon");
      Highlight(icon ? icon : group->FindChild("Icon"));
    }
  }
  co_await Seconds(3);
  Release();
  FloatingText("Tutorial_TapDottler", TextPosition::BottomRight);
  stage.MakeCrankelsBeSeenByRaycast();
  TransfPanel* cards = display ? display->transfPanel.get() : nullptr;
  co_await Until([cards] { return cards && cards->Opened(); });

  CardKeys(true);
  FloatingTextRaw(Translate("Tutorial_SelectMutation") + " " + Translate("Tutorial_TapOrPressKey"),
                  TextPosition::Center);
  if (cards && !cards->GetTransfCards().empty()) Highlight(ObjectOf(cards->GetTransfCards().front().get()));
  co_await Until([&stage] { return stage.crankelTransformed; });
  RestartTouchWatcher();
  Release();
  RemoveText();
  co_await Seconds(1.5f);

  co_await Message("Tutorial_WeakStrong");
  co_await Message("Tutorial_DefendGO");

  stage.StartEnemySpawning();
  // The panel stays in the hidden list, so EndStep will activate it once more, which changes
  // nothing if it is still active.
  if (display && display->powerUpPanel) display->powerUpPanel->object().SetActive(true);
  co_await UsageOfPowerUp();

  stage.MakeCrankelsBeSeenByRaycast();
  // The wave runs alongside the power-up lesson and may already be beaten by now; the wait then
  // ends at once.
  co_await Until([&stage] { return stage.enemiesDied; });

  PlayLevel(2);
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->Initialize();
  stage.currentLevelSize = LevelSize();
  stage.StartEnemySpawning();
  // A quarter of the level's maximum, for example 50 of 200, sets up the panic lesson with low
  // health.
  if (const InGameLevelManager* levels = InGameLevelManager::Instance())
    stage.SetHealth(0.25f * static_cast<float>(levels->currentGeneralLevelInfo.maxHealth));
  // The house takes no damage while the player finds the panic button.
  stage.gameState = GameState::Finished;
  FloatingText("Tutorial_Panic", TextPosition::Center);
  // The group must be shown before the wait below, which takes its disappearance as the sign that
  // the panic lesson is done.
  stage.shown.panicGroup = true;
  stage.panicButtonEnabled = true;
  if (display) {
    Highlight(ObjectOf(display->panic.get()));
    Highlight(display->healthGroup.get());
  }
  co_await Until([&stage] { return !stage.shown.panicGroup; });
  Release();
  RemoveText();
  stage.gameState = GameState::OnCourse;
  co_await Seconds(3);
  stage.currentStep += 1;
}

Routine TutorialFlow::UsageOfPowerUp() {
  TutorialManager& stage = *manager;
  InGameCanvasHelper* display = stage.canvas.get();
  FloatingText("Tutorial_UsePowerUp", TextPosition::BottomRight);
  stage.MakeCrankelsBeSeenByRaycast();
  PowerUpPanelBase* knobs = display ? display->powerUpPanel.get() : nullptr;
  co_await Until([knobs] { return knobs && knobs->Opened(); });

  // Cleared only once the panel is open, so an earlier use does not count for this lesson.
  stage.powerUpUsed = false;
  FloatingTextRaw(Translate("Tutorial_TapPowerUp") + " " + Translate("Tutorial_TapOrPressKey"),
                  TextPosition::BottomRight);
  if (const PowerUpPanel* panel = KnobPanel(stage))
    if (const RectTransform* container = panel->knobContainer.get();
        container && !container->object().children().empty())
      Highlight(container->object().children().front().get());
  StopTouchWatcher();
  KeySwitches(false, true);
  // Looks for a shield on the room where the selected Crankel stands; with no selection, house or
  // room the answer is false.
  const auto shieldedUnderSelection = [&stage] {
    const Crankel* selected = stage.GetSelectedCrankel();
    const Room* room = selected && stage.house ? stage.house->RoomAtNode(selected->info.currentNode) : nullptr;
    return room && room->shielded();
  };
  // Two outcomes end the wait, a power-up reported as used or a shield on the selected Crankel's
  // room, and both need a selected Crankel.
  co_await Until([&stage, shieldedUnderSelection] {
    return stage.selectedCrankel >= 0 && (stage.powerUpUsed || shieldedUnderSelection());
  });
  Release();
  co_await Seconds(0.5f);

  // The report is tested first, so the repair text also wins if the room is shielded at the same
  // time.
  if (stage.powerUpUsed) {
    FloatingText("Tutorial_HouseRepaired", TextPosition::Center);
    Highlight(display ? display->healthGroup.get() : nullptr, false);
  } else {
    FloatingText("Tutorial_ShieldUp", TextPosition::BottomRight);
    Highlight(display ? ObjectOf(display->remainingHealthText.get()) : nullptr, false);
  }
  RestartTouchWatcher();
  stage.CloseTransfPanel();
  // Dropping the selection and ignoring raycasts keeps taps off the Crankels during the closing
  // texts; step 2 makes them selectable again right after this routine.
  stage.MakeCrankelsBeIgnoredByRaycast();
  stage.ResetSelectedCrankel();
  CardKeys(true);
  co_await Seconds(3);
  Release();
  RemoveText();
  co_await Message("Tutorial_Explore");
}

Routine TutorialFlow::Step3() {
  TutorialManager& stage = *manager;
  InGameCanvasHelper* display = stage.canvas.get();
  stage.SetUpCrankels(4);
  stage.shown.inGameDisplay = true;
  if (display) display->ShowTitle(Translate("Tutorial_Complete"));
  co_await Seconds(display ? display->showTitleDuration : 0);
  co_await Message("Tutorial_Return");
  stage.FadeToBlack();
  // The wait matches the display's transition time, so that the fade can finish before the scene
  // is left.
  co_await Seconds(display ? display->displayTransitionDuration : 0);
  stage.ReturnToLevelMenu();
}

}  // namespace crankels
