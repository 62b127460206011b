/*
 * Checks how the intensity of an endless level is chosen and how a story level is picked from its
 * sequence, counted and followed by the next. The first part calls ChooseIntensity directly on
 * tagged lists. The second builds a stage, a house of three rooms and a three-level sequence, with
 * the level number and mode passed through the static DataBetweenScenes, which has to be set
 * before the manager is made and reset around each test.
 */
#include <gtest/gtest.h>

#include "battle_fakes.h"
#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"

namespace crankels {
namespace {

// Each difficulty list holds one intensity of its own (values 21 to 24), so that a drawn intensity tells which
// list it came from.
GeneralAppInfo TaggedLists() {
  GeneralAppInfo app;
  // The same tags go into all three sets, so a result tells the list but not the mode it was taken
  // for. The enumerators' names run one ahead of their values: INTENSITY_22 casts to 21.
  for (auto* limits : {&app.survivalLimits, &app.infiniteLimits, &app.tapInfiniteLimits}) {
    limits->lowerLimit = {Intensity::INTENSITY_22};
    limits->middleLimit = {Intensity::INTENSITY_23};
    limits->upperLimit = {Intensity::INTENSITY_24};
    limits->veteranLimit = {Intensity::INTENSITY_25};
  }
  return app;
}

TEST(LevelChoice, EndlessIntensityFollowsTheSavedLevel) {
  const GeneralAppInfo app = TaggedLists();
  // The seed doesn't matter to the results, as each list has a single entry to draw.
  Random random(3);
  struct Case {
    GameMode mode;
    int saved;
    int intensity;
  };
  // Early endless levels follow the number itself: Infinite adds 5, so 14 gives 19, and
  // TapInfinite takes 3 as 3. From 15 the Infinite samples come from the lists, and a higher level
  // need not mean a harder list: 19 draws 23 but 98 draws 22. Survival only climbs, with 5 and 15
  // already in the next list.
  const Case cases[] = {
      {GameMode::Infinite, 0, 5},       {GameMode::Infinite, 14, 19},    {GameMode::Infinite, 15, 21},
      {GameMode::Infinite, 98, 22},     {GameMode::Infinite, 99, 24},    {GameMode::Infinite, 19, 23},
      {GameMode::TapInfinite, 3, 3},    {GameMode::TapInfinite, 19, 23}, {GameMode::TapInfinite, 104, 24},
      {GameMode::TapInfinite, 100, 23}, {GameMode::Survival, 4, 21},     {GameMode::Survival, 5, 22},
      {GameMode::Survival, 14, 23},     {GameMode::Survival, 15, 24},
  };

  for (const auto& c : cases) {
    auto intensity = InGameLevelManager::ChooseIntensity(c.mode, c.saved, app, random);
    ASSERT_TRUE(intensity.has_value());
    EXPECT_EQ(static_cast<int>(*intensity), c.intensity) << static_cast<int>(c.mode) << " level " << c.saved;
  }
  // Story levels bring their own waves, so no intensity is chosen; an empty list instead falls
  // back to the lowest.
  EXPECT_FALSE(InGameLevelManager::ChooseIntensity(GameMode::Story, 3, app, random).has_value());
  EXPECT_EQ(InGameLevelManager::ChooseIntensity(GameMode::Survival, 3, GeneralAppInfo{}, random),
            Intensity::INTENSITY_1);
}

std::shared_ptr<LevelSetup> Level(GameMode mode, std::vector<EnemyWave> waves, int crankels = 4) {
  auto level = std::make_shared<LevelSetup>();
  level->gameMode = mode;
  level->generalInfo.initialCrankelAmount = crankels;
  level->setupInfo.enemyWaves = std::move(waves);
  return level;
}

// The static data would carry over from one test to the next, hence the reset on both sides.
class StoryLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBetweenScenes::Reset();
    DataBetweenScenes::Mode = GameMode::Story;
  }
  void TearDown() override { DataBetweenScenes::Reset(); }

  InGameLevelManager& Make(int levelNumber) {
    // Set before the manager exists, since it reads the number as it comes into play, when the
    // construction scope closes on return. The world owns the manager, so the reference stays good
    // after that.
    DataBetweenScenes::LevelNumber = levelNumber;
    auto sequence = std::make_shared<LevelSequence>();
    sequence->sequence.push_back(
        {"one", Level(GameMode::Story, {{0, 1, 1, {EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Bee}},
                                        {0, 1, 1, {EnemyTypeID::Mole, EnemyTypeID::Goo}}})});
    sequence->sequence.push_back({"two", Level(GameMode::Tap, {})});
    // Two crankels instead of the default four mark this level as the one loaded.
    sequence->sequence.push_back({"three", Level(GameMode::Story, {}, 2)});
    World::Construction construction(world_);
    auto& stage = world_.CreateObject("Stage").AddComponent<testing::FakeStage>();
    SceneObject& house = world_.CreateObject("House");
    stage.house = &house.AddComponent<House>();
    for (int i = 0; i < 3; ++i) world_.CreateObject("Room", &house).AddComponent<Room>();
    auto& level = world_.CreateObject("Levels").AddComponent<InGameLevelManager>();
    level.stageSetup.asset = sequence;
    return level;
  }

  World world_;
};

TEST_F(StoryLevels, CountsEnemiesPerTypeWithACounterPerRoom) {
  InGameLevelManager& level = Make(0);
  // Both waves together, 3 + 2; Goo appears twice in the first and once in the second.
  EXPECT_EQ(level.GetLevelInfo(), 5);
  EXPECT_EQ(level.levelInfoDict.at(EnemyTypeID::Goo).totalQuantity, 3);
  EXPECT_EQ(level.levelInfoDict.at(EnemyTypeID::Bee).infoPerTargetRoom.size(), 3u);
  EXPECT_FALSE(level.LevelAmountReached());
  EXPECT_EQ(level.GetNextLevelMode(), GameMode::Tap);

  level.ReadyForNextLevel();
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 1);
  // The second level has no waves. Loading it replaces the counts of the first instead of adding
  // to them.
  EXPECT_EQ(level.GetLevelInfo(), 0);
  EXPECT_TRUE(level.levelInfoDict.empty());
}

TEST_F(StoryLevels, ALevelPastTheEndPlaysTheLastWhichEndsTheStage) {
  InGameLevelManager& level = Make(7);
  // Number 7 is held to the last index of three levels, 2, while the stored number stays as it
  // was.
  EXPECT_EQ(level.currentLevel, 2);
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 7);
  EXPECT_EQ(level.currentGeneralLevelInfo.initialCrankelAmount, 2);
  EXPECT_TRUE(level.LevelAmountReached());
  EXPECT_EQ(level.GetNextLevelMode(), GameMode::Story);
  // The mode is read at each call, so changing it here is enough to change the answer for the same
  // manager.
  DataBetweenScenes::Mode = GameMode::Infinite;
  EXPECT_FALSE(level.LevelAmountReached());
  DataBetweenScenes::Mode = GameMode::Sudoku;
  EXPECT_TRUE(level.LevelAmountReached());
}

}  // namespace
}  // namespace crankels
