// The end of a level: the loss and the win, each mode's progress, the coin bonus, the commit of the player data,
// the end screen, and the ways on (next level, retry, the level menu, the end-of-stage sequence).
#include <cmath>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/audio_library.h"
#include "game/shell/localization_manager.h"
#include "game/shell/scene_loader_helper.h"

namespace crankels {
namespace {

using Progress = PlayerData::InfiniteData;

// Both outcomes bring the music down to this level before the win or lose clip is queued, so the
// clip is heard over it.
constexpr float endMusicVolume = 0.2f;

// Without a localization manager the text is an empty string, so the end screen still comes up,
// without words.
std::string TranslateKey(const std::string& key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string{};
}

// A missing manager, a missing library or an empty clip name means silence, not an error.
void PlayLibraryClip(Clips which) {
  AudioManager* sound = AudioManager::Instance();
  const AudioLibrary* library = AudioLibrary::Instance();
  if (!sound || !library) return;
  if (std::string clip = library->Clip(which); !clip.empty()) sound->AddAudioClip(clip, AudioManager::Prio::High);
}

// Takes the getter as a member pointer, so that story, survival and infinite progress share one
// null check. Without player data the result is a default Progress.
Progress Saved(Progress (PlayerDataManager::*read)() const) {
  return PlayerDataManager::Instance ? (PlayerDataManager::Instance->*read)() : Progress{};
}

// The survival stage that follows a won level, read from the last digit of the saved level plus two.
int SurvivalStageAfter(int savedLevel) {
  // A saved level of 0 gives digit 2 and stage 1; a saved level of 7 gives digit 9 and stage 2; a
  // saved level of 8 wraps to digit 0 and stage 0.
  static constexpr int stages[10] = {0, 1, 1, 2, 2, 0, 1, 2, 2, 2};
  // The remainder of a negative number is negative in C++, hence the sign flip before indexing: a
  // saved level of -5 gives -3, read as entry 3.
  const int digit = (savedLevel + 2) % 10;
  return stages[digit < 0 ? -digit : digit];
}

}  // namespace

// The controller and the camera are switched off before the outcome is handled. LoseGame and
// WinGame return unless the level is still on course, so a second call cannot pay the bonus or
// move the progress again.
void GameManager::FinishLevel(bool lost) {
  SetEnabled(false);
  if (cameraMovement) cameraMovement->SetEnabled(false);
  if (lost)
    LoseGame();
  else
    WinGame();
}

void GameManager::LoseGame() {
  if (gameState != GameState::OnCourse) return;
  shown.menuButton = true;
  // Spawning stops before the save and the end screen, which may finish some time after this call.
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StopSpawning();
  shown.retryButton = true;
  FinishGame(loseColor, false);
}

// Works out the new progress and the bonus, hands both to the player data, and leaves the saving
// to SaveAndShowEnd. The updates must therefore come before FinishGame.
void GameManager::WinGame() {
  if (gameState != GameState::OnCourse) return;
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  Progress story = Saved(&PlayerDataManager::GetStoryLevel);
  // Replaying an earlier level must not move the story on, so the saved position advances just
  // when the level played is the one it points to.
  const bool furthest = story.stage == DataBetweenScenes::StageNumber && story.level == DataBetweenScenes::LevelNumber;
  int bonus = 0;
  if (levels && levels->LevelAmountReached()) {
    shown.menuButton = true;
    playEndStage = true;
    // The fields are level, then stage: winning the last level of stage 2 saves level 0 of stage
    // 3.
    if (furthest) story = {0, story.stage + 1};
    bonus = CalculateLevelBonus();
  } else {
    shown.nextButton = true;
    shown.menuButton = true;
    switch (DataBetweenScenes::Mode) {
      case GameMode::Infinite:
        bonus = CalculateLevelBonus();
        // The endless modes keep their progress apart from the story's, which is written back
        // unchanged further down.
        SetInfiniteState();
        break;
      case GameMode::Survival:
        bonus = CalculateLevelBonus();
        SetSurvivalState();
        break;
      default:
        if (furthest) story = {story.level + 1, story.stage};
        bonus = CalculateLevelBonus();
        break;
    }
  }
  if (PlayerDataManager* data = PlayerDataManager::Instance) {
    data->UpdateStoryLevel(story);
    data->UpdateMoneyQuantity(bonus);
  }
  FinishGame(winColor, true);
}

// The new stage is derived from the level before the increment. Winning with 7 saved stores level
// 8 and stage 2, and AdvanceToNextLevel later compares that stage with the one loaded.
void GameManager::SetSurvivalState() {
  const Progress saved = Saved(&PlayerDataManager::GetSurvivalData);
  if (PlayerDataManager* data = PlayerDataManager::Instance)
    data->UpdateSurvivalData({saved.level + 1, SurvivalStageAfter(saved.level)});
}

void GameManager::SetInfiniteState() {
  const Progress saved = Saved(&PlayerDataManager::GetInfiniteData);
  Progress next{saved.level + 1, saved.stage};
  // The stage changes when the new level is a multiple of five. Winning with level 4 saved gives
  // level 5 and the next stage; winning with 5 saved gives level 6 on the same stage.
  if (next.level % 5 == 0) {
    int stages = appInfo.asset ? appInfo.asset->stageAmount : 0;
    // The stage count comes from the controller's own app info, or from the level manager's when
    // that has none. If both fail, the count stays 0 and the test below picks stage 0.
    if (stages <= 0)
      if (const InGameLevelManager* levels = InGameLevelManager::Instance(); levels && levels->appInfo.asset)
        stages = levels->appInfo.asset->stageAmount;
    // Wraps round after the last stage: with 4 stages, stage 3 is followed by stage 0.
    next.stage = saved.stage + 1 >= stages ? 0 : saved.stage + 1;
  }
  if (PlayerDataManager* data = PlayerDataManager::Instance) data->UpdateInfiniteData(next);
}

// Returns the coins for the win and also fills the texts of the bonus panel, so the sum paid and
// the parts shown come from one calculation. It needs the final currentHealth and the level info
// of the level just played.
int GameManager::CalculateLevelBonus() {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  const int base = levels ? levels->currentGeneralLevelInfo.bonus : 0;
  const float most = levels ? levels->currentGeneralLevelInfo.maxHealth : 0.0f;
  // A maximum of 0 would divide by zero; the health part is then 0.
  const float share = most > 0 ? currentHealth / most : 0.0f;
  // Rounded up in the player's favour: a base of 30 with 25 of 100 health left gives 7.5, paid as
  // 8, for a total of 38 before the supernova part.
  const int healthPart = static_cast<int>(std::ceil(share * static_cast<float>(base)));
  int total = base + healthPart;
  const GameMode mode = DataBetweenScenes::Mode;
  const bool panicDisabled = levels && levels->currentLevelSetup.disablePanicButton;
  int supernovaPart = 0;
  shown.supernovaContainer = true;
  // Where the panic button plays no part, its row is hidden and nothing is added. Elsewhere the
  // row stays visible even after the button was used, and then shows 0.
  if ((mode == GameMode::Story && panicDisabled) || mode == GameMode::Tap || mode == GameMode::TapInfinite) {
    shown.supernovaContainer = false;
  } else if (!panicButtonUsed) {
    // A quarter of the base, rounded up, plus a fixed amount: a base of 30 adds 8 and
    // SUPERNOVA_BONUS_BASE.
    supernovaPart = static_cast<int>(std::ceil(static_cast<float>(base) * 0.25f)) + SUPERNOVA_BONUS_BASE;
    total += supernovaPart;
  }
  shown.healthBonus = std::to_string(healthPart);
  shown.supernovaBonus = std::to_string(supernovaPart);
  shown.baseBonus = std::to_string(base);
  shown.bonus = "+" + std::to_string(total);
  return total;
}

void GameManager::FinishGame(Color color, bool win) {
  // The state changes before the panels close, so health changes and further calls to finish the
  // level are refused from here on.
  gameState = GameState::Finished;
  ClosePanels();
  MakeCrankelsBeIgnoredByRaycast();
  SaveAndShowEnd(color, win);
}

void GameManager::SaveAndShowEnd(Color color, bool win) {
  gameState = GameState::Finished;
  shown.pauseInteractable = false;
  won = win;
  // The end screen waits until the player data reports ready. The step holds a handle, not a bare
  // pointer, because the stage may be gone by the time it runs.
  auto endStep = [self = Handle<GameManager>(this), color, win] {
    if (!self) return;
    if (AudioManager* sound = AudioManager::Instance()) sound->SetMusicVolume(endMusicVolume, 0);
    PlayLibraryClip(win ? Clips::win : Clips::lose);
    self->shown.winEffect = win;
    self->shown.loseEffect = !win;
    self->ShowFinalUI(color, win);
  };
  if (PlayerDataManager* data = PlayerDataManager::Instance) {
    // The save comes before the readiness check, so that the end screen follows the commit of this
    // level's coins and progress.
    data->SavePlayerData();
    data->CheckIfDataIsReady(std::move(endStep));
  } else {
    endStep();
  }
}

// The texts and panels are set in the continuation of the background change, not beside it. The
// handle is tested again there, because the controller may have gone in the meantime.
void GameManager::ShowFinalUI(Color color, bool win) {
  ChangeDisplayBackground(color, [self = Handle<GameManager>(this), win] {
    if (!self) return;
    Shown& shown = self->shown;
    shown.mainTextShown = true;
    if (win) {
      shown.bonusPanel = true;
      shown.mainText = TranslateKey("Game_Win");
      const bool adReady =
          ServicesManager::Instance && ServicesManager::Instance->IsAdReady(ServicesManager::AdType::Rewarded);
      const InGameLevelManager* levels = InGameLevelManager::Instance();
      // AskMoreCoins computes the coins with the same formula. Change both together, or the offer
      // and the payment will differ.
      shown.adCoinsOffered = std::max(AD_BONUS_COINS_MIN, levels ? levels->currentGeneralLevelInfo.bonus : 0);
      shown.adCoinsButton = adReady;
    } else {
      shown.mainText = TranslateKey("Game_Lose");
    }
    shown.pauseBackground = true;
  });
}

// The continuation runs at once when there is no canvas; without that, ShowFinalUI would never
// show its texts.
void GameManager::ChangeDisplayBackground(Color color, std::function<void()> then) {
  if (canvas)
    canvas->ChangeDisplayBackgroundColor(color, std::move(then));
  else if (then)
    then();
}

void GameManager::ShowWinAd(std::function<void(ErrorSystem::ErrorIds)> callback) {
  if (callback) callback(ErrorSystem::ErrorIds::None);
}

// Either stays in the loaded scene through SetUpNextLevel or loads another one. For another scene,
// the static fields are filled before the load, because the level manager there reads its level
// from them in OnCreate.
void GameManager::AdvanceToNextLevel() {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  switch (DataBetweenScenes::Mode) {
    case GameMode::Story:
      // The story's sequence may hold a tap level, which is played in a scene of its own. The
      // scene names count from 1, so stage 0 leads to TapStage1.
      if (levels && levels->GetNextLevelMode() == GameMode::Tap) {
        DataBetweenScenes::LevelNumber = levels->currentLevel + 1;
        DataBetweenScenes::Mode = GameMode::Tap;
        LoadScene("TapStage" + std::to_string(DataBetweenScenes::StageNumber + 1));
      } else {
        SetUpNextLevel();
      }
      break;
    case GameMode::Infinite: {
      const Progress saved = Saved(&PlayerDataManager::GetInfiniteData);
      // The saved level is already the next one here, since the win stored it. Multiples of five
      // are where SetInfiniteState changed the stage, so those need a scene load.
      if (saved.level % 5 != 0) {
        SetUpNextLevel();
      } else {
        DataBetweenScenes::LevelNumber = saved.level;
        DataBetweenScenes::StageNumber = saved.stage;
        DataBetweenScenes::Mode = GameMode::Infinite;
        LoadScene(scenes::Stage(saved.stage));
      }
      break;
    }
    case GameMode::Survival: {
      const Progress saved = Saved(&PlayerDataManager::GetSurvivalData);
      // Survival changes stage by table and not at fixed steps, so the saved stage itself is
      // compared with the loaded one.
      if (saved.stage == DataBetweenScenes::StageNumber) {
        SetUpNextLevel();
      } else {
        DataBetweenScenes::LevelNumber = saved.level;
        DataBetweenScenes::StageNumber = saved.stage;
        DataBetweenScenes::Mode = GameMode::Survival;
        LoadScene(scenes::Stage(saved.stage));
      }
      break;
    }
    default:
      break;
  }
}

// The level manager moves on first, so that it already holds the new level when SetUpGame runs.
// The false marks a new level, where RetryLevel passes true.
void GameManager::SetUpNextLevel() {
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) levels->ReadyForNextLevel();
  SetUpGame(false);
  if (AudioManager* sound = AudioManager::Instance(); sound && !selectionMusic.empty())
    sound->ChangeMusic(selectionMusic, 0);
}

void GameManager::RetryLevel() {
  // Retry can be pressed in the middle of a level. Leaving OnCourse first makes blows and healing
  // ineffective until the stage is set up again.
  gameState = GameState::Finished;
  // The pause menu stops the clock, and a retry from there has to start it again.
  ResumeClock();
  if (AudioManager* sound = AudioManager::Instance(); sound && !selectionMusic.empty())
    sound->ChangeMusic(selectionMusic, 0);
  if (PlayerDataManager::Instance) PlayerDataManager::Instance->SavePlayerData();
  SetUpGame(true);
}

void GameManager::ReturnToMainMenu() {
  // The pause menu leaves the time scale at 0, which must not be carried into the menu scene.
  world().clock().SetTimeScale(1);
  if (PlayerDataManager::Instance) PlayerDataManager::Instance->SavePlayerData();
  // The level menu replaces the stage at once, without the loader's overlay.
  if (playEndStage)
    ShowEndStage();
  else
    world().LoadScene(scenes::LevelMenu);
}

void GameManager::LoadScene(const std::string& name) {
  if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance())
    loader->LoadScene(name);
  else
    world().LoadScene(name);
}

// A repeated press while the sequence runs is ignored; a second run would halve the canvas
// transition time once more.
void GameManager::ShowEndStage() {
  if (endStageRunning_) return;
  Component::StartRoutine(EndStage());
}

// Clears the screen, restores the house, plays the lift-off, fades to black, shows the stage's
// picture and loads the level menu. The fixed waits add up to 9 seconds, to which the canvas
// transition time is added.
Routine GameManager::EndStage() {
  endStageRunning_ = true;
  shown.bonusPanel = false;
  shown.pauseBackground = false;
  shown.healthGroup = false;
  shown.pauseButton = false;
  shown.currencyGroup = false;
  shown.mainText.clear();
  shown.panicGroup = false;
  // The end screen's own pieces would hide the lift-off and the stage's picture.
  shown.winEffect = false;
  shown.adCoinsButton = false;
  shown.wavesBar = false;
  if (canvas) {
    if (canvas->transfPanel) canvas->transfPanel->ClearContainer();
    if (canvas->powerUpPanel) canvas->powerUpPanel->ForceClose();
  }
  if (powerUpContainer)
    for (const auto& child : powerUpContainer->children()) child->Destroy();
  // Room effects go first and the damage is rolled back next, both before the physical house
  // starts its end-of-stage show.
  ResetRooms();
  RebuildHouse();
  ChangeDisplayBackground(normalColor, {});
  if (physicalHouse) physicalHouse->ShowEndStage();
  co_await Seconds(1.5f);
  if (AudioManager* sound = AudioManager::Instance()) sound->SetMusicVolume(0, 2);
  PlayLibraryClip(Clips::turbines);
  if (cameraMovement) {
    // The shake lasts one second longer than the 2.5 seconds waited below, so it carries on into
    // the fade to black.
    cameraMovement->shakeDuration = 3.5f;
    cameraMovement->Shake();
  }
  co_await Seconds(2.5f);
  ChangeDisplayBackground(Color::Black(), {});
  // Waits out the fade, so that the picture appears behind a black display. Without a canvas there
  // is nothing to wait for.
  co_await Seconds(canvas ? canvas->displayTransitionDuration : 0.0f);
  shown.endStageImage = true;
  if (canvas) {
    canvas->ShowEndStageImage(endStageImage);
    // Halved after the wait above has used the full value: a transition of 2 seconds to black is
    // followed by a setting of 1 second.
    canvas->displayTransitionDuration /= 2;
  }
  ChangeDisplayBackground(Color::Clear(), {});
  // The return of the display is not waited for separately, so it takes its time out of these five
  // seconds.
  co_await Seconds(5);
  world().LoadScene(scenes::LevelMenu);
}

}  // namespace crankels
