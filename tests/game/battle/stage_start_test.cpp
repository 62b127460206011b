#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_fakes.h"
#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"

namespace crankels {
namespace {

// A frame time that sums exactly, so that timers cross their thresholds on the frame the arithmetic says.
constexpr float frame = 0.0625f;

// A stage controller that records the order of its steps and whose player data is ready when the test says so.
class RecordingStage : public GameManager {
  CRANKELS_COMPONENT(RecordingStage)
 public:
  std::vector<std::string> steps;
  bool dataReady = false;

  void InitialUI() override { steps.push_back("InitialUI"); }
  void StartLevel() override {
    steps.push_back("StartLevel");
    GameManager::StartLevel();
  }
  void SetUpCrankels() override { steps.push_back("SetUpCrankels"); }
  void DeactivateControls() override {
    steps.push_back("DeactivateControls");
    GameManager::DeactivateControls();
  }
  void ResetSelectedCrankel() override {
    steps.push_back("ResetSelectedCrankel");
    GameManager::ResetSelectedCrankel();
  }
  void WinGame() override {
    steps.push_back("WinGame");
    GameManager::WinGame();
  }

 protected:
  bool PlayerDataReady() const override { return dataReady; }
};

// A story level of stage one with two Goo, 7 starting DNA and 800 of 1000 health, in a house of two rooms.
class StageStart : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBetweenScenes::Reset();
    auto level = std::make_shared<LevelSetup>();
    level->gameMode = GameMode::Story;
    level->generalInfo.initialCurrency = 7;
    level->generalInfo.initialHealth = 800;
    level->setupInfo.enemyWaves = {{0, 1, 1, {EnemyTypeID::Goo, EnemyTypeID::Goo}}};
    auto sequence = std::make_shared<LevelSequence>();
    for (int i = 0; i < 7; ++i) sequence->sequence.push_back({"level", level});
    World::Construction construction(world_);
    stage_ = &world_.CreateObject("Stage").AddComponent<RecordingStage>();
    SceneObject& house = world_.CreateObject("House");
    stage_->house = &house.AddComponent<House>();
    for (int i = 0; i < 2; ++i) world_.CreateObject("Room", &house).AddComponent<Room>();
    levels_ = &world_.CreateObject("Levels").AddComponent<InGameLevelManager>();
    levels_->stageSetup.asset = sequence;
    stage_->initialPassiveCurrencyDelay = 5;
    stage_->passiveCurrencyCooldown = 3;
  }
  void TearDown() override { DataBetweenScenes::Reset(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }
  // Starts the scene with the player data ready at once and presses the ready button.
  void Ready() {
    stage_->dataReady = true;
    world_.Frame(frame);
    stage_->StartGame();
  }

  World world_;
  RecordingStage* stage_ = nullptr;
  InGameLevelManager* levels_ = nullptr;
};

TEST_F(StageStart, WaitsForThePlayerDataThenOpensTheSelectionAndStartsOnReady) {
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);  // a stage entered without a mode plays the story
  Run(1);
  EXPECT_EQ(stage_->steps, (std::vector<std::string>{"DeactivateControls", "ResetSelectedCrankel"}));
  EXPECT_FALSE(stage_->enabled());
  EXPECT_EQ(stage_->gameState, GameManager::GameState::Finished);
  EXPECT_EQ(stage_->currentLevelSize, 0);

  stage_->dataReady = true;
  world_.Frame(frame);
  EXPECT_EQ(stage_->currentLevelSize, 2);
  EXPECT_EQ(stage_->steps.back(), "InitialUI");
  stage_->steps.clear();

  DataBetweenScenes::LevelNumber = 5;  // past the countdown's levels: the level begins at once
  stage_->StartGame();
  EXPECT_EQ(stage_->steps, (std::vector<std::string>{"ResetSelectedCrankel", "StartLevel", "SetUpCrankels"}));
  EXPECT_EQ(stage_->gameState, GameManager::GameState::OnCourse);
  EXPECT_EQ(stage_->currentCurrency, 7);
  EXPECT_FLOAT_EQ(stage_->currentHealth, 800);
  EXPECT_EQ(stage_->shown.title, "");  // no text table in this scene

  // Still disabled until the spawner has released everything; then a full kill count wins once.
  stage_->AddKill(0);
  stage_->AddKill(0);
  world_.Frame(frame);
  EXPECT_EQ(stage_->gameState, GameManager::GameState::OnCourse);
  stage_->SetEnabled(true);
  world_.Frame(frame);
  world_.Frame(frame);
  EXPECT_EQ(stage_->gameState, GameManager::GameState::Finished);
  EXPECT_TRUE(stage_->won);
  EXPECT_FALSE(stage_->enabled());
  EXPECT_EQ(std::count(stage_->steps.begin(), stage_->steps.end(), "WinGame"), 1);
}

TEST_F(StageStart, TheCountdownRunsOnlyOnTheFirstFiveStoryLevelsOfStageOne) {
  const struct {
    GameMode mode;
    int stage, level;
    bool countdown;
  } cases[] = {
      {GameMode::Story, 0, 0, true},  {GameMode::Story, 0, 4, true},     {GameMode::Story, 0, 5, false},
      {GameMode::Story, 1, 0, false}, {GameMode::Survival, 0, 0, false}, {GameMode::Infinite, 0, 2, false},
  };
  for (const auto& c : cases) {
    DataBetweenScenes::Mode = c.mode;
    DataBetweenScenes::StageNumber = c.stage;
    DataBetweenScenes::LevelNumber = c.level;
    stage_->gameState = GameManager::GameState::Finished;
    stage_->StartLevel();
    EXPECT_EQ(stage_->shown.countdown, c.countdown) << c.stage << "/" << c.level;
    EXPECT_EQ(stage_->IsGameRunning(), !c.countdown) << c.stage << "/" << c.level;
    Run(5);
    EXPECT_TRUE(stage_->IsGameRunning());
  }
}

TEST_F(StageStart, TheCountdownTicksOncePerSecondAndTheLevelBeginsAfterFourAndAHalf) {
  Ready();
  EXPECT_EQ(stage_->shown.countdownText, "3");
  std::vector<std::string> texts{"3"};
  float began = -1;
  for (int i = 1; i <= 120 && began < 0; ++i) {
    world_.Frame(frame);
    if (stage_->shown.countdownText != texts.back()) texts.push_back(stage_->shown.countdownText);
    if (stage_->IsGameRunning()) began = static_cast<float>(i) * frame;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", ""}));  // the last is the untranslated cheer
  EXPECT_NEAR(began, 4.5f, 0.2f);
  EXPECT_FALSE(stage_->shown.countdown);
}

TEST_F(StageStart, PassiveCurrencyComesAfterTheDelayThenEveryCooldownAndStaysCapped) {
  DataBetweenScenes::Mode = GameMode::Survival;  // no countdown
  Ready();
  ASSERT_TRUE(stage_->IsGameRunning());
  std::vector<int> arrivals;
  int currency = stage_->currentCurrency;
  for (int i = 1; i <= 240; ++i) {
    world_.Frame(frame);
    if (stage_->currentCurrency != currency) arrivals.push_back(i);
    currency = stage_->currentCurrency;
  }
  // 8, 11 and 14 seconds in, give or take the frame it is counted in.
  ASSERT_GE(arrivals.size(), 3u);
  EXPECT_NEAR(arrivals[0] * frame, 8, 0.15);
  EXPECT_NEAR(arrivals[1] * frame, 11, 0.15);
  EXPECT_NEAR(arrivals[2] * frame, 14, 0.15);
  EXPECT_EQ(stage_->currentCurrency, 7 + static_cast<int>(arrivals.size()));

  // At the cap the point is kept out, but the text still says it came.
  stage_->currentCurrency = 30;
  bool shown = false;
  for (int i = 0; i < 70 && !shown; ++i) {
    world_.Frame(frame);
    shown = stage_->shown.floatingCurrency == "+1";
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(stage_->currentCurrency, 30);

  // Paused, nothing comes; a new attempt starts the delay over.
  world_.clock().SetTimeScale(0);
  stage_->currentCurrency = 0;
  Run(20);
  EXPECT_EQ(stage_->currentCurrency, 0);
}

TEST_F(StageStart, KillsPayUnlessTheBlastBlocksThemAndTheFloatingTextSumsQuickKills) {
  DataBetweenScenes::Mode = GameMode::Survival;
  Ready();
  stage_->currentCurrency = 28;
  stage_->AddKill(5);
  EXPECT_EQ(stage_->currentCurrency, 30);
  EXPECT_EQ(stage_->shown.floatingCurrency, "+5");
  stage_->currentCurrency = 10;
  stage_->AddKill(2);
  EXPECT_EQ(stage_->shown.floatingCurrency, "+7");
  Run(1.5f);
  EXPECT_EQ(stage_->shown.floatingCurrency, "");
  stage_->blockCurrency = true;
  stage_->AddKill(3);
  EXPECT_EQ(stage_->currentCurrency, 12);
  EXPECT_EQ(stage_->currentLevelKillCount, 3);
}

TEST_F(StageStart, HealthStaysWithinTheLevelAndAtZeroTheLevelIsLostOnce) {
  DataBetweenScenes::Mode = GameMode::Survival;
  Ready();
  stage_->IncreaseHealth(500);
  EXPECT_FLOAT_EQ(stage_->currentHealth, 1000);
  stage_->ReduceHealth(997);
  EXPECT_FLOAT_EQ(stage_->currentHealth, 3);
  stage_->ReduceHealth(8);
  EXPECT_FLOAT_EQ(stage_->currentHealth, 0);
  EXPECT_FALSE(stage_->IsGameRunning());
  EXPECT_FALSE(stage_->won);
  stage_->ReduceHealth(8);
  stage_->IncreaseHealth(8);
  EXPECT_FLOAT_EQ(stage_->currentHealth, 0);
}

}  // namespace
}  // namespace crankels
