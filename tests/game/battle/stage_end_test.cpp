// The end of a level on the shipped first stage: bonus, each mode's progress, the save, the end screen and the
// ways on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "stage_fixture.h"

namespace crankels {
namespace {

using Progress = PlayerData::InfiniteData;
using testing::StageRun;
using testing::TempFolder;

// The first stage's last level, as its sequence has it: a level number past the end plays the last one.
int LastLevelOfTheFirstStage() {
  TempFolder saves;
  StageRun probe(saves.path(), GameMode::Story, 1000);
  return probe.levels()->currentLevel;
}

class StageEnd : public ::testing::Test {
 protected:
  TempFolder saves_;
};

TEST_F(StageEnd, TheBonusIsTheBaseAShareForHealthAndTenAndAQuarterForNoPanic) {
  struct Case {
    GameMode mode;
    int base;
    float health, most;
    bool panicUsed, panicDisabled;
    int total;
    bool supernova;
  };
  const std::vector<Case> cases = {
      {GameMode::Story, 25, 500, 1000, false, false, 55, true},     // 25 + 13 + (7 + 10)
      {GameMode::Story, 25, 1000, 1000, true, false, 50, true},     // the blast was used: 0, still shown
      {GameMode::Tap, 25, 1000, 1000, false, false, 50, false},     // no blast in the tap game
      {GameMode::Survival, 25, 1, 1000, false, false, 43, true},    // 25 + 1 + 17
      {GameMode::Story, 25, 1000, 1000, false, true, 50, false},    // a level without the blast
      {GameMode::Infinite, 25, 1000, 1000, false, true, 67, true},  // only a story level can switch it off
  };
  StageRun run(saves_.path());
  GameManager& stage = *run.stage();
  for (const Case& c : cases) {
    DataBetweenScenes::Mode = c.mode;
    run.levels()->currentGeneralLevelInfo.bonus = c.base;
    run.levels()->currentGeneralLevelInfo.maxHealth = c.most;
    run.levels()->currentLevelSetup.disablePanicButton = c.panicDisabled;
    stage.currentHealth = c.health;
    stage.panicButtonUsed = c.panicUsed;
    EXPECT_EQ(stage.CalculateLevelBonus(), c.total) << c.health << " " << c.panicUsed;
    EXPECT_EQ(stage.shown.bonus, "+" + std::to_string(c.total));
    EXPECT_EQ(stage.shown.supernovaContainer, c.supernova) << c.total;
  }
}

TEST_F(StageEnd, SurvivalAndInfiniteProgressFollowTheirRules) {
  struct Case {
    GameMode mode;
    Progress saved, next;
  };
  const std::vector<Case> cases = {
      {GameMode::Survival, {7, 0}, {8, 2}},  // 7 + 2 = 9
      {GameMode::Survival, {8, 2}, {9, 0}},  // 10
      {GameMode::Survival, {0, 0}, {1, 1}}, {GameMode::Infinite, {4, 1}, {5, 2}},
      {GameMode::Infinite, {4, 2}, {5, 0}},  // past the last of three stages
      {GameMode::Infinite, {5, 1}, {6, 1}},
  };
  for (const Case& c : cases) {
    TempFolder saves;
    StageRun run(saves.path(), c.mode);
    if (c.mode == GameMode::Survival) run.data().UpdateSurvivalData(c.saved);
    if (c.mode == GameMode::Infinite) run.data().UpdateInfiniteData(c.saved);
    run.data().SavePlayerData();
    run.Run(0.1f);
    if (c.mode == GameMode::Survival)
      run.stage()->SetSurvivalState();
    else
      run.stage()->SetInfiniteState();
    run.data().SavePlayerData();
    run.Run(0.1f);
    const Progress now = c.mode == GameMode::Survival ? run.data().GetSurvivalData() : run.data().GetInfiniteData();
    EXPECT_EQ(now, c.next) << c.saved.level << "/" << c.saved.stage;
  }
}

TEST_F(StageEnd, StoryProgressMovesOnlyOnTheFurthestLevelAndTheLastOneOpensTheNextStage) {
  struct Case {
    int level;
    Progress saved, after;
    bool endStage;
  };
  const int last = LastLevelOfTheFirstStage();
  const std::vector<Case> cases = {
      {0, {0, 0}, {1, 0}, false},       // the furthest level: one on
      {0, {2, 0}, {2, 0}, false},       // a replay keeps the progress
      {last, {last, 0}, {0, 1}, true},  // the stage's last level: the next stage
      {last, {0, 1}, {0, 1}, true},     // replaying it still closes the stage on leaving
  };
  for (const Case& c : cases) {
    TempFolder saves;
    StageRun run(saves.path(), GameMode::Story, c.level);
    run.data().UpdateStoryLevel(c.saved);
    run.data().SavePlayerData();
    run.Begin();
    const int coins = run.data().GetMoneyQuantity();
    run.stage()->FinishLevel(false);
    run.Run(1.5f);
    EXPECT_EQ(run.data().GetStoryLevel(), c.after) << c.level << " " << c.saved.level;
    EXPECT_EQ(run.stage()->playEndStage, c.endStage);
    EXPECT_GT(run.data().GetMoneyQuantity(), coins) << "the bonus is paid";
    EXPECT_EQ(run.Shown("StageUI/EndButtons/Row/Next"), !c.endStage);
    EXPECT_TRUE(run.Shown("StageUI/EndButtons/Row/Menu"));
    EXPECT_TRUE(run.Shown("StageUI/Bonus"));
    EXPECT_TRUE(run.Shown("StageUI/WinEffect"));
  }
}

TEST_F(StageEnd, ProgressAndCoinsSurviveARestart) {
  int coins = 0;
  {
    StageRun run(saves_.path());
    run.Begin();
    run.stage()->FinishLevel(false);
    run.Run(1.5f);
    coins = run.data().GetMoneyQuantity();
    EXPECT_GT(coins, 0);
  }
  StageRun again(saves_.path());
  EXPECT_EQ(again.data().GetStoryLevel(), (Progress{1, 0}));
  EXPECT_EQ(again.data().GetMoneyQuantity(), coins);
}

TEST_F(StageEnd, RetryAfterALossStartsTheAttemptAfreshAndNextGoesOnInPlace) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  stage.ReduceHealth(2000);
  run.Run(1.5f);
  ASSERT_TRUE(run.Tap("StageUI/EndButtons/Row/Retry")) << run.player().error();
  EXPECT_FALSE(run.Shown("StageUI/EndButtons"));
  EXPECT_FALSE(run.Shown("StageUI/Game"));
  EXPECT_FALSE(run.Shown("StageUI/LoseEffect"));
  EXPECT_FALSE(stage.won);
  EXPECT_EQ(run.levels()->currentLevel, 0);
  run.Begin();
  EXPECT_FLOAT_EQ(stage.currentHealth, 1000);
  EXPECT_EQ(stage.currentLevelKillCount, 0);
  EXPECT_FALSE(stage.doneLowHealthAd);

  stage.FinishLevel(false);
  run.Run(1.5f);
  ASSERT_TRUE(run.Tap("StageUI/EndButtons/Row/Next")) << run.player().error();
  EXPECT_EQ(run.levels()->currentLevel, 1);
  EXPECT_FALSE(run.Shown("StageUI/Bonus"));
  run.Begin();
  EXPECT_EQ(stage.currentLevelSize, run.levels()->GetLevelInfo());
}

TEST_F(StageEnd, RetryFromThePauseMenuResumesTime) {
  StageRun run(saves_.path());
  run.Begin();
  ASSERT_TRUE(run.Tap("StageUI/Game/Pause"));
  ASSERT_TRUE(run.Tap("StageUI/EndButtons/Row/Retry")) << run.player().error();
  EXPECT_EQ(run.world().clock().timeScale(), 1);
  EXPECT_FALSE(run.stage()->IsGameRunning());
}

TEST_F(StageEnd, LeavingAfterTheStagesLastLevelPlaysTheEndOfTheStage) {
  StageRun run(saves_.path(), GameMode::Story, LastLevelOfTheFirstStage());
  // A player without story progress who has not been through the tutorial would meet it in the level menu.
  DataBetweenScenes::PlayedTutorial = true;
  run.Begin();
  run.stage()->FinishLevel(false);
  run.Run(1.5f);
  LogCapture log;
  ASSERT_TRUE(run.Tap("StageUI/EndButtons/Row/Menu")) << run.player().error();
  EXPECT_TRUE(run.stage()->endStageRunning());
  EXPECT_FALSE(run.Shown("StageUI/Bonus"));
  EXPECT_FALSE(run.Shown("StageUI/EndStage"));
  EXPECT_TRUE(run.Shown("PowerUpPanel"));
  run.Run(4.6f);  // 1.5 + 2.5 seconds, then the fade to black
  EXPECT_TRUE(run.Shown("StageUI/EndStage"));
  EXPECT_FALSE(run.Shown("PowerUpPanel")) << "the knobs' column goes while the stage's picture shows";
  EXPECT_FLOAT_EQ(run.display()->displayTransitionDuration, 0.25f);
  EXPECT_EQ(log.text().find("LevelMenu"), std::string::npos);
  run.Run(5.3f);
  // The level menu is asked for and comes.
  EXPECT_NE(run.world().FindScene("LevelMenu"), nullptr) << log.text();
}

}  // namespace
}  // namespace crankels
