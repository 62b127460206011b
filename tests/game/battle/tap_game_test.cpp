/*
 * Plays the tap stage frame by frame on a scratch save folder and checks what taps, power-ups,
 * wins, losses and retries do to it. A run sets the reached story, then gives the tests the stage
 * manager, its canvas helper, the visitors and the effect pool. Some tests press buttons by their
 * scene path, others call the manager directly and so skip the start panel. Time passes by the
 * frames a test runs, so each check belongs to the moment its earlier Run calls add up to.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/ui/graphic.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/tap/in_game_tap_canvas_helper.h"
#include "game/battle/tap/tap_game_manager.h"
#include "host/app/game_app.h"
#include "stage_fixture.h"

namespace crankels {
namespace {

using testing::TempFolder;

// The shipped first tap scene as the game builds it, with the player's saves in a scratch folder and the story
// reached as given.
class TapRun : public testing::StageRun {
 public:
  // The callback captures the story by value, so it stays valid however long the base keeps it.
  TapRun(const std::filesystem::path& saves, GameMode mode, int level = 0, PlayerData::InfiniteData story = {0, 0})
      : StageRun(saves, AllTypes(), mode, level, "TapStage1", [story](StageRun& run) {
          run.Run(0.1f);
          run.data().UpdateStoryLevel(story);
          run.data().SavePlayerData();
          run.Run(0.1f);
        }) {}

  TapGameManager& stage() const { return *TapGameManager::Instance(); }
  InGameTapCanvasHelper& display() const { return *stage().tapCanvas; }
  std::string error() { return player().error(); }
  // The visitors on the lanes, once some have come.
  std::vector<Enemy*> Enemies() {
    // The list is built anew on each call. It stays empty until an object named Enemies exists,
    // and children already marked for destruction are left out, so a beaten visitor does not count
    // while it waits for removal.
    std::vector<Enemy*> found;
    if (SceneObject* holder = world().Find("Enemies"))
      for (const auto& child : holder->children())
        if (Enemy* enemy = child->GetComponent<Enemy>(); enemy && !child->markedForDestroy()) found.push_back(enemy);
    return found;
  }
  // Gives up after 40 * 32 = 1280 frames and returns whatever is there, so callers must check the
  // size before indexing.
  std::vector<Enemy*> WaitForEnemies(std::size_t count) {
    for (int i = 0; i < 40 * 32 && Enemies().size() < count; ++i) world().Frame(frame);
    return Enemies();
  }
  int ActiveEffects() {
    int active = 0;
    if (SceneObject* pool = world().Find("Pools/Effects"))
      for (const auto& child : pool->children()) active += child->activeSelf() ? 1 : 0;
    return active;
  }

 private:
  // Static because it runs while the base class is being constructed, when no member function may
  // yet be called on this object.
  static ComponentTypes AllTypes() {
    ComponentTypes all;
    RegisterAllComponents(all);
    return all;
  }
};

TEST(TapGame, TheStartPanelStartsTheLevelAndAnotherModePlaysAsTap) {
  TempFolder saves;
  TapRun run(saves.path(), GameMode::Story);
  // The run was asked for Story, so Tap here shows that the mode is replaced on the way into the
  // scene.
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Tap);
  EXPECT_TRUE(run.Shown("StageUI/Start"));
  EXPECT_FALSE(run.stage().IsGameRunning());
  ASSERT_TRUE(run.Tap("StageUI/Start/Board/Ready"));
  run.Run(0.2f);
  EXPECT_TRUE(run.stage().IsGameRunning());
  EXPECT_FALSE(run.Shown("StageUI/Start"));
  EXPECT_TRUE(run.Shown("StageUI/Game/Powers/Double"));
  const InGameLevelManager& levels = *InGameLevelManager::Instance();
  EXPECT_FLOAT_EQ(run.stage().currentHealth, levels.currentGeneralLevelInfo.initialHealth);
  EXPECT_EQ(run.stage().currentLevelSize, levels.currentLevelSetup.EnemyCount());
}

TEST(TapGame, TapsDealOneTwoWithDoubleDamageAndOneAroundWithAreaDamage) {
  TempFolder saves;
  TapRun run(saves.path(), GameMode::Tap);
  run.stage().StartGame();
  std::vector<Enemy*> enemies = run.WaitForEnemies(2);
  ASSERT_GE(enemies.size(), 2u);
  Enemy& tapped = *enemies[0];
  Enemy& near = *enemies[1];
  // Both stand in one spot, within the area's reach of each other.
  near.movement = tapped.movement;
  near.object().SetWorldPosition(tapped.object().WorldPosition());
  // The later checks are relative to these values, so they hold for whichever types of visitor
  // come first.
  const float first = tapped.health;
  const float other = near.health;
  const int effectsBefore = run.ActiveEffects();

  tapped.OnClicked();
  EXPECT_FLOAT_EQ(tapped.health, first - 1);
  EXPECT_FLOAT_EQ(near.health, other);
  EXPECT_EQ(run.ActiveEffects(), effectsBefore + 1) << "the first tap of a level shows its effect";
  tapped.OnClicked();
  EXPECT_FLOAT_EQ(tapped.health, first - 2) << "a tap within the effect's cooldown still hurts";
  EXPECT_EQ(run.ActiveEffects(), effectsBefore + 1) << "but shows no second effect";

  // Puts back the two points lost above, so that the next loss is the work of one doubled tap. The
  // neighbour has lost nothing yet.
  tapped.health = first;
  run.stage().ActivateDoubleDamage();
  run.stage().ActivateAOEDamage();
  run.Run(0.2f);
  // With both powers on, the tapped visitor loses two and its neighbour one: doubling does not
  // carry over to the area's hit.
  tapped.OnClicked();
  EXPECT_FLOAT_EQ(tapped.health, first - 2);
  EXPECT_FLOAT_EQ(near.health, other - 1);

  // Outside a running level a tap does nothing.
  run.stage().PauseGame();
  run.stage().gameState = GameManager::GameState::Finished;
  tapped.OnClicked();
  EXPECT_FLOAT_EQ(tapped.health, first - 2);
}

TEST(TapGame, APowerUpWorksForItsDurationThenCoolsDownAndARetryResetsIt) {
  TempFolder saves;
  TapRun run(saves.path(), GameMode::Tap);
  TapGameManager& stage = run.stage();
  stage.StartGame();
  run.Run(0.2f);
  Button& button = *run.display().doubleDamage;
  Image& fill = *run.display().doubleDamageCooldown;

  ASSERT_TRUE(run.Tap("StageUI/Game/Powers/Double")) << run.error();
  EXPECT_TRUE(stage.doubleDamageActive);
  EXPECT_FALSE(button.interactable);
  EXPECT_TRUE(run.Shown("StageUI/Game/Powers/DoubleGlow"));
  // Stops half a second before the end, so the second press lands while the power works. The one
  // second run after it then ends half a second past the end. Had the press restarted a duration
  // longer than a second, the power would still be on.
  run.Run(stage.doubleDamageDuration - 0.5f);
  stage.ActivateDoubleDamage();  // pressed again while it works: nothing
  EXPECT_TRUE(stage.doubleDamageActive);
  run.Run(1);
  EXPECT_FALSE(stage.doubleDamageActive);
  EXPECT_FALSE(run.Shown("StageUI/Game/Powers/DoubleGlow"));
  EXPECT_FALSE(button.interactable);
  // About half a second of the cooldown has gone already, so this lands a little past its middle;
  // the wide band from 0.3 to 0.7 allows for that.
  run.Run(stage.doubleDamageCooldown / 2);
  EXPECT_GT(fill.fillAmount, 0.3f);
  EXPECT_LT(fill.fillAmount, 0.7f);
  // The paused stage holds the cooldown.
  stage.PauseGame();
  const float held = fill.fillAmount;
  run.Run(2);
  EXPECT_FLOAT_EQ(fill.fillAmount, held);
  stage.Continue();
  run.Run(stage.doubleDamageCooldown / 2 + 0.2f);
  EXPECT_TRUE(button.interactable);
  EXPECT_FLOAT_EQ(fill.fillAmount, 0);

  // A retry while both cool down puts both buttons back at once.
  stage.ActivateDoubleDamage();
  stage.ActivateAOEDamage();
  run.Run(stage.doubleDamageDuration + 1);
  stage.RetryLevel();
  EXPECT_TRUE(button.interactable);
  EXPECT_TRUE(run.display().aoeDamage->interactable);
  EXPECT_FALSE(stage.doubleDamageActive || stage.aoeDamageActive);
  // The active flags are off during a cooldown too, so these checks are what tells a dropped
  // routine from one still cooling down.
  EXPECT_FALSE(stage.doubleDamageRunning() || stage.aoeDamageRunning());
  EXPECT_FLOAT_EQ(fill.fillAmount, 0);
  EXPECT_TRUE(run.Shown("StageUI/Start"));
  run.Run(stage.doubleDamageCooldown);
  EXPECT_TRUE(button.interactable) << "the forgotten routine does not come back";
}

TEST(TapGame, BeatingEveryVisitorWinsAndMovesTheStoryOnOnlyFromTheFurthestLevel) {
  // A win at level 0 moves a player who stands at level 0 on to 1, while one who has reached level
  // 2 stays at 2.
  for (const bool furthest : {true, false}) {
    TempFolder saves;
    TapRun run(saves.path(), GameMode::Tap, 0,
               furthest ? PlayerData::InfiniteData{0, 0} : PlayerData::InfiniteData{2, 0});
    TapGameManager& stage = run.stage();
    stage.StartGame();
    // Visitors arrive over time, so health is zeroed again before each frame. The cap of 90 * 32 =
    // 2880 frames keeps a level that never ends from hanging the test.
    for (int i = 0; i < 90 * 32 && stage.IsGameRunning(); ++i) {
      for (Enemy* enemy : run.Enemies()) enemy->health = 0;
      run.world().Frame(TapRun::frame);
    }
    run.Run(1.5f);
    EXPECT_TRUE(stage.won);
    EXPECT_TRUE(run.Shown("StageUI/EndButtons/Row/Next"));
    const PlayerData::InfiniteData story = run.data().GetStoryLevel();
    EXPECT_EQ(story.level, furthest ? 1 : 2);
    EXPECT_EQ(story.stage, 0);
  }
}

TEST(TapGame, TheHouseFallingLosesAndRetryPlaysTheLevelAgain) {
  TempFolder saves;
  TapRun run(saves.path(), GameMode::Tap);
  TapGameManager& stage = run.stage();
  stage.StartGame();
  // A visitor must be on the lanes before the house falls, or the empty list after the retry would
  // prove nothing.
  run.WaitForEnemies(1);
  stage.ReduceHealth(5000);
  run.Run(1.5f);
  EXPECT_FALSE(stage.won);
  EXPECT_FALSE(stage.IsGameRunning());
  EXPECT_TRUE(run.Shown("StageUI/EndButtons/Row/Retry"));
  EXPECT_FALSE(run.Shown("StageUI/EndButtons/Row/Next"));
  ASSERT_TRUE(run.Tap("StageUI/EndButtons/Row/Retry"));
  run.Run(0.2f);
  EXPECT_TRUE(run.Shown("StageUI/Start"));
  EXPECT_TRUE(run.Enemies().empty());
  ASSERT_TRUE(run.Tap("StageUI/Start/Board/Ready"));
  EXPECT_FLOAT_EQ(stage.currentHealth, InGameLevelManager::Instance()->currentGeneralLevelInfo.initialHealth);
}

TEST(TapGame, TapInfiniteWinsMoveTheStageOnEveryFifthLevel) {
  struct Case {
    int saved, stage, level, nextStage;
  };
  // The level rises by one each time. Going from 4 to 5 also moves the stage, 0 to 1 and 2 round
  // to 0, while going from 5 to 6 leaves stage 1 alone.
  for (const Case& c : {Case{4, 2, 5, 0}, Case{4, 0, 5, 1}, Case{5, 1, 6, 1}}) {
    TempFolder saves;
    TapRun run(saves.path(), GameMode::TapInfinite);
    run.data().UpdateTapInfiniteData({c.saved, c.stage});
    run.data().SavePlayerData();
    run.Run(0.1f);
    // Applies the bookkeeping of a win directly, without playing a level.
    run.stage().SetInfiniteState();
    run.data().SavePlayerData();
    run.Run(0.1f);
    EXPECT_EQ(run.data().GetTapInfiniteData().level, c.level) << c.saved;
    EXPECT_EQ(run.data().GetTapInfiniteData().stage, c.nextStage) << c.saved << " at stage " << c.stage;
  }
}

}  // namespace
}  // namespace crankels
