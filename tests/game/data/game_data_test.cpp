/*
 * Checks the game's data records and the checker that reports bad ones. The fixture writes a small
 * sound content folder, and a test may overwrite one file before the checker reads the folder
 * through a new library and returns its faults as text. The same checker also runs over the
 * shipped content, found through an environment variable. The remaining tests need no files: they
 * fill records in memory and compare what the lookup, linking, override and indexing methods make
 * of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/data/character_class_data.h"
#include "game/data/game_data_check.h"
#include "game/data/game_info_data_container.h"
#include "game/data/general_level_info.h"
#include "game/data/level_sequence.h"
#include "game/data/serializable_2d_int_array.h"

namespace crankels {
namespace {

// A content folder of its own for each test, with sound tables that a test may then spoil.
class GameDataTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not share one. It is emptied first
  // because a test may call this again to get the sound files back.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    Write("data/game_info.jsonc", R"({
      "crankelsDict": { "Laser": { "name": "Laser" }, "FlameThrower": { "name": "Flame", "cost": 5 } },
      "enemiesDict": { "Goo": { "name": "Goo" }, "Mole": { "name": "Mole" } },
      "powerUpsDict": {} })");
    const std::string limits =
        R"({ "lowerLimit": ["INTENSITY_1"], "middleLimit": ["INTENSITY_2"], "upperLimit": ["INTENSITY_3"],
             "veteranLimit": ["INTENSITY_4"] })";
    Write("data/app_info.jsonc", R"({ "survivalLimits": )" + limits + R"(, "infiniteLimits": )" + limits +
                                     R"(, "tapInfiniteLimits": )" + limits + R"(, "stageAmount": 1 })");
    Write("data/character_classes.jsonc",
          R"({ "charClassDict": { "Basic": { "relatedEnemies": ["Goo", "Mole"], "maxAtSameTime": 2,
               "minTimeToWaitOnSpawn": 1, "proximityDistance": 4 } } })");
    Write("data/spawn/house.jsonc",
          R"({ "roomQuantity": 2, "targetRoomsPerSpawn": [0, 1], "correlation": { "Goo": [0, 1], "Mole": [1] } })");
    Write("data/stages/one.jsonc", R"({ "sequence": ["levels/one"] })");
    Write("data/levels/one.jsonc", Level(R"(["Goo", "Mole"])"));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Both arguments are raw JSON, pasted in unchecked, so a case can put in bad values. The level
  // has one wave, hence the second enemy of the list is reported under enemyWaves.0.enemies.1.
  static std::string Level(const std::string& enemies, const std::string& numbers = "{}") {
    return R"({ "spawnCorrelation": "spawn/house", "generalInfo": )" + numbers +
           R"(, "setupInfo": { "crankels": ["FlameThrower"], "enemyWaves": [
                 { "initialDelay": 1, "minTimeBetweenSpawns": 1, "maxTimeBetweenSpawns": 2, "enemies": )" +
           enemies + " } ] } }";
  }
  // Replaces a file that is already there. The stream is a temporary that closes at the end of its
  // statement, so the text is written out before a check reads it.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  // A new library for each check keeps content loaded before a file was overwritten from being
  // reused.
  std::vector<std::string> Check() {
    ContentLibrary library(root_, types_);
    std::vector<std::string> faults;
    CheckGameData(library, faults);
    return faults;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
};

TEST_F(GameDataTest, ShippedAndSoundDataPass) {
  EXPECT_EQ(Check(), std::vector<std::string>{});
  const char* shipped = std::getenv("CRANKELS_CONTENT");
  // Without the variable the test fails instead of passing on the small folder alone.
  ASSERT_NE(shipped, nullptr);
  ContentLibrary library(shipped, types_);
  std::vector<std::string> faults;
  CheckGameData(library, faults);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(GameDataTest, EachBadRecordIsOneFaultNamingFileAndField) {
  struct Case {
    std::string file, text, fault;
  };
  // Each text replaces one whole file of the sound set, and the other files stay as they were. The
  // fault is a fragment to search for, so a case may raise further faults and still pass. Bee, Rat
  // and Snail fail in different ways: absent from the tables, without a lane in the spawn table,
  // and not a known name at all.
  const Case cases[] = {
      {"data/levels/one.jsonc", Level(R"(["Goo", "Bee"])"),
       "data/levels/one: setupInfo.enemyWaves.0.enemies.1: the enemy type Bee is missing from the game tables"},
      {"data/levels/one.jsonc", Level(R"(["Goo", "Rat"])"), "enemyWaves.0.enemies.1: Rat has no spawn point"},
      {"data/levels/one.jsonc", Level(R"(["Goo", "Snail"])"),
       "data/levels/one: setupInfo.enemyWaves.0.enemies.1: unknown value 'Snail'"},
      {"data/levels/one.jsonc", Level(R"([])", R"({ "maxHealth": 100, "initialHealth": 200 })"),
       "data/levels/one: generalInfo.initialHealth: must be above 0 and at most maxHealth"},
      {"data/levels/one.jsonc", Level(R"([])", R"({ "initialCurrency": 31 })"), "generalInfo.initialCurrency"},
      {"data/levels/one.jsonc", Level(R"([])", R"({ "initialCrankelAmount": 0 })"), "generalInfo.initialCrankelAmount"},
      {"data/levels/one.jsonc", R"({ "spawnCorrelation": "spawn/nowhere" })",
       "data/levels/one: spawnCorrelation: no data asset 'spawn/nowhere'"},
      {"data/levels/one.jsonc", R"({ "setupInfo": { "crankels": ["Laser"] } })",
       "setupInfo.crankels.0: the base Crankel is never offered"},
      {"data/stages/one.jsonc", R"({ "sequence": ["stages/one"] })", "'stages/one' names itself through stages/one"},
      {"data/app_info.jsonc", R"({ "stageAmount": 1 })",
       "data/app_info: survivalLimits.lowerLimit: an empty difficulty list"},
      {"data/game_info.jsonc", R"({ "crankelsDict": { "Lazer": {} } })",
       "data/game_info: crankelsDict.Lazer: unknown value"},
      {"data/game_info.jsonc", R"({ "enemiesDict": { "Goo": {} } })", "the base Crankel Laser is missing"},
      {"data/character_classes.jsonc", R"({ "charClassDict": { "Heavy": { "proximityDistance": 1 } } })",
       "data/character_classes: charClassDict.Heavy.maxAtSameTime: a class must allow at least one enemy"},
      {"data/spawn/house.jsonc", R"({ "roomQuantity": 2, "targetRoomsPerSpawn": [0, 2], "correlation": {} })",
       "data/spawn/house: targetRoomsPerSpawn.1: lane 2 is not one of the table's 2"},
  };
  for (const auto& c : cases) {
    // Restores every file, so that the fault of the case before cannot satisfy this one.
    SetUp();
    Write(c.file, c.text);
    const auto faults = Check();
    bool found = false;
    for (const auto& fault : faults) found = found || fault.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.text << "\nwanted: " << c.fault << "\ngot " << faults.size() << " faults"
                       << (faults.empty() ? "" : ", first: " + faults.front());
  }
}

TEST(GeneralLevelInfo, TakesTheLowestTableEntryThatReachesTheIntensity) {
  GeneralLevelInfo::GenerateData data;
  data.currency = 7;
  // The float is cut down, not rounded: 30.9 gives 30.
  data.bonusLimits = {{Intensity::INTENSITY_3, 30.9f}, {Intensity::INTENSITY_8, 50}};
  data.healthLimits = {{Intensity::INTENSITY_3, 30.9f}};
  // The numbers count from 0, so 2 is INTENSITY_3 and still takes its entry, while 3 is
  // INTENSITY_4 and goes up to the entry of INTENSITY_8.
  const std::pair<int, int> bonusByIntensity[] = {{0, 30}, {2, 30}, {3, 50}, {7, 50}};
  for (auto [intensity, bonus] : bonusByIntensity) {
    GeneralLevelInfo info;
    info.SetUp(static_cast<Intensity>(intensity), data);
    EXPECT_EQ(info.bonus, bonus) << intensity;
    EXPECT_EQ(info.initialCurrency, 7);
  }
  // No entry reaches INTENSITY_9, so SetUp leaves the fields as they were: the bonus set here, and
  // the default maximum health of 1000.
  GeneralLevelInfo above;
  above.bonus = 99;
  above.SetUp(Intensity::INTENSITY_9, data);
  EXPECT_EQ(above.bonus, 99);
  EXPECT_EQ(above.maxHealth, 1000);

  GeneralLevelInfo low;
  // One health entry sets both the maximum and the starting health.
  low.SetUp(Intensity::INTENSITY_1, data);
  EXPECT_EQ(low.maxHealth, 30);
  EXPECT_EQ(low.initialHealth, 30);
}

TEST(CharacterClassData, RelinkingDerivesEachTypesClassesAndResetsWeights) {
  CharacterClassData classes;
  classes.charClassDict[CharacterClass::Basic].relatedEnemies = {EnemyTypeID::Goo, EnemyTypeID::Rat};
  classes.charClassDict[CharacterClass::Modifier].relatedEnemies = {EnemyTypeID::Rat};
  // Stale entries on purpose. Relinking must replace Goo's weight and class, drop Clock because no
  // class lists it, and add Rat, which has no entry yet. That leaves two entries.
  classes.enemyClassDict[EnemyTypeID::Goo] = {5, {CharacterClass::Heavy}};
  classes.enemyClassDict[EnemyTypeID::Clock] = {2, {CharacterClass::Heavy}};
  classes.LinkEnemiesToClass();
  ASSERT_EQ(classes.enemyClassDict.size(), 2u);
  EXPECT_EQ(classes.enemyClassDict[EnemyTypeID::Goo].spawnChancesMultiplier, 1);
  EXPECT_EQ(classes.enemyClassDict[EnemyTypeID::Goo].relatedClasses, std::vector{CharacterClass::Basic});
  // Rat is in two classes and gets both, Basic before Modifier.
  EXPECT_EQ(classes.enemyClassDict[EnemyTypeID::Rat].relatedClasses,
            (std::vector{CharacterClass::Basic, CharacterClass::Modifier}));
}

TEST(LevelRecords, StatsOverrideOnlyWhenFlaggedAndGridsIndexByColumnFirst) {
  float speed = 6;
  LevelModifier::BasicStat<float> stat(2);
  stat.ApplyTo(speed);
  EXPECT_EQ(speed, 6);
  stat.overrideValue = true;
  stat.ApplyTo(speed);
  EXPECT_EQ(speed, 2);

  Serializable2DIntArray grid(3, 2);
  grid(2, 1) = 7;
  // The last cell of a 3 by 2 grid is index 5 of the flat array. Column 3 is one past the end.
  EXPECT_EQ(grid.arrayData[5], 7);
  EXPECT_TRUE(grid.Holds(2, 1));
  EXPECT_FALSE(grid.Holds(3, 0));

  LevelSetupInfo info;
  info.enemyWaves = {{0, 0, 0, {EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Bee}},
                     {0, 0, 0, {EnemyTypeID::Mole, EnemyTypeID::Goo}}};
  // Repeated types count each time: three in the first wave and two in the second.
  EXPECT_EQ(info.EnemyCount(), 5);
  info.FillCrankels();
  EXPECT_EQ(info.crankels.size(), 8u);
  // Laser does not lead the filled list, in line with the rule above that a level never offers the
  // base Crankel.
  EXPECT_EQ(info.crankels.front(), CrankelTypeID::FlameThrower);
}

}  // namespace
}  // namespace crankels
