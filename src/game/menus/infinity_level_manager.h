#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"
#include "game/data/game_mode.h"
#include "game/data/general_app_info.h"
#include "game/data/general_level_info.h"
#include "game/data/intensity.h"
#include "game/data/level_generator.h"

namespace crankels {

class InfinityLevelManager;

// The tower's arithmetic, apart from its rows so that it can be checked on its own.
namespace tower {
// The intensity a generated level of an endless mode is played at for the row's 1-based level number, as the
// stage's generator chooses it from the saved level (one below the number), with each list's first entry where
// the generator draws from a list.
Intensity PreviewIntensity(GameMode mode, int levelNumber, const GeneralAppInfo& app);
// The bonus of the first table entry at or above the intensity, truncated; 0 when none reaches it.
int BonusFor(const std::vector<GeneralLevelInfo::GenerateData::ValuePerIntensityLimit>& table, Intensity wanted);
// The stage of the locked level above the current one: the next stage after each block of five levels.
int NextStage(int currentLevel, int currentStage, int stageAmount);
// The stage of a completed level, stepping back one stage per block of five below the current block.
int PrevStage(int levelNumber, int currentLevel, int currentStage, int stageAmount);
}  // namespace tower

// One row of the tower: a level with its number, its bonus, the background of its stage and its state.
class InfinityLevelInfo : public Component {
  CRANKELS_COMPONENT(InfinityLevelInfo)
 public:
  Handle<SceneObject> enemies;
  Handle<SceneObject> blocked;
  Handle<SceneObject> startButton;
  Handle<SceneObject> completed;
  Handle<Label> levelNumber;
  Handle<Label> levelReward;
  Handle<RectTransform> rectTransform;
  std::vector<Handle<SceneObject>> stageBackgrounds;

  int currentLevel = 0;
  Handle<InfinityLevelManager> manager;

  void SetupLevelInfo(int number, int reward);
  void SetBlockedState(int stage);
  void SetActiveState(int stage);
  void SetCompletedState(int stage);
  void SetStageBackground(int stage);
  void StartLevel();

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(InfinityLevelInfo, (),
                       (enemies, blocked, startButton, completed, levelNumber, levelReward, rectTransform,
                        stageBackgrounds, StartLevel),
                       (), ())
};

// Fills a row's portrait spots with random visitors, some of them mirrored. Recycling a row keeps them.
class InfinityLevelEnemies : public Component {
  CRANKELS_COMPONENT(InfinityLevelEnemies)
 public:
  std::vector<Handle<SceneObject>> spots;
  DataAsset<GameInfoDataContainer> gameInfoData;
  // The portrait shown for a visitor whose record names no album picture of its own.
  TemplateRef defaultPortrait;

  void SetupSpots();
  void ResetSpots();

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(InfinityLevelEnemies, (), (spots, gameInfoData, defaultPortrait, SetupSpots, ResetSpots), (), ())
};

// The endless modes' tower: the levels as a column of rows, the locked next level on top, the current one with
// its start button below it and every completed level further down. However many levels the column holds, only
// five rows exist; they are moved and refilled as the column scrolls.
class InfinityLevelManager : public Component {
  CRANKELS_COMPONENT(InfinityLevelManager)
 public:
  static constexpr float itemHeight = 80.0f;
  static constexpr float itemSpacing = 10.0f;
  static constexpr int pageSize = 5;

  // The level generators of the infinite and tap-infinite modes; only their bonus tables are read here.
  DataAsset<LevelGenerator> levelGenerator;
  DataAsset<LevelGenerator> tapLevelGenerator;
  DataAsset<GeneralAppInfo> appInfo;
  TemplateRef rowTemplate;
  Handle<SceneObject> panel;
  Handle<RectTransform> levelsContainer;
  Handle<ScrollView> scrollView;
  Handle<Label> titleText;

  std::vector<Handle<InfinityLevelInfo>> levels;
  float totalItemHeight = itemHeight + itemSpacing;
  float viewportHeight = 0;
  int currentLevel = 1;
  int currentStage = 0;
  int maxLevel = 2;
  GameMode currentGameMode = GameMode::Infinite;
  int currentPageSize = 0;
  int topIndex = 0;
  int bottomIndex = 0;
  int topVisibleLevel = 0;
  std::function<void()> startLevelCallback;

  void SetupTowerLevel(int level, int stage, const std::string& title, GameMode mode, std::function<void()> start);
  void StartLevel();
  void CloseTower();
  void OnScrollValueChanged();
  int GetReward(int levelNumber) const;
  void SetInfoState(InfinityLevelInfo& row) const;
  int GetNextStage() const;
  int GetPrevStage(int levelNumber) const;
  void RecycleLevelToTop();
  void RecycleLevelToBottom();
  bool open() const;

 protected:
  void OnCreate() override;

 private:
  void Setup();
  void Place(InfinityLevelInfo& row, float y) const;
  float RowY(const InfinityLevelInfo& row) const;
  int StageAmount() const;

  Subscription scrolled_;
  BOOST_DESCRIBE_CLASS(InfinityLevelManager, (),
                       (levelGenerator, tapLevelGenerator, appInfo, rowTemplate, panel, levelsContainer, scrollView,
                        titleText, StartLevel, CloseTower),
                       (), ())
};

}  // namespace crankels
