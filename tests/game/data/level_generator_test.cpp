/*
 * Checks how the generator turns an intensity into waves of enemies. The helpers build a small
 * spawn table, class data and wave presets, and join them into a generator with one entry for the
 * first intensity. Generating draws from a seeded random source, fills a list of waves, and leaves
 * the currency and the crowding of each lane in the generator, where the tests read them. Because
 * of that state, tests that compare levels work on copies. The last tests cover the data checks
 * and the shipped generators.
 */
#include "game/data/level_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/content/component_types.h"
#include "engine/content/library.h"

namespace crankels {
namespace {

// Two lanes; Goo may take either, Mole only lane 1, Bee none. Basic holds Goo and Mole, Medium holds Nose.
SpawnCorrelation Table() {
  SpawnCorrelation table;
  table.roomQuantity = 2;
  table.targetRoomsPerSpawn = {0, 1};
  // Nose has lane 0 alone, so every placement of the Medium class is counted in the same slot.
  table.correlation = {{EnemyTypeID::Goo, {0, 1}}, {EnemyTypeID::Mole, {1}}, {EnemyTypeID::Nose, {0}}};
  return table;
}

std::shared_ptr<CharacterClassData> Classes(std::map<EnemyTypeID, int> weights = {}) {
  auto classes = std::make_shared<CharacterClassData>();
  classes->charClassDict[CharacterClass::Basic] = {{EnemyTypeID::Goo, EnemyTypeID::Mole}, 2, 1, 4};
  classes->charClassDict[CharacterClass::Medium] = {{EnemyTypeID::Nose}, 1, 1, 4};
  classes->LinkEnemiesToClass();
  // The weights go in after linking, because linking sets each type's multiplier back to 1.
  for (const auto& [type, weight] : weights) classes->enemyClassDict[type].spawnChancesMultiplier = weight;
  return classes;
}

// The two parts of the size are its minimum and maximum, so equal parts give a wave of fixed size.
WavePreset Wave(glm::vec2 size, std::vector<EnemyClassSet> sets) {
  WavePreset preset;
  preset.delay = {1, 3};
  preset.timeBetweenSpawns = {1, 2};
  preset.waveSize = size;
  preset.classSets = std::move(sets);
  return preset;
}

// One intensity (the first) with one group of the given presets.
LevelGenerator Generator(std::vector<WavePreset> presets, std::shared_ptr<CharacterClassData> classes = Classes()) {
  // The default class data is built anew for each call, so a test that changes its table through
  // the shared pointer does not affect another generator.
  LevelGenerator generator;
  generator.characterClassData.asset = std::move(classes);
  generator.wavePresets = std::move(presets);
  generator.ReorderPresets();
  // The 12 is the group's currency, which a generation passes on to generalLevelInfoGenerator.
  WavePresetGroup group{12, {}};
  // Presets are named by their position in wavePresets, so the group holds each preset once, in
  // order.
  for (std::size_t i = 0; i < generator.wavePresets.size(); ++i) group.group.push_back(static_cast<Preset>(i));
  generator.levelComplexities = {{Intensity::INTENSITY_1, {group}}};
  return generator;
}

int Count(const std::vector<EnemyWave>& waves) {
  int count = 0;
  for (const auto& wave : waves) count += static_cast<int>(wave.enemies.size());
  return count;
}

TEST(LevelGenerator, SizesRoundHalvesToEvenAndEachShareDrawsItsCeiling) {
  // A half goes to the even neighbour, so 4.5 goes down and 5.5 goes up.
  EXPECT_EQ(RoundHalfEven(4.5f), 4);
  EXPECT_EQ(RoundHalfEven(5.5f), 6);
  EXPECT_EQ(RoundHalfEven(5.4f), 5);
  // Size 5: 30 percent is 1.5, hence two draws; 0 percent none; the wave's gaps are the preset's.
  LevelGenerator generator = Generator({Wave({5, 5}, {{CharacterClass::Basic, 30}, {CharacterClass::Medium, 0}})});
  std::vector<EnemyWave> waves;
  Random random(7);
  generator.Generate(waves, Intensity::INTENSITY_1, Table(), random);
  ASSERT_EQ(waves.size(), 1u);
  // The shares are not topped up to the wave's size: 30 percent of 5 yields two enemies, not five.
  EXPECT_EQ(waves[0].enemies.size(), 2u);
  EXPECT_EQ(waves[0].minTimeBetweenSpawns, 1);
  EXPECT_EQ(waves[0].maxTimeBetweenSpawns, 2);
  // The delay is drawn from the preset's range, so the bounds are all that can be expected of it.
  EXPECT_GE(waves[0].initialDelay, 1);
  EXPECT_LE(waves[0].initialDelay, 3);
  EXPECT_EQ(generator.generalLevelInfoGenerator.currency, 12);
}

TEST(LevelGenerator, TheSameSeedMakesTheSameLevel) {
  LevelGenerator generator = Generator({Wave({4, 9}, {{CharacterClass::Basic, 70}, {CharacterClass::Medium, 30}}),
                                        Wave({6, 12}, {{CharacterClass::Basic, 100}})});
  auto make = [&](std::uint64_t seed) {
    // Generating changes the generator, so each level starts from an untouched copy and the seed
    // is the one difference between them.
    LevelGenerator copy = generator;
    std::vector<EnemyWave> waves;
    Random random(seed);
    copy.Generate(waves, Intensity::INTENSITY_1, Table(), random);
    return waves;
  };
  auto same = [](const std::vector<EnemyWave>& a, const std::vector<EnemyWave>& b) {
    // Differing lengths end the comparison here, which keeps the indexing below within both lists.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].enemies != b[i].enemies || a[i].initialDelay != b[i].initialDelay) return false;
    return true;
  };
  EXPECT_TRUE(same(make(11), make(11)));
  bool anyDiffers = false;
  // Two seeds may happen to give equal levels, so it is enough that one of the eight seeds from 12
  // to 19 differs from 11.
  for (std::uint64_t seed = 12; seed < 20; ++seed) anyDiffers |= !same(make(11), make(seed));
  EXPECT_TRUE(anyDiffers);
}

TEST(LevelGenerator, WeightsSetHowOftenATypeIsDrawn) {
  LevelGenerator generator = Generator({}, Classes({{EnemyTypeID::Goo, 1}, {EnemyTypeID::Mole, 3}}));
  // Each type is repeated as often as its weight: one Goo and three Moles make a list of four,
  // from which an even draw takes Mole three times in four.
  std::vector<EnemyTypeID> weighted = generator.CheckSpawnBalancing({EnemyTypeID::Goo, EnemyTypeID::Mole});
  EXPECT_EQ(std::count(weighted.begin(), weighted.end(), EnemyTypeID::Goo), 1);
  EXPECT_EQ(std::count(weighted.begin(), weighted.end(), EnemyTypeID::Mole), 3);

  generator = Generator({Wave({1, 1}, {{CharacterClass::Basic, 100}})}, Classes({{EnemyTypeID::Mole, 0}}));
  // Draw many one-enemy levels: a weight of 0 never comes.
  for (std::uint64_t seed = 1; seed < 60; ++seed) {
    std::vector<EnemyWave> waves;
    Random random(seed);
    generator.Generate(waves, Intensity::INTENSITY_1, Table(), random);
    // A size of 1 with a full share gives exactly one enemy, which is what allows the index below.
    ASSERT_EQ(Count(waves), 1);
    EXPECT_EQ(waves[0].enemies[0], EnemyTypeID::Goo);
  }
}

TEST(LevelGenerator, CrowdedLanesRefuseByScoreAndTheLastCandidateIsPlacedAnyway) {
  LevelGenerator generator = Generator({});
  const SpawnCorrelation table = Table();
  // Mole's one lane holds two of Basic, its limit: ratio 1, so right after the last placement there (one position
  // on, spacing 4) the score is 1 + 2 * (1 - 1/4).
  generator.characterClassPerWaveDict[CharacterClass::Basic].laneInfo = {{0, 0}, {5, 2}};
  EXPECT_FLOAT_EQ(generator.StuckScore(table, EnemyTypeID::Mole, {CharacterClass::Basic}, 6), 2.5f);
  // Four positions on, the spacing part has run out: 1 + 2 * (1 - 4/4) = 1. What remains is the
  // full lane.
  EXPECT_FLOAT_EQ(generator.StuckScore(table, EnemyTypeID::Mole, {CharacterClass::Basic}, 9), 1.0f);
  // Goo may still take lane 0, where Basic has none: nothing refuses it.
  EXPECT_FLOAT_EQ(generator.StuckScore(table, EnemyTypeID::Goo, {CharacterClass::Basic}, 6), 0.0f);
  // A class that has placed nothing in the level adds nothing.
  EXPECT_FLOAT_EQ(generator.StuckScore(table, EnemyTypeID::Nose, {CharacterClass::Medium}, 6), 0.0f);
  // The score is weighed against 3, so 2.5 is refused in about 83 percent of draws. Over 3000
  // draws the spread of that share is below 0.01, which the tolerance of 0.03 covers well. The
  // position stays at 6 and nothing is placed between draws, so the score is the same for each.
  int refused = 0;
  Random random(5);
  for (int i = 0; i < 3000; ++i)
    refused += generator.CalculateStuckChances(table, EnemyTypeID::Mole, {CharacterClass::Basic}, 6, random);
  EXPECT_NEAR(refused / 3000.0, 2.5 / 3, 0.03);

  // Medium has one type in one lane at a limit of one: each Nose after the first is refused two times in three,
  // and put in all the same as the last candidate, so the wave keeps its size.
  generator = Generator({Wave({8, 8}, {{CharacterClass::Medium, 100}})});
  std::vector<EnemyWave> waves;
  generator.Generate(waves, Intensity::INTENSITY_1, table, random);
  EXPECT_EQ(Count(waves), 8);
  // The class allows one at a time, yet all eight are counted in the lane: the limit makes a
  // refusal likelier but is no cap.
  EXPECT_EQ(generator.characterClassPerWaveDict[CharacterClass::Medium].laneInfo[0].presence, 8);
  // The eighth placement has position 8, so positions count from 1.
  EXPECT_EQ(generator.characterClassPerWaveDict[CharacterClass::Medium].laneInfo[0].lastPos, 8);
}

TEST(LevelGenerator, EachGenerationStartsFromEmptyLanes) {
  LevelGenerator generator = Generator({Wave({6, 6}, {{CharacterClass::Basic, 100}})});
  std::vector<EnemyWave> waves;
  Random random(3);
  generator.Generate(waves, Intensity::INTENSITY_1, Table(), random);
  ASSERT_FALSE(generator.characterClassPerWaveDict.empty());
  // An intensity without an entry adds no waves and leaves no crowding behind.
  waves.clear();
  // The crowding is cleared even when no entry is found, so the clearing cannot depend on waves
  // being made.
  generator.Generate(waves, Intensity::INTENSITY_9, Table(), random);
  EXPECT_TRUE(waves.empty());
  EXPECT_TRUE(generator.characterClassPerWaveDict.empty());
  generator.Generate(waves, Intensity::INTENSITY_1, Table(), random);
  int presence = 0;
  for (const auto& lane : generator.characterClassPerWaveDict[CharacterClass::Basic].laneInfo)
    presence = std::max(presence, lane.presence);
  // One level has six enemies, so no lane can hold more. Counts carried over from the first level
  // could go past that.
  EXPECT_LE(presence, 6);
}

TEST(LevelGenerator, DataErrorsAreNamedByField) {
  auto classes = Classes();
  classes->charClassDict[CharacterClass::Medium].maxAtSameTime = 0;
  classes->charClassDict[CharacterClass::Medium].proximityDistance = 0;
  LevelGenerator generator =
      Generator({Wave({3, 2}, {{CharacterClass::Medium, 100}, {CharacterClass::Heavy, 10}})}, classes);
  // One entry short of the 31 intensities, so INTENSITY_31 is the one reported as having none.
  generator.levelComplexities.resize(30);
  generator.ReorderLevelComplexities();
  generator.levelComplexities[1].presetGroups = {{10, {}}};
  // The generator has a single preset, so any preset but the first is out of reach.
  generator.levelComplexities[2].presetGroups = {{10, {Preset::PRESET_7}}};
  for (int i = 3; i < 30; ++i)
    generator.levelComplexities[static_cast<std::size_t>(i)].presetGroups = {{10, {Preset::PRESET_1}}};
  // The bonus table reaches the top intensity while the health table stops at INTENSITY_20.
  // INTENSITY_21 is thus the first one above it, and 20 itself must not be reported.
  generator.generalLevelInfoGenerator.bonusLimits = {{Intensity::INTENSITY_31, 10}};
  generator.generalLevelInfoGenerator.healthLimits = {{Intensity::INTENSITY_20, 1000}};
  const std::vector<std::string> faults = CheckLevelGenerator(generator);
  // Compares the whole text, so the field path and the wording both count.
  auto has = [&faults](const std::string& text) {
    return std::any_of(faults.begin(), faults.end(), [&text](const std::string& f) { return f == text; });
  };
  EXPECT_TRUE(has("levelComplexities: INTENSITY_31 has no entry"));
  EXPECT_TRUE(has("levelComplexities.1.presetGroups.0.group: a level without waves"));
  EXPECT_TRUE(has("levelComplexities.2.presetGroups.0.group.0: PRESET_7 has no preset"));
  EXPECT_TRUE(has("generalLevelInfoGenerator.healthLimits: INTENSITY_21 is above the health table"));
  EXPECT_FALSE(has("generalLevelInfoGenerator.healthLimits: INTENSITY_20 is above the health table"));
  EXPECT_TRUE(has("wavePresets.0.waveSize: a wave needs at least one enemy, up to at least its minimum"));
  EXPECT_TRUE(has("wavePresets.0.classSets.1.enemyClass: the class Heavy is not in the class data"));
  EXPECT_TRUE(has("characterClassData.Medium.maxAtSameTime: must be at least 1 for the generator"));
  EXPECT_TRUE(has("characterClassData.Medium.proximityDistance: must be at least 1 for the generator"));

  SpawnCorrelation table = Table();
  // The spawn points are a check of their own, against one stage's table. Goo and Mole keep
  // theirs, so Nose is the single fault.
  table.correlation.erase(EnemyTypeID::Nose);
  EXPECT_EQ(CheckGeneratorSpawnPoints(generator, table),
            std::vector<std::string>{"characterClassData.Medium.relatedEnemies: Nose has no spawn point"});
}

// The shipped generators, against the first stage's spawn table: every intensity makes a level of enemies that
// can all spawn, so that it ends, and the top intensities send far more than the first ones.
TEST(LevelGenerator, ShippedGeneratorsMakeALevelAtEveryIntensityThatEnds) {
  const char* shipped = std::getenv("CRANKELS_CONTENT");
  ASSERT_NE(shipped, nullptr);
  ComponentTypes types;
  ContentLibrary library(shipped, types);
  // Collects the errors of all the loads below and is checked at the very end.
  std::vector<std::string> errors;
  auto table = LoadDataAsset<SpawnCorrelation>(library, "spawn/stage1", errors);
  ASSERT_TRUE(table);
  for (const char* path : {"generators/infinite_levels", "generators/tap_infinite_levels"}) {
    auto asset = LoadDataAsset<LevelGenerator>(library, path, errors);
    ASSERT_TRUE(asset) << path;
    EXPECT_EQ(CheckLevelGenerator(*asset), std::vector<std::string>{}) << path;
    std::vector<double> mean(intensityCount, 0);
    for (int intensity = 0; intensity < intensityCount; ++intensity) {
      for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // The loaded asset serves all seeds and intensities, so each generation works on a copy.
        LevelGenerator generator = *asset;
        std::vector<EnemyWave> waves;
        Random random(seed);
        generator.Generate(waves, static_cast<Intensity>(intensity), *table, random);
        ASSERT_FALSE(waves.empty()) << path << " intensity " << intensity + 1;
        for (const auto& wave : waves) {
          ASSERT_FALSE(wave.enemies.empty()) << path << " intensity " << intensity + 1;
          for (EnemyTypeID type : wave.enemies) {
            auto points = table->correlation.find(type);
            // An enemy without a lane could not come onto the stage, and the level would wait for
            // it.
            ASSERT_TRUE(points != table->correlation.end() && !points->second.empty());
          }
        }
        // Each of the 20 seeds adds a twentieth of its count, which makes the sum the mean.
        mean[static_cast<std::size_t>(intensity)] += Count(waves) / 20.0;
      }
    }
    EXPECT_LT(mean[0], 12) << path;
    EXPECT_GT(mean[30], 4 * mean[0]) << path;
    // Compares steps of five intensities, so a small dip between neighbours is allowed while the
    // long trend must not fall.
    for (int i = 5; i < intensityCount; i += 5)
      EXPECT_GE(mean[static_cast<std::size_t>(i)], mean[static_cast<std::size_t>(i - 5)]) << path << " " << i;
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace crankels
