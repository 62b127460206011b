/*
 * Reads the game's data files and collects their faults as lines of text instead of stopping at
 * the first one. CheckGameData loads the game tables first, because the later checks look up
 * Crankel, enemy and power-up types in them. Each asset that loads is then handed to a check of
 * its ranges and cross-references, while one that fails to load has already put its reason in the
 * list. All checks append to the caller's one list, which loses its duplicates at the end.
 */
#include "game/data/game_data_check.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>

#include "game/data/character_class_data.h"
#include "game/data/game_data_files.h"
#include "game/data/game_info_data_container.h"
#include "game/data/general_app_info.h"
#include "game/data/level_generator.h"
#include "game/data/level_sequence.h"
#include "game/data/reward_chances.h"

namespace crankels {
namespace {

// The stage currency's cap; a level may not start above it.
constexpr int currencyCap = 30;

// Works for enumerations described with Boost.Describe; a value without an enumerator comes out as
// "?".
template <typename E>
std::string NameOf(E value) {
  return boost::describe::enum_to_string(value, "?");
}

// Reports faults at "file: field: message".
struct Reporter {
  // A reference to the caller's list, which must outlive the reporter. File "levels/stage1/level1"
  // with field "generalInfo.bonus" gives a line starting "data/levels/stage1/level1:
  // generalInfo.bonus: ".
  std::vector<std::string>& faults;
  void operator()(const std::string& file, const std::string& field, const std::string& message) const {
    faults.push_back("data/" + file + ": " + field + ": " + message);
  }
};

// Looks types up in the game tables. When those could not be read, info is null and the lookups
// report nothing, so one unreadable file does not add a fault for every type named elsewhere.
struct Tables {
  std::shared_ptr<const GameInfoDataContainer> info;
  const Reporter& report;

  void Crankel(const std::string& file, const std::string& field, CrankelTypeID type) const {
    if (info && !info->GetCrankelData(type))
      report(file, field, "the Crankel type " + NameOf(type) + " is missing from the game tables");
  }
  void Enemy(const std::string& file, const std::string& field, EnemyTypeID type) const {
    if (info && !info->GetEnemyData(type))
      report(file, field, "the enemy type " + NameOf(type) + " is missing from the game tables");
  }
  void PowerUp(const std::string& file, const std::string& field, PowerUpTypeID type) const {
    if (info && !info->GetPowerUpData(type))
      report(file, field, "the power-up " + NameOf(type) + " is missing from the game tables");
  }
};

void CheckAppInfo(const GeneralAppInfo& app, const Reporter& report) {
  const std::pair<const char*, const GeneralAppInfo::GameModeDifficultyLimits*> modes[] = {
      {"survivalLimits", &app.survivalLimits},
      {"infiniteLimits", &app.infiniteLimits},
      {"tapInfiniteLimits", &app.tapInfiniteLimits}};
  for (const auto& [mode, limits] : modes) {
    const std::pair<const char*, const std::vector<Intensity>*> lists[] = {{"lowerLimit", &limits->lowerLimit},
                                                                           {"middleLimit", &limits->middleLimit},
                                                                           {"upperLimit", &limits->upperLimit},
                                                                           {"veteranLimit", &limits->veteranLimit}};
    // The field name joins mode and list, so an empty middle list of the survival mode is reported
    // at survivalLimits.middleLimit.
    for (const auto& [name, list] : lists)
      if (list->empty()) report(game_data_files::appInfo, std::string(mode) + "." + name, "an empty difficulty list");
  }
  if (app.stageAmount < 1) report(game_data_files::appInfo, "stageAmount", "the game needs at least one stage");
}

void CheckClasses(const CharacterClassData& classes, const Tables& tables, const Reporter& report) {
  const std::string file = game_data_files::characterClasses;
  for (const auto& [enemyClass, data] : classes.charClassDict) {
    const std::string at = "charClassDict." + NameOf(enemyClass);
    for (std::size_t i = 0; i < data.relatedEnemies.size(); ++i)
      tables.Enemy(file, at + ".relatedEnemies." + std::to_string(i), data.relatedEnemies[i]);
    if (data.maxAtSameTime < 1) report(file, at + ".maxAtSameTime", "a class must allow at least one enemy a lane");
    if (data.proximityDistance < 1) report(file, at + ".proximityDistance", "the spacing scale must be at least 1");
    if (data.minTimeToWaitOnSpawn < 0) report(file, at + ".minTimeToWaitOnSpawn", "a negative wait");
  }
  // The reverse index is checked by itself because a file may write its own; it is derived from
  // the classes when left empty. In that case a type missing from the tables is reported under
  // both keys.
  for (const auto& [type, data] : classes.enemyClassDict) tables.Enemy(file, "enemyClassDict." + NameOf(type), type);
}

// A spawn table is read in two steps: a type lists spawn points, and each point is an index into
// targetRoomsPerSpawn, which holds the lane. With 4 lanes and targets 0, 1, 3, spawn point 2 leads
// to lane 3, while a lane of 4 or a spawn point of 3 is reported.
void CheckSpawnTable(const std::string& file, const SpawnCorrelation& table, const Tables& tables,
                     const Reporter& report) {
  if (table.roomQuantity < 1) report(file, "roomQuantity", "a spawn table needs at least one lane");
  for (std::size_t i = 0; i < table.targetRoomsPerSpawn.size(); ++i) {
    const int lane = table.targetRoomsPerSpawn[i];
    if (lane < 0 || lane >= table.roomQuantity)
      report(file, "targetRoomsPerSpawn." + std::to_string(i),
             "lane " + std::to_string(lane) + " is not one of the table's " + std::to_string(table.roomQuantity));
  }
  for (const auto& [type, points] : table.correlation) {
    const std::string at = "correlation." + NameOf(type);
    tables.Enemy(file, at, type);
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i] < 0 || points[i] >= static_cast<int>(table.targetRoomsPerSpawn.size()))
        report(file, at + "." + std::to_string(i),
               "spawn point " + std::to_string(points[i]) + " has no lane in targetRoomsPerSpawn");
  }
}

// Checks the types used as keys; the entries under them are not looked at here.
void CheckModifier(const std::string& file, const LevelModifier& modifier, const Tables& tables) {
  for (const auto& [type, entries] : modifier.enemyModifiers)
    tables.Enemy(file, "enemyModifiers." + NameOf(type), type);
  for (const auto& [type, entries] : modifier.crankelModifiers)
    tables.Crankel(file, "crankelModifiers." + NameOf(type), type);
}

void CheckLevel(const std::string& file, const LevelSetup& level, const Tables& tables, const Reporter& report,
                std::vector<std::string>& faults) {
  const GeneralLevelInfo& numbers = level.generalInfo;
  if (!(numbers.maxHealth > 0)) report(file, "generalInfo.maxHealth", "the house needs health above 0");
  // With a maximum of 10, an initial health of 10 passes, and 0 or 11 is reported.
  if (!(numbers.initialHealth > 0) || numbers.initialHealth > numbers.maxHealth)
    report(file, "generalInfo.initialHealth", "must be above 0 and at most maxHealth");
  // Both ends are allowed: 0 and 30 pass, -1 and 31 are reported.
  if (numbers.initialCurrency < 0 || numbers.initialCurrency > currencyCap)
    report(file, "generalInfo.initialCurrency", "must be within 0 and " + std::to_string(currencyCap));
  // The two tap modes may start without a Crankel, so they are exempt.
  if (numbers.initialCrankelAmount < 1 && level.gameMode != GameMode::Tap && level.gameMode != GameMode::TapInfinite)
    report(file, "generalInfo.initialCrankelAmount", "a level needs at least one Crankel");
  if (numbers.bonus < 0) report(file, "generalInfo.bonus", "a negative bonus");

  const LevelSetupInfo& setup = level.setupInfo;
  for (std::size_t i = 0; i < setup.crankels.size(); ++i) {
    const std::string at = "setupInfo.crankels." + std::to_string(i);
    tables.Crankel(file, at, setup.crankels[i]);
    // Laser can exist in the game tables and still be a fault here, so this test stands apart from
    // the lookup above.
    if (setup.crankels[i] == CrankelTypeID::Laser) report(file, at, "the base Crankel is never offered as a mutation");
  }
  for (std::size_t w = 0; w < setup.enemyWaves.size(); ++w) {
    const EnemyWave& wave = setup.enemyWaves[w];
    const std::string at = "setupInfo.enemyWaves." + std::to_string(w);
    if (wave.initialDelay < 0) report(file, at + ".initialDelay", "a negative delay");
    // Equal bounds pass and give a fixed gap. A minimum of 2 with a maximum of 1 is reported, and
    // so is a negative minimum, both at the maximum's field.
    if (wave.minTimeBetweenSpawns < 0 || wave.maxTimeBetweenSpawns < wave.minTimeBetweenSpawns)
      report(file, at + ".maxTimeBetweenSpawns", "the gaps must run from 0 or more up to at least their minimum");
    for (std::size_t e = 0; e < wave.enemies.size(); ++e)
      tables.Enemy(file, at + ".enemies." + std::to_string(e), wave.enemies[e]);
  }
  // A level without a spawn table skips this check. The "data/" prefix is added here because
  // CheckWaveSpawnPoints writes to the list directly, not through the reporter.
  if (level.spawnCorrelation) CheckWaveSpawnPoints("data/" + file, setup, *level.spawnCorrelation, faults);
}

}  // namespace

// The caller gives the full start of the line in where. Each place in a wave is reported by
// itself, so three Bees without a spawn point give three faults with different indices. A type
// listed with no points counts the same as a type not listed.
void CheckWaveSpawnPoints(const std::string& where, const LevelSetupInfo& level, const SpawnCorrelation& table,
                          std::vector<std::string>& faults) {
  for (std::size_t w = 0; w < level.enemyWaves.size(); ++w) {
    const auto& enemies = level.enemyWaves[w].enemies;
    for (std::size_t e = 0; e < enemies.size(); ++e) {
      auto found = table.correlation.find(enemies[e]);
      if (found == table.correlation.end() || found->second.empty())
        faults.push_back(where + ": setupInfo.enemyWaves." + std::to_string(w) + ".enemies." + std::to_string(e) +
                         ": " + NameOf(enemies[e]) + " has no spawn point in its spawn table");
    }
  }
}

// The list may already hold faults on entry; they are kept, apart from repeats. Nothing is
// returned, so a caller compares or inspects the list to learn the outcome.
void CheckGameData(ContentLibrary& library, std::vector<std::string>& faults) {
  const Reporter report{faults};
  Tables tables{LoadDataAsset<GameInfoDataContainer>(library, game_data_files::gameInfo, faults), report};
  if (tables.info && !tables.info->GetCrankelData(CrankelTypeID::Laser))
    report(game_data_files::gameInfo, "crankelsDict", "the base Crankel Laser is missing");

  if (auto app = LoadDataAsset<GeneralAppInfo>(library, game_data_files::appInfo, faults)) CheckAppInfo(*app, report);
  if (auto classes = LoadDataAsset<CharacterClassData>(library, game_data_files::characterClasses, faults))
    CheckClasses(*classes, tables, report);
  // The reward file is optional: its presence is tested first, because LoadDataAsset would report
  // a missing file as a fault.
  if (library.ReadText(std::string("data/") + game_data_files::rewardChances + ".jsonc"))
    if (auto rewards = LoadDataAsset<RewardChances>(library, game_data_files::rewardChances, faults)) {
      const std::pair<const char*, const std::vector<PowerUpTypeID>*> tiers[] = {
          {"veryLowChances", &rewards->veryLowChances},
          {"lowChances", &rewards->lowChances},
          {"midChances", &rewards->midChances},
          {"highChances", &rewards->highChances},
          {"veryHighChances", &rewards->veryHighChances}};
      for (const auto& [tier, list] : tiers)
        for (std::size_t i = 0; i < list->size(); ++i)
          tables.PowerUp(game_data_files::rewardChances, std::string(tier) + "." + std::to_string(i), (*list)[i]);
    }

  // Every asset found in the folder is checked, also one that no level names. An asset that comes
  // back null is skipped, its fault being in the list already.
  for (const auto& path : DataAssetsIn(library, game_data_files::spawnTables))
    if (auto table = LoadDataAsset<SpawnCorrelation>(library, path, faults))
      CheckSpawnTable(path, *table, tables, report);
  for (const auto& path : DataAssetsIn(library, game_data_files::modifiers))
    if (auto modifier = LoadDataAsset<LevelModifier>(library, path, faults)) CheckModifier(path, *modifier, tables);
  for (const auto& path : DataAssetsIn(library, game_data_files::levels))
    if (auto level = LoadDataAsset<LevelSetup>(library, path, faults)) CheckLevel(path, *level, tables, report, faults);
  // CheckLevelGenerator returns messages without a file name, so the path is put in front here.
  for (const auto& path : DataAssetsIn(library, game_data_files::generators))
    if (auto generator = LoadDataAsset<LevelGenerator>(library, path, faults))
      for (const auto& fault : CheckLevelGenerator(*generator)) faults.push_back("data/" + path + ": " + fault);
  for (const auto& path : DataAssetsIn(library, game_data_files::stages))
    if (auto stage = LoadDataAsset<LevelSequence>(library, path, faults))
      if (stage->sequence.empty()) report(path, "sequence", "a stage needs at least one level");

  // A level read by itself and again through its stage reports its reading faults twice; keep the first.
  std::vector<std::string> unique;
  // Whole lines are compared, so the same message at two fields stays twice. The search keeps the
  // order of first appearance, which sorting would lose.
  for (auto& fault : faults)
    if (std::find(unique.begin(), unique.end(), fault) == unique.end()) unique.push_back(std::move(fault));
  // The result goes back into the same vector object, so the reporter's reference to it stays
  // valid.
  faults = std::move(unique);
}

}  // namespace crankels
