#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"
#include "game/data/game_mode.h"
#include "game/data/general_app_info.h"
#include "game/data/level_sequence.h"
#include "game/data/reward_chances.h"
#include "game/player/player_data.h"
#include "game/shell/localization_object.h"
#include "game/shell/widgets.h"

namespace crankels {

class InfinityLevelManager;
class LevelManager;

// Which story stages and levels a player may enter, from the story progress (the furthest stage reached and that
// level's index within it).
struct StoryUnlocks {
  PlayerData::InfiniteData story;

  bool HasProgress() const { return story.level > 0 || story.stage > 0; }
  // The stage button at this place of the menu's list (its place, not its number).
  bool StageUsable(int index) const { return story.stage >= index; }
  // A level button of a stage: every level of a finished stage, up to the reached one of the current stage.
  // None for a stage beyond the progress, whose buttons keep the look they were made with.
  std::optional<bool> LevelUsable(int stageNumber, int level) const {
    if (stageNumber < story.stage) return true;
    if (stageNumber == story.stage) return story.level >= level;
    return std::nullopt;
  }
};

// The power-up list a draw in [1, 100] picks from: the rarest below 2.5, then 10, 25 and 50.
const std::vector<PowerUpTypeID>& RewardTier(const RewardChances& chances, float draw);
// The slider's value as the Sudoku's difficulty: the nearest whole number, halves to the even neighbour.
int SudokuDifficultyOf(float sliderValue);

// One story stage's button in the level menu.
class Stage : public Component {
  CRANKELS_COMPONENT(Stage)
 public:
  int stageNumber = 0;
  DataAsset<LevelSequence> levels;
  Handle<Button> button;
  Handle<ScriptAnimation> buttonAnimator;
  // Shown over the button while the progress keeps the stage closed, and while its scenes are not built yet.
  Handle<SceneObject> lockedLook;
  Handle<SceneObject> comingLook;

  void OnSelected();
  void SetSelectedEffect(bool selected);

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(Stage, (), (stageNumber, levels, button, buttonAnimator, lockedLook, comingLook, OnSelected), (),
                       ())
};

// The level menu: the hub between the main menu and every mode. It shows the mode select, the story's stages and
// levels as far as the progress opens them, starts each mode through the hand-over record and the scene loader,
// opens the endless modes' tower, holds the Sudoku panel, offers one rewarded advertisement per visit that gives
// a random power-up, and opens the gallery, the store, the options and the boards.
//
// A mode or level whose play scene is not part of the content shows its coming look and cannot be started; the
// starting code stays the same, so it plays once the scene exists.
class LevelManager : public Component {
  CRANKELS_COMPONENT(LevelManager)
 public:
  static constexpr float SUDOKU_EASIEST_DIFFICULTY = 20.0f;
  static constexpr float SUDOKU_HARDEST_DIFFICULTY = 64.0f;
  static constexpr const char* adPlacement = "Main_Menu";

  static LevelManager* Instance() { return instance_; }

  // The boards' panel, opened over the menu; without one the button shows its coming look.
  TemplateRef leaderboardsTemplate;
  Handle<SceneObject> gameModeSelect;
  Handle<SceneObject> levelSelect;
  std::vector<Handle<Stage>> stages;
  TemplateRef levelButtonTemplate;
  Handle<SceneObject> levelButtonsContainer;
  Handle<ScrollView> levelButtonsScroll;
  Handle<Button> startLevelButton;
  Handle<LocalizationObject> stageText;
  Handle<LocalizationObject> levelText;
  Handle<InfinityLevelManager> infinityLevelManager;
  Handle<SceneObject> sudokuPanel;
  Handle<Slider> sudokuDifficultySlider;
  Handle<Button> sudokuContinueButton;
  Handle<Label> sudokuDifficultyText;
  Handle<SceneObject> rewardButton;
  Handle<SceneObject> rewardPanel;
  Handle<Image> rewardPanelIcon;
  Handle<Label> rewardPanelText;
  // The mode buttons that show a coming look while their scenes are missing, and the boards' button.
  Handle<Button> survivalButton;
  Handle<Button> infiniteButton;
  Handle<Button> tapInfiniteButton;
  Handle<Button> leaderboardsButton;
  DataAsset<GeneralAppInfo> appInfo;
  DataAsset<GameInfoDataContainer> gameInfoData;
  DataAsset<RewardChances> rewardChances;
  std::string music;

  Handle<Stage> selectedStage;
  std::vector<Handle<Button>> levelButtons;
  std::vector<Handle<ScriptAnimation>> levelButtonAnimations;

  // Button handlers.
  void OpenGameModeSelect();
  void CloseGameModeSelect();
  void OpenLevelSelect();
  void CloseLevelSelect();
  void StartSurvival();
  void StartInfinite();
  void StartTapMode();
  void BackToMainMenu();
  void OpenSudokuPanel();
  void CloseSudokuPanel();
  void PlaySudoku();
  void ContinueSudoku();
  void ChangeSudokuDifficulty();
  void ShowRewardedAd();
  void CloseRewardPanel();
  void OpenOptions();
  void OpenGallery();
  void OpenStore();
  void OpenLeaderboards();

  void SetStage(Stage& stage);
  void SetLevelButtons(const LevelSequence* sequence);
  void SetInteractableButtons();
  void SetLevelInfo(int levelIndex, GameMode mode);
  void StartLevel(int levelIndex, GameMode mode);
  void GetLastLevel();
  void StartTutorial();
  void RewardItemToPlayer();
  std::string Translate(std::string_view key) const;

  // Whether the content holds a scene of this name.
  bool SceneExists(const std::string& name) const;
  // The saved progress, without changes still waiting in the cart.
  StoryUnlocks Unlocks() const;
  bool rewardShownThisVisit() const { return rewardUsed_; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine WaitForRewardedAd();
  void RemoveLevelButtons(bool destroy);
  void ShowComing(Button* button, bool coming) const;
  void LoadThroughLoader(const std::string& scene);
  void StartEndless(GameMode mode, PlayerData::InfiniteData saved);
  void UpdateAvailability();

  static inline LevelManager* instance_ = nullptr;
  std::set<std::string> scenes_;
  bool scenesKnown_ = false;
  bool rewardUsed_ = false;
  Subscription startClick_;
  std::vector<Subscription> levelClicks_;
  BOOST_DESCRIBE_CLASS(LevelManager, (),
                       (gameModeSelect, levelSelect, stages, levelButtonTemplate, levelButtonsContainer,
                        levelButtonsScroll, startLevelButton, stageText, levelText, infinityLevelManager, sudokuPanel,
                        sudokuDifficultySlider, sudokuContinueButton, sudokuDifficultyText, rewardButton, rewardPanel,
                        rewardPanelIcon, rewardPanelText, survivalButton, infiniteButton, tapInfiniteButton,
                        leaderboardsButton, leaderboardsTemplate, appInfo, gameInfoData, rewardChances, music,
                        OpenGameModeSelect, CloseGameModeSelect, OpenLevelSelect, CloseLevelSelect, StartSurvival,
                        StartInfinite, StartTapMode, BackToMainMenu, OpenSudokuPanel, CloseSudokuPanel, PlaySudoku,
                        ContinueSudoku, ChangeSudokuDifficulty, ShowRewardedAd, CloseRewardPanel, OpenOptions,
                        OpenGallery, OpenStore, OpenLeaderboards),
                       (), ())
};

}  // namespace crankels
