/*
 * Plays a battle stage to a script's orders: calls from outside place Crankels, start waves, set
 * health, fade and leave, and flags such as enemiesDied tell what has happened since. OnFirstFrame
 * prepares the stage and switches the controller off, StartEnemySpawning zeroes the kill count,
 * and OnFrame raises enemiesDied once that count meets the level's size. Health and currency live
 * in inherited counters, and a change reaches the screen through the text and number calls that
 * follow it. Managers, canvas and panels may be absent, so they are tested before use.
 */
#include "game/battle/tutorial/tutorial_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/card_owner.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/input_pc_manager.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/tutorial/tutorial_flow.h"
#include "game/data/data_between_scenes.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {
namespace {

std::string TranslateKey(const std::string& key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : key;
}

// Points into the level manager, so the numbers are those of the level current at the call; null
// without a manager.
const GeneralLevelInfo* LevelNumbers() {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  return levels ? &levels->currentGeneralLevelInfo : nullptr;
}

// 0 also stands for no level manager, so a caller that needs a usable maximum has to replace it.
float LevelMaxHealth() {
  const GeneralLevelInfo* numbers = LevelNumbers();
  return numbers ? static_cast<float>(numbers->maxHealth) : 0.0f;
}

}  // namespace

void TutorialManager::OnCreate() {
  StageController::OnCreate();
  crankels.clear();
  DataBetweenScenes::Mode = GameMode::Story;
}

void TutorialManager::OnDestroy() {
  crankels.clear();
  StageController::OnDestroy();
}

void TutorialManager::OnFirstFrame() {
  DeactivateControls();
  shown.floatingCurrency.clear();
  shown.title.clear();
  if (canvas) canvas->SetTitleText("");
  shown.bonusPanel = false;
  selectedCrankel = -1;
  lastSelectedCrankel = -1;
  // The spawner enables the controller again once a level's last wave is out.
  SetEnabled(false);
  currentHealth = LevelMaxHealth();
  SetCurrentHealthText();
  ShowHealthNumbers();
  gameState = GameState::OnCourse;
  if (canvas) {
    // The tint is kept before any fade, so that SetUpGame can put it back after FadeToBlack.
    normalColor = canvas->DisplayTint();
    canvas->SetDisplayTint(normalColor, false);
  }
  // Pausing is the way to retry and to leave.
  shown.pauseButton = true;
  shown.pauseInteractable = true;
  passiveCurrencyCooldown = std::numeric_limits<float>::max();
  shown.panicGroup = false;
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) currentLevelSize = levels->GetLevelInfo();
  SetUpSelections();
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->Initialize();
}

void TutorialManager::OnFrame() {
  // With a size of 12, the eleventh kill still returns here and the twelfth passes. Switching the
  // controller off below keeps later frames from raising the flag again.
  if (currentLevelKillCount != currentLevelSize) return;
  enemiesDied = true;
  SetEnabled(false);
}

// A retry restores the script's first step (SetUpGame) on a running clock; the pause menu is the stages' own,
// and hides the script's message while it shows.
void TutorialManager::RetryLevel() {
  SetUpGame(true);
  ResumeClock();
}

void TutorialManager::PauseGame() {
  ShowPauseMenu();
  ForceClosePanels();
  if (TutorialFlow* flow = tutorialFlow.get()) flow->ToggleCurrentMessage(false);
  // The selection is dropped for good: Continue brings back the message and the touches, but no
  // selected Crankel.
  DeselectSelected();
  MakeCrankelsBeIgnoredByRaycast();
}

void TutorialManager::Continue() {
  HidePauseMenu();
  if (TutorialFlow* flow = tutorialFlow.get()) flow->ToggleCurrentMessage(true);
  MakeCrankelsBeSeenByRaycast();
}

void TutorialManager::SetUpGame(bool retry) {
  if (EnemyManager* spawner = EnemyManager::Instance()) {
    // Spawning stops before the container is emptied, or a new enemy could land in it after the
    // clearing.
    spawner->StopSpawning();
    spawner->ClearEnemyContainer();
    spawner->Initialize();
  }
  DeactivateControls();
  ClearPowerUpContainer();
  if (canvas) {
    if (TransfPanel* panel = canvas->transfPanel.get()) {
      panel->ClearContainer();
      panel->ForceClose();
    }
    if (PowerUpPanelBase* panel = canvas->powerUpPanel.get()) panel->ForceClose();
  }
  if (auto* knobs = dynamic_cast<PowerUpPanel*>(canvas ? canvas->powerUpPanel.get() : nullptr)) knobs->ClearContainer();
  // DeactivateControls has just switched this on, so it must be cleared after that call; StartGame
  // shows it again.
  shown.inGameDisplay = false;
  shown.panicGroup = false;
  if (retry) {
    currentStep = -1;
    // The tutorial starts again on a whole house.
    currentHealth = LevelMaxHealth();
    SetCurrentHealthText();
    ShowHealthNumbers();
  }
  RebuildHouse();
  ResetRooms();
  if (canvas) canvas->SetDisplayTint(normalColor, false);
}

void TutorialManager::StartGame() {
  shown.inGameDisplay = true;
  shown.healthGroup = true;
  shown.currencyGroup = true;
  BuildTransfCards();
  MakeCrankelsBeSeenByRaycast();
  // StartEnemySpawning later replaces this amount with the level's initial currency.
  currentCurrency = 5;
  ShowCurrencyNumber();
  if (cameraMovement) cameraMovement->SetEnabled(true);
}

void TutorialManager::ReturnToMainMenu() {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) {
    LeaveTutorial();
    return;
  }
  // The question asks whether to keep playing: "no" leaves, "yes" stays.
  Handle<TutorialManager> self(this);
  // The callback holds a handle instead of a bare this, because the answer may come after the
  // manager is gone; the handle then tests false and nothing happens.
  popUps->CreateNewConfirmation(TranslateKey("Confirmation_LeaveTutorial_Question"),
                                TranslateKey("Confirmation_LeaveTutorial_No"),
                                TranslateKey("Confirmation_LeaveTutorial_Yes"),
                                [self] {
                                  if (self) self->LeaveTutorial();
                                },
                                {});
}

void TutorialManager::SetUpCrankels() {
  crankels.clear();
  if (!house) return;
  // Slot i goes to room i + 1, so room 0 stays free: an amount of 2 fills slots 0 and 1 in rooms 1
  // and 2. A house with too few rooms passes a null room to AddCrankel.
  for (int i = 0; i < crankelAmount && i < maxCrankels; ++i) {
    const auto roomIndex = static_cast<std::size_t>(i + 1);
    Room* room = roomIndex < house->rooms.size() ? house->rooms[roomIndex].get() : nullptr;
    // New Crankels ignore touches until MakeCrankelsBeSeenByRaycast, which StartGame and Continue
    // call.
    if (Crankel* crankel = AddCrankel(room, i)) crankel->object().SetLayer(IgnoreRaycastLayer());
  }
}

void TutorialManager::SetUpCrankels(int amount) {
  // Whatever stands now goes: also a form made by a mutation, and one still walking.
  ClearCrankels();
  // The amount must be stored first, since the overload without arguments reads it.
  crankelAmount = amount;
  SetUpCrankels();
}

void TutorialManager::DeactivateControls() {
  HideStageMenus();
  shown.transformationIndicator = false;
  shown.bonusPanel = false;
  shown.healthGroup = false;
  shown.currencyGroup = false;
  shown.wavesBar = false;
  shown.inGameDisplay = true;
}

void TutorialManager::TransformCrankel(CrankelTypeID type, int cost, int cardNumber) {
  crankelTransformed = false;
  GameManager::TransformCrankel(type, cost, cardNumber);
  ShowCurrencyNumber();
  // Success is read off the selection: -1 after the base call counts as a finished mutation, and
  // another index leaves the flag false.
  if (selectedCrankel == -1) crankelTransformed = true;
}

void TutorialManager::ReduceHealth(float amount) {
  if (gameState != GameState::OnCourse) return;
  currentHealth -= amount;
  DestroyHouse();
  // With 3 health left, a hit of 5 makes currentHealth -2: the bar shows 0, the text shows 1, and
  // the stage goes on. The counter itself is not raised back, so a further hit takes this branch
  // again.
  if (currentHealth <= 0) {
    shown.health = 0;
    shown.maxHealth = LevelMaxHealth() > 0 ? LevelMaxHealth() : 1.0f;
    // The tutorial is never lost: the house keeps its last point on the counter.
    shown.healthText = LocalizationManager::ReplaceArguments(TranslateKey("Game_HealthArg"), {"1"});
    return;
  }
  SetCurrentHealthText();
  ShowHealthNumbers();
}

void TutorialManager::IncreaseHealth(float amount) {
  GameManager::IncreaseHealth(amount);
  powerUpUsed = true;
}

void TutorialManager::ResetSelectedCrankel() { DeselectSelected(); }

void TutorialManager::DeselectSelected() {
  // The index is checked against the list because -1 means no selection and the list may have been
  // cleared since the choice. Both indices are reset even when no card owner is found.
  if (selectedCrankel >= 0 && selectedCrankel < static_cast<int>(crankels.size()))
    if (auto* crankel = dynamic_cast<CardOwner*>(crankels[static_cast<std::size_t>(selectedCrankel)].get()))
      crankel->CardDeselected();
  selectedCrankel = -1;
  lastSelectedCrankel = -1;
}

void TutorialManager::StartEnemySpawning() {
  if (const GeneralLevelInfo* numbers = LevelNumbers()) {
    currentCurrency = numbers->initialCurrency;
    currentHealth = static_cast<float>(numbers->maxHealth);
  }
  ShowCurrencyNumber();
  SetCurrentHealthText();
  ShowHealthNumbers();
  // The count and the flag are reset before spawning starts, so that kills from an earlier wave
  // set do not count towards this one.
  currentLevelKillCount = 0;
  enemiesDied = false;
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StartSpawning();
}

void TutorialManager::SetHealth(float value) {
  currentHealth = value;
  SetCurrentHealthText();
  ShowHealthNumbers();
}

void TutorialManager::FadeToBlack() {
  if (canvas) canvas->ChangeDisplayColor(fadeToBlack, {});
}

void TutorialManager::ReturnToLevelMenu() {
  DataBetweenScenes::PlayedTutorial = true;
  world().LoadScene(scenes::LevelMenu);
}

void TutorialManager::LeaveTutorial() {
  // The clock returns to normal speed whatever the pause or the script left it at.
  world().clock().SetTimeScale(1);
  if (InputPCManager* keys = InputPCManager::Instance) {
    keys->checkTransformation = true;
    keys->checkPowerUps = true;
  }
  DataBetweenScenes::PlayedTutorial = true;
  world().LoadScene(scenes::LevelMenu);
}

void TutorialManager::ShowHealthNumbers() {
  const float most = LevelMaxHealth();
  // Without level numbers the current health serves as the maximum, and at least 1, so the maximum
  // shown is never 0. A health of -2 shows as 0.
  shown.maxHealth = most > 0 ? most : std::max(currentHealth, 1.0f);
  shown.health = std::max(currentHealth, 0.0f);
}

void TutorialManager::ShowCurrencyNumber() { shown.currencyText = std::to_string(currentCurrency); }

}  // namespace crankels
