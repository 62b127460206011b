/*
 * Runs a play scene from waiting for the player data to a running level, and resets the stage for
 * another attempt. StartUp prepares the level and the selection screens, then stays in a loop that
 * does timed work only while gameState is OnCourse. StartGame resets the attempt and hands over to
 * BeginLevel, directly or through the countdown, and BeginLevel puts the state on course and
 * starts the spawner. SetUpGame clears the old attempt and opens the selections again. The display
 * is driven mostly through the fields of `shown`, and most managers are optional, so a scene
 * without one skips that step.
 */
#include "game/battle/stage/game_manager.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/audio_library.h"
#include "game/shell/audio_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {
namespace {

constexpr float musicFadeSeconds = 0.5f;
// The countdown: a tick a second, the text growing to full size in half of it.
constexpr float countdownTickSeconds = 1.0f;
constexpr float countdownGrowthPerSecond = 2.0f;
constexpr float countdownHoldSeconds = 0.5f;

// LevelNumber counts from 0: with StageNumber 0, level 4 still gets the countdown and level 5
// starts at once.
bool PlaysCountdown() {
  return DataBetweenScenes::Mode == GameMode::Story && DataBetweenScenes::StageNumber == 0 &&
         DataBetweenScenes::LevelNumber <= 4;
}

// Points into the level manager's own data, or is null without a manager; StartGame then leaves
// currency and health as they were.
const GeneralLevelInfo* LevelNumbers() {
  InGameLevelManager* levels = InGameLevelManager::Instance();
  return levels ? &levels->currentGeneralLevelInfo : nullptr;
}

}  // namespace

void GameManager::OnCreate() {
  StageController::OnCreate();
  OptionsStage::current = this;
  crankels.clear();
  // A scene entered with no mode chosen plays as Story, which also lets PlaysCountdown apply to
  // it.
  if (DataBetweenScenes::Mode == GameMode::None) DataBetweenScenes::Mode = GameMode::Story;
}

void GameManager::OnDestroy() {
  // Another stage may have registered itself in the meantime, so the shared pointer is cleared
  // only while it still names this one.
  if (OptionsStage::current == this) OptionsStage::current = nullptr;
  crankels.clear();
  StageController::OnDestroy();
}

void GameManager::SetCameraOn(bool on) {
  if (cameraMovement) cameraMovement->SetEnabled(on);
}

void GameManager::SetCameraResize(bool on) {
  if (cameraMovement) cameraMovement->resize = on;
}

bool GameManager::PlayerDataReady() const {
  return PlayerDataManager::Instance == nullptr || PlayerDataManager::Instance->DataIsReady();
}

std::string GameManager::Translate(const std::string& key) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string{};
}

void GameManager::SwitchMusic(const std::string& clip) const {
  // An empty clip name leaves the current music playing.
  if (AudioManager* sound = AudioManager::Instance(); sound && !clip.empty())
    sound->ChangeMusic(clip, musicFadeSeconds);
}

void GameManager::OnFirstFrame() { Component::StartRoutine(StartUp()); }

Routine GameManager::StartUp() {
  DeactivateControls();
  shown.floatingCurrency.clear();
  ResetSelectedCrankel();
  shown.bonusPanel = false;
  // Disabling stops OnFrame, the win check, but not this routine, whose loop must go on in either
  // case.
  SetEnabled(false);
  gameState = GameState::Finished;
  // Taken before an end or a pause can tint the display, so that StartGame can restore it.
  if (canvas) normalColor = canvas->DisplayTint();
  blockCurrency = false;
  panicButtonEnabled = true;
  panicButtonUsed = false;
  SwitchMusic(selectionMusic);
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (popUps) popUps->CreateNewLoading();
  co_await Until([this] { return PlayerDataReady(); });
  // The wait can last many frames, so the pointer is compared with the current instance before it
  // is used again.
  if (popUps && UIPopUpsManager::Instance() == popUps) popUps->DisposeOfLoading();
  // Read only after the wait, and before the spawner is initialized below. OnFrame compares the
  // kill count with this size.
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) currentLevelSize = levels->GetLevelInfo();
  if (const OptionsManager* options = OptionsManager::Instance()) SetCameraResize(options->resize);
  SetUpSelections();
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->Initialize();
  InitialUI();
  passiveTimer_ = 0;
  passiveDelay_ = initialPassiveCurrencyDelay;
  gameTimer = 0;
  // Has no exit of its own: one loop serves all attempts, and MainLoopStep idles between levels.
  while (true) {
    MainLoopStep();
    co_await NextFrame();
  }
}

void GameManager::MainLoopStep() {
  // Off course the timers are held at their starting values, so each level begins with a full
  // reminder time and the initial passive delay.
  if (gameState != GameState::OnCourse) {
    gameTimer = 0;
    passiveTimer_ = 0;
    passiveDelay_ = initialPassiveCurrencyDelay;
    return;
  }
  // Sets the text again every frame until mutatedACrankel is true; TransformCrankel sets that flag
  // and removes the reminder.
  if (gameTimer >= mutationReminderSeconds && !mutatedACrankel) {
    shown.mainText = Translate("Game_MutateReminder");
    shown.transformationIndicator = true;
  }
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  const bool levelDisablesPanic = levels && levels->currentLevelSetup.disablePanicButton;
  // Health equal to the threshold counts: with the default of 300, the button appears at 300 but
  // not at 301. This step never hides it again; StartGame does.
  if (world().clock().timeScale() != 0 && !levelDisablesPanic && panicButtonEnabled &&
      currentHealth <= panicButtonThreshold)
    shown.panicGroup = true;
  // The initial delay counts once per level. With a cooldown of 4 and a delay of 2, the first
  // point comes after about 6 seconds and later ones about every 4, because the delay is zeroed
  // below.
  if (passiveTimer_ >= passiveCurrencyCooldown + passiveDelay_) {
    // The passive point comes even while the massive weapon keeps kills from paying.
    AddCurrency(1);
    // What the player can afford has changed, so the open cards must follow.
    RepriceCards();
    passiveTimer_ = 0;
    passiveDelay_ = 0;
  }
  const float delta = world().clock().delta();
  passiveTimer_ += delta;
  gameTimer += delta;
}

void GameManager::OnFrame() {
  // Matches on equality, so both numbers must belong to the same attempt: StartGame zeroes the
  // count, and StartUp and SetUpGame read the size.
  if (currentLevelKillCount == currentLevelSize) FinishLevel(false);
}

void GameManager::InitialUI() { OpenSelections(); }

void GameManager::StartGame() {
  shown.winEffect = false;
  shown.loseEffect = false;
  shown.inGameDisplay = true;
  if (canvas) {
    canvas->SetDisplayTint(normalColor, false);
    canvas->SetTitleText("");
  }
  // The mutation cards and the power-up knobs, from the selection screens' slots.
  CloseSelections();
  BuildPowerUpKnobs();
  ResetSelectedCrankel();
  if (const GeneralLevelInfo* numbers = LevelNumbers()) {
    currentCurrency = numbers->initialCurrency;
    currentHealth = numbers->initialHealth;
  }
  // The three display calls come after the new values are set, or they would show those of the
  // last attempt.
  ShowCurrency();
  SetCurrentHealthText();
  ShowHealth();
  currentLevelKillCount = 0;
  shown.wavesBar = false;
  shown.panicGroup = false;
  doneLowHealthAd = false;
  mutatedACrankel = false;
  blockCurrency = false;
  wasAPowerUpUsed = false;
  panicButtonUsed = false;
  panicButtonEnabled = true;
  if (ServicesManager::Instance) ServicesManager::Instance->LoadAd(ServicesManager::AdType::Rewarded);
  // Must stay last: without a countdown BeginLevel runs inside this call and relies on everything
  // reset above.
  StartLevel();
}

void GameManager::StartLevel() {
  if (PlaysCountdown())
    Component::StartRoutine(Countdown([this] { BeginLevel(); }));
  else
    BeginLevel();
}

// `then` is taken by value so that the coroutine keeps its own copy across the waits, after the
// caller's lambda is gone.
Routine GameManager::Countdown(std::function<void()> then) {
  shown.countdownText = "3";
  shown.countdownScale = 0;
  shown.countdown = true;
  if (canvas) canvas->SetPanelsAlpha(1);
  if (AudioManager* sound = AudioManager::Instance())
    if (const AudioLibrary* library = AudioLibrary::Instance())
      if (std::string clip = library->Clip(Clips::countdown); !clip.empty())
        sound->AddAudioClip(clip, AudioManager::Prio::High);
  float timer = 0;
  int ticks = 0;
  // Shows "3", "2", "1" and the translated call for a second each; the fourth tick leaves the loop
  // with the call still at full size. With the hold, the level starts after about 4.5 seconds.
  while (ticks < 4) {
    co_await NextFrame();
    const float delta = world().clock().delta();
    timer += delta;
    shown.countdownScale = std::min(1.0f, shown.countdownScale + countdownGrowthPerSecond * delta);
    if (timer < countdownTickSeconds) continue;
    ++ticks;
    if (ticks == 4) break;
    shown.countdownText = ticks == 1 ? "2" : ticks == 2 ? "1" : Translate("General_ScareThemAway");
    shown.countdownScale = 0;
    // Restarts from zero and drops the overshoot, so a slow frame lengthens a tick and never
    // shortens the next one.
    timer = 0;
  }
  co_await Seconds(countdownHoldSeconds);
  shown.countdown = false;
  if (canvas) canvas->SetPanelsAlpha(TransfPanel::CLOSED_ALPHA);
  then();
}

void GameManager::BeginLevel() {
  // The Crankels are placed on the layer that the picker skips. MakeCrankelsBeSeenByRaycast lifts
  // them off it but returns early unless the state is OnCourse, so the order must stay: place, set
  // the state, make visible.
  SetUpCrankels();
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  // currentLevel counts from 0, so level 0 is titled 1; a scene without a level manager is titled
  // 1 as well.
  shown.title = LocalizationManager::ReplaceArguments(Translate("General_LevelArg"),
                                                      {std::to_string((levels ? levels->currentLevel : 0) + 1)});
  if (canvas) canvas->ShowTitle(shown.title);
  gameState = GameState::OnCourse;
  MakeCrankelsBeSeenByRaycast();
  if (cameraMovement) cameraMovement->SetEnabled(true);
  shown.wavesBar = true;
  shown.currencyGroup = true;
  shown.healthGroup = true;
  shown.pauseInteractable = true;
  shown.pauseButton = true;
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StartSpawning();
  SwitchMusic(music);
}

void GameManager::HideStageMenus() {
  shown.continueButton = false;
  shown.retryButton = false;
  shown.nextButton = false;
  shown.menuButton = false;
  shown.mainText.clear();
  shown.mainTextShown = false;
  shown.pauseBackground = false;
}

void GameManager::DeactivateControls() {
  shown.currencyGroup = false;
  shown.healthGroup = false;
  HideStageMenus();
  shown.transformationIndicator = false;
  shown.pauseButton = false;
}

// -1 means no selection; CrankelAt answers null for it.
void GameManager::ResetSelectedCrankel() {
  selectedCrankel = -1;
  lastSelectedCrankel = -1;
}

void GameManager::SetUpGame(bool retry) {
  // Comes before RebuildHouse so that the Crankels give back their rooms first.
  ClearCrankels();
  if (EnemyManager* spawner = EnemyManager::Instance()) {
    spawner->StopSpawning();
    spawner->ClearEnemyContainer();
  }
  DeactivateControls();
  if (powerUpContainer)
    for (const auto& child : powerUpContainer->children()) child->Destroy();
  if (canvas) {
    // The power-up panel's knobs are rebuilt by the power-up selection.
    if (TransfPanel* panel = canvas->transfPanel.get()) {
      panel->ClearContainer();
      panel->ForceClose();
    }
    if (canvas->powerUpPanel) canvas->powerUpPanel->ForceClose();
  }
  shown.inGameDisplay = false;
  shown.bonusPanel = false;
  shown.adCoinsButton = false;
  shown.adCoinsPanel = false;
  // The level may have changed since the last attempt, so its size is read again before the
  // spawner is initialized.
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) currentLevelSize = levels->GetLevelInfo();
  // Unless retrying, the Crankel selection is set up again (a retry keeps the chosen types).
  RestartSelections(retry);
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->Initialize();
  RebuildHouse();
  if (scenarioSFX) scenarioSFX->ResetSFX();
  shown.winEffect = false;
  shown.loseEffect = false;
  won = false;
  // Runs a tenth of a second later, when the house has been rebuilt and InitialUI has already been
  // called.
  CallWithDelay(0.1f, [this] { ResetRooms(); });
  InitialUI();
}

void GameManager::CallWithDelay(float seconds, std::function<void()> action) {
  Component::StartRoutine(Delay(seconds, std::move(action)));
}

// The action is owned by the coroutine, and an empty one is tolerated: the wait passes and nothing
// runs.
Routine GameManager::Delay(float seconds, std::function<void()> action) {
  co_await Seconds(seconds);
  if (action) action();
}

}  // namespace crankels
