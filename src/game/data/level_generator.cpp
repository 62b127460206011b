/*
 * Builds a level's waves by drawing enemy types at random from weighted classes while steering
 * away from types whose lanes are crowded. Generate picks a preset group for the intensity and
 * hands its presets to AddWaves, which sizes each wave and calls DrawFromClass once per enemy.
 * Those draws share characterClassPerWaveDict, a lane record per class that StuckScore reads and
 * PlaceInLanes updates after each accepted enemy, so earlier draws shape later ones. The check
 * functions further down only read a generator and return its faults as text.
 */
#include "game/data/level_generator.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <cmath>
#include <limits>
#include <set>

namespace crankels {
namespace {

template <typename E>
std::string NameOf(E value) {
  return boost::describe::enum_to_string(value, "?");
}

// Null means the type has no entry in the table; an entry can still hold an empty list.
const std::vector<int>* SpawnPointsOf(const SpawnCorrelation& table, EnemyTypeID type) {
  auto found = table.correlation.find(type);
  return found == table.correlation.end() ? nullptr : &found->second;
}

// -1 marks a spawn point outside the table; callers must test for it before indexing a lane.
int LaneOf(const SpawnCorrelation& table, int spawnPoint) {
  if (spawnPoint < 0 || spawnPoint >= static_cast<int>(table.targetRoomsPerSpawn.size())) return -1;
  return table.targetRoomsPerSpawn[static_cast<std::size_t>(spawnPoint)];
}

}  // namespace

// In the default rounding mode a tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Null covers both absent class data and a type without an entry. Callers then treat the type as
// having weight 1 and no classes.
const CharacterClassData::EnemyClassData* LevelGenerator::ClassesOf(EnemyTypeID type) const {
  if (!characterClassData) return nullptr;
  auto found = characterClassData->enemyClassDict.find(type);
  return found == characterClassData->enemyClassDict.end() ? nullptr : &found->second;
}

void LevelGenerator::Generate(std::vector<EnemyWave>& waves, Intensity intensity, const SpawnCorrelation& spawnTable,
                              Random& random) {
  // Crowding is counted over one level, so the record of the previous level has to go first.
  characterClassPerWaveDict.clear();
  const auto index = static_cast<std::size_t>(intensity);
  // An intensity without an entry, or with no groups, leaves the waves and the currency as they
  // were.
  if (index >= levelComplexities.size()) return;
  const auto& groups = levelComplexities[index].presetGroups;
  if (groups.empty()) return;
  const WavePresetGroup& group = groups[static_cast<std::size_t>(random.Range(0, static_cast<int>(groups.size()) - 1))];
  // GeneralLevelInfo::SetUp reads the currency from this data, so it must run after Generate to
  // get the number of this level.
  generalLevelInfoGenerator.currency = group.initialCurrency;
  AddWaves(waves, group.group, spawnTable, random);
}

void LevelGenerator::AddWaves(std::vector<EnemyWave>& waves, const std::vector<Preset>& presets,
                              const SpawnCorrelation& spawnTable, Random& random) {
  // Runs on across all the waves of the level, so the distances StuckScore measures reach over
  // wave borders.
  int position = 0;
  for (Preset presetNumber : presets) {
    const auto index = static_cast<std::size_t>(presetNumber);
    // A preset number past the end of the list adds no wave.
    if (index >= wavePresets.size()) continue;
    const WavePreset& preset = wavePresets[index];
    EnemyWave wave;
    wave.initialDelay = random.Range(preset.delay.x, preset.delay.y);
    wave.minTimeBetweenSpawns = preset.timeBetweenSpawns.x;
    wave.maxTimeBetweenSpawns = preset.timeBetweenSpawns.y;
    const int size = RoundHalfEven(random.Range(preset.waveSize.x, preset.waveSize.y));
    for (const EnemyClassSet& set : preset.classSets) {
      const float count = static_cast<float>(size) * set.percent / 100.0f;
      if (!(count > 0)) continue;
      // Each share is rounded up on its own, so a wave can grow past its size: size 5 with two
      // shares of 50 percent gives 2.5 each, hence 3 + 3 = 6 draws.
      const int draws = static_cast<int>(std::ceil(count));
      for (int i = 0; i < draws; ++i) DrawFromClass(set.enemyClass, wave, position, spawnTable, random);
    }
    waves.push_back(std::move(wave));
  }
}

// Adds at most one enemy. A candidate refused for crowding leaves the list and another is picked;
// when the last one is refused it is put back and taken without a test. With candidates A, A, B,
// refusing A removes both copies, and refusing B then places B anyway. Only an unknown class or an
// empty candidate list places nothing.
void LevelGenerator::DrawFromClass(CharacterClass enemyClass, EnemyWave& wave, int& position,
                                   const SpawnCorrelation& spawnTable, Random& random) {
  if (!characterClassData) return;
  auto found = characterClassData->charClassDict.find(enemyClass);
  if (found == characterClassData->charClassDict.end()) return;
  // A type stands in the list once per unit of weight, so an even pick over the slots favours
  // heavier types.
  std::vector<EnemyTypeID> candidates = CheckSpawnBalancing(found->second.relatedEnemies);
  bool forced = false;
  static const std::vector<CharacterClass> noClasses;
  while (!candidates.empty()) {
    const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size()) - 1));
    const EnemyTypeID type = candidates[pick];
    const CharacterClassData::EnemyClassData* data = ClassesOf(type);
    const std::vector<CharacterClass>& classes = data ? data->relatedClasses : noClasses;
    // The crowding is weighed at the position the type would take, one past the last placed.
    if (forced || !CalculateStuckChances(spawnTable, type, classes, position + 1, random)) {
      wave.enemies.push_back(type);
      ++position;
      PlaceInLanes(type, classes, position, spawnTable);
      return;
    }
    // A weighted type goes with all its copies, or the same refused type would likely come up
    // again. Otherwise only the picked slot goes, so a type of weight 1 that the class lists twice
    // keeps its other slot.
    if (data && data->spawnChancesMultiplier > 1)
      std::erase(candidates, type);
    else
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    forced = false;
    if (candidates.empty()) {
      candidates.push_back(type);
      forced = true;
    }
  }
}

// The wave stores only the type, not a spawn point, so the enemy is counted in each lane its
// points can lead to, once for each of its classes. A type without points is still in the wave but
// leaves no trace here.
void LevelGenerator::PlaceInLanes(EnemyTypeID type, const std::vector<CharacterClass>& classes, int position,
                                  const SpawnCorrelation& spawnTable) {
  const std::vector<int>* points = SpawnPointsOf(spawnTable, type);
  if (!points) return;
  // The floor at 0 matters because a negative quantity would become a huge size in the cast.
  const auto lanes = static_cast<std::size_t>(std::max(spawnTable.roomQuantity, 0));
  for (CharacterClass enemyClass : classes) {
    // An existing record is kept; only a class placed for the first time in this level gets its
    // lanes laid out.
    auto [entry, added] = characterClassPerWaveDict.try_emplace(enemyClass);
    if (added) entry->second.laneInfo.assign(lanes, LaneInfo{});
    for (int point : *points) {
      const int lane = LaneOf(spawnTable, point);
      // Skips points outside the table and lanes at or past the room quantity.
      if (lane < 0 || lane >= static_cast<int>(entry->second.laneInfo.size())) continue;
      LaneInfo& info = entry->second.laneInfo[static_cast<std::size_t>(lane)];
      info.lastPos = position;
      // A class's first placement starts each of its lanes at one.
      info.presence = added ? 1 : info.presence + 1;
    }
  }
}

// Repeats each type by its draw weight: A, B, C with weights 3, 1, 0 become A, B, A, A. A type
// without class data keeps its one slot. The loop runs over `types` because `result` changes on
// the way. If all weights are below 1 the result is empty.
std::vector<EnemyTypeID> LevelGenerator::CheckSpawnBalancing(const std::vector<EnemyTypeID>& types) const {
  std::vector<EnemyTypeID> result = types;
  for (EnemyTypeID type : types) {
    const CharacterClassData::EnemyClassData* data = ClassesOf(type);
    if (!data) continue;
    const int weight = data->spawnChancesMultiplier;
    if (weight < 1) {
      if (auto first = std::find(result.begin(), result.end(), type); first != result.end()) result.erase(first);
    } else {
      for (int i = 1; i < weight; ++i) result.push_back(type);
    }
  }
  return result;
}

// Higher means more crowded. Within a class the least crowded lane decides, and over the classes
// the worst one does, never below 0. A single lane with a ratio under 1 therefore clears its
// class, while other classes can still raise the score.
float LevelGenerator::StuckScore(const SpawnCorrelation& spawnTable, EnemyTypeID type,
                                 const std::vector<CharacterClass>& classes, int position) const {
  float most = 0;
  const std::vector<int>* points = SpawnPointsOf(spawnTable, type);
  if (!points || classes.empty() || !characterClassData) return most;
  constexpr float largest = std::numeric_limits<float>::max();
  for (CharacterClass enemyClass : classes) {
    auto working = characterClassPerWaveDict.find(enemyClass);
    auto data = characterClassData->charClassDict.find(enemyClass);
    // A class with nothing placed yet cannot be crowded.
    if (working == characterClassPerWaveDict.end() || data == characterClassData->charClassDict.end()) continue;
    const std::vector<LaneInfo>& lanes = working->second.laneInfo;
    std::set<int> own;
    for (int point : *points) own.insert(LaneOf(spawnTable, point));
    int occupied = 0;
    for (int j = 0; j < static_cast<int>(lanes.size()); ++j)
      if (lanes[static_cast<std::size_t>(j)].presence > 0 && own.contains(j)) ++occupied;
    // The small value avoids a division by zero. It does not inflate the ratio: with no occupied
    // lane, each presence read below is 0.
    const float b = occupied == 0 ? 0.00001f : static_cast<float>(occupied);
    // Stays at this value if no point leads to a recorded lane; the type is then refused until
    // DrawFromClass forces it.
    float score = largest;
    for (int point : *points) {
      const int lane = LaneOf(spawnTable, point);
      if (lane < 0 || lane >= static_cast<int>(lanes.size())) continue;
      const LaneInfo& info = lanes[static_cast<std::size_t>(lane)];
      // The class limit is shared over the occupied lanes: with a limit of 2 and two occupied
      // lanes, a presence of 4 gives 4 / 2 / 2 = 1, which counts as crowded, and 3 gives 0.75,
      // which does not.
      const float ratio = static_cast<float>(info.presence) / static_cast<float>(data->second.maxAtSameTime) / b;
      if (ratio >= 1) {
        const float frac = ratio - std::floor(ratio);
        const float distance = static_cast<float>(position - info.lastPos);
        // Recent placements weigh up to twice as much as the ratio part. At ratio 1, with the last
        // placement 3 positions back and a proximity distance of 6, the score is 1 + 2 * (1 - 0.5)
        // = 2. Past the proximity distance the second part turns negative.
        const float laneScore = (1 - frac) + 2 * (1 - distance / static_cast<float>(data->second.proximityDistance));
        score = std::min(score, laneScore);
      } else {
        score = 0;
      }
    }
    most = std::max(most, score);
  }
  return most;
}

// True refuses the type. A score of 1.5 refuses draws up to 0.5. One random number is used up even
// when the score is 0, which keeps this call part of the random sequence.
bool LevelGenerator::CalculateStuckChances(const SpawnCorrelation& spawnTable, EnemyTypeID type,
                                           const std::vector<CharacterClass>& classes, int position,
                                           Random& random) const {
  // At most a third of the score: a score of 0 refuses only on a draw of exactly 0, one of 3 or more always.
  return random.Unit() <= StuckScore(spawnTable, type, classes, position) / 3;
}

// AddWaves finds a preset by its place in the list and not by its id, so the ids must follow the
// places. The preset numbers held in the groups are not adjusted: after a move they name whatever
// preset now stands there.
void LevelGenerator::ReorderPresets() {
  for (std::size_t i = 0; i < wavePresets.size(); ++i) wavePresets[i].id = static_cast<Preset>(i);
}

// Generate indexes this list by intensity and does not read `difficulty`; this brings the label
// back in line with the place.
void LevelGenerator::ReorderLevelComplexities() {
  for (std::size_t i = 0; i < levelComplexities.size(); ++i)
    levelComplexities[i].difficulty = static_cast<Intensity>(i);
}

namespace {

// The classes that some preset draws from with a share above 0.
std::set<CharacterClass> DrawnClasses(const LevelGenerator& generator) {
  // Presets that no group names count too.
  std::set<CharacterClass> drawn;
  for (const WavePreset& preset : generator.wavePresets)
    for (const EnemyClassSet& set : preset.classSets)
      if (set.percent > 0) drawn.insert(set.enemyClass);
  return drawn;
}

}  // namespace

// A type without spawn points is still drawn, since StuckScore gives it 0 and PlaceInLanes skips
// it, so it has to be found here. Types with a draw weight below 1 are reported as well. Absent
// class data and unknown classes give no fault here; CheckLevelGenerator reports those.
std::vector<std::string> CheckGeneratorSpawnPoints(const LevelGenerator& generator, const SpawnCorrelation& table) {
  std::vector<std::string> faults;
  const CharacterClassData* classes = generator.characterClassData.get();
  if (!classes) return faults;
  for (CharacterClass enemyClass : DrawnClasses(generator)) {
    auto found = classes->charClassDict.find(enemyClass);
    if (found == classes->charClassDict.end()) continue;
    for (EnemyTypeID type : found->second.relatedEnemies) {
      const std::vector<int>* points = SpawnPointsOf(table, type);
      if (!points || points->empty())
        faults.push_back("characterClassData." + NameOf(enemyClass) + ".relatedEnemies: " + NameOf(type) +
                         " has no spawn point");
    }
  }
  return faults;
}

namespace {

// The faults found in a generator, each "field: what".
struct Faults {
  std::vector<std::string> list;
  void operator()(const std::string& field, const std::string& what) { list.push_back(field + ": " + what); }
};

using LimitTable = std::vector<GeneralLevelInfo::GenerateData::ValuePerIntensityLimit>;

// The highest intensity a limit table reaches; -1 for an empty one.
int LastIntensityOf(const LimitTable& table) { return table.empty() ? -1 : static_cast<int>(table.back().intensity); }

// GeneralLevelInfo::SetUp walks a table from the top and stops at the first entry below the
// intensity, so a dip would hide the entries beneath it. Of two equal intensities the earlier
// entry would win, so equality is a fault too.
void CheckLimitTables(const GeneralLevelInfo::GenerateData& numbers, Faults& fault) {
  for (const char* name : {"bonusLimits", "healthLimits"}) {
    const LimitTable& table = std::string(name) == "bonusLimits" ? numbers.bonusLimits : numbers.healthLimits;
    for (std::size_t i = 1; i < table.size(); ++i)
      if (static_cast<int>(table[i].intensity) <= static_cast<int>(table[i - 1].intensity))
        fault(std::string("generalLevelInfoGenerator.") + name + "." + std::to_string(i),
              "the table must rise in intensity");
  }
}

// One entry per intensity, in order, each with preset groups that name existing presets; returns the presets
// named.
std::set<std::size_t> CheckComplexities(const LevelGenerator& generator, Faults& fault) {
  std::set<std::size_t> usedPresets;
  const GeneralLevelInfo::GenerateData& numbers = generator.generalLevelInfoGenerator;
  // Counts over the intensities rather than the list, so each one without an entry gets its own
  // line.
  for (int i = 0; i < intensityCount; ++i) {
    const std::string at = "levelComplexities." + std::to_string(i);
    const std::string intensity = NameOf(static_cast<Intensity>(i));
    if (i >= static_cast<int>(generator.levelComplexities.size())) {
      fault("levelComplexities", intensity + " has no entry");
      continue;
    }
    const LevelComplexity& complexity = generator.levelComplexities[static_cast<std::size_t>(i)];
    if (static_cast<int>(complexity.difficulty) != i)
      fault(at + ".difficulty", "the entry at " + intensity + " says " + NameOf(complexity.difficulty));
    if (complexity.presetGroups.empty()) fault(at + ".presetGroups", intensity + " has no preset group");
    for (std::size_t g = 0; g < complexity.presetGroups.size(); ++g) {
      const WavePresetGroup& group = complexity.presetGroups[g];
      const std::string groupAt = at + ".presetGroups." + std::to_string(g);
      if (group.group.empty()) fault(groupAt + ".group", "a level without waves");
      if (group.initialCurrency < 0 || group.initialCurrency > 30)
        fault(groupAt + ".initialCurrency", "must be within 0 and 30");
      for (std::size_t p = 0; p < group.group.size(); ++p) {
        const auto preset = static_cast<std::size_t>(group.group[p]);
        if (preset >= generator.wavePresets.size())
          fault(groupAt + ".group." + std::to_string(p), NameOf(group.group[p]) + " has no preset");
        else
          usedPresets.insert(preset);
      }
    }
    // Above the last entry SetUp would leave the field at its old value. A table ending at
    // intensity 3 is reported from 4 on, an empty one for each intensity that has a complexity
    // entry.
    if (i > LastIntensityOf(numbers.bonusLimits))
      fault("generalLevelInfoGenerator.bonusLimits", intensity + " is above the bonus table");
    if (i > LastIntensityOf(numbers.healthLimits))
      fault("generalLevelInfoGenerator.healthLimits", intensity + " is above the health table");
  }
  if (generator.levelComplexities.size() > static_cast<std::size_t>(intensityCount))
    fault("levelComplexities", "more entries than intensities");
  return usedPresets;
}

// Each preset at its own id, with sound ranges and classes the class data knows; a used one draws some enemy.
void CheckWavePresets(const LevelGenerator& generator, const std::set<std::size_t>& usedPresets, Faults& fault) {
  const CharacterClassData* classes = generator.characterClassData.get();
  for (std::size_t p = 0; p < generator.wavePresets.size(); ++p) {
    const WavePreset& preset = generator.wavePresets[p];
    const std::string at = "wavePresets." + std::to_string(p);
    if (static_cast<std::size_t>(preset.id) != p)
      fault(at + ".id", "the preset at " + std::to_string(p) + " says " + NameOf(preset.id));
    if (preset.delay.x < 0 || preset.delay.y < preset.delay.x)
      fault(at + ".delay", "the delay must run from 0 or more up to at least its minimum");
    if (preset.timeBetweenSpawns.x < 0 || preset.timeBetweenSpawns.y < preset.timeBetweenSpawns.x)
      fault(at + ".timeBetweenSpawns", "the gaps must run from 0 or more up to at least their minimum");
    if (preset.waveSize.x < 1 || preset.waveSize.y < preset.waveSize.x)
      fault(at + ".waveSize", "a wave needs at least one enemy, up to at least its minimum");
    float share = 0;
    for (std::size_t s = 0; s < preset.classSets.size(); ++s) {
      const EnemyClassSet& set = preset.classSets[s];
      if (set.percent < 0) fault(at + ".classSets." + std::to_string(s) + ".percent", "a negative share");
      // A negative share counts as 0, so it cannot cancel a positive one: -50 and 50 add up to 50.
      share += std::max(set.percent, 0.0f);
      if (classes && !classes->charClassDict.contains(set.enemyClass))
        fault(at + ".classSets." + std::to_string(s) + ".enemyClass",
              "the class " + NameOf(set.enemyClass) + " is not in the class data");
    }
    // A preset that no group names may be without shares, as it makes no wave.
    if (!(share > 0) && usedPresets.contains(p)) fault(at + ".classSets", "a wave that draws no enemy");
  }
}

// Each class the presets draw from can give the generator an enemy.
void CheckDrawnClasses(const CharacterClassData& classes, const std::set<CharacterClass>& drawn, Faults& fault) {
  for (CharacterClass enemyClass : drawn) {
    auto found = classes.charClassDict.find(enemyClass);
    // Already reported by CheckWavePresets.
    if (found == classes.charClassDict.end()) continue;
    const std::string at = "characterClassData." + NameOf(enemyClass);
    const CharacterClassData::CharClassData& data = found->second;
    if (data.relatedEnemies.empty()) fault(at + ".relatedEnemies", "a class the generator draws from has no enemy");
    // This limit and the proximity distance are divisors in StuckScore, so neither may be 0.
    if (data.maxAtSameTime < 1) fault(at + ".maxAtSameTime", "must be at least 1 for the generator");
    if (data.proximityDistance < 1) fault(at + ".proximityDistance", "must be at least 1 for the generator");
    bool drawable = false;
    for (EnemyTypeID type : data.relatedEnemies) {
      auto entry = classes.enemyClassDict.find(type);
      // The generator would still draw such a type, at weight 1, but without classes it would
      // never count as crowding. It does not make the class drawable here.
      if (entry == classes.enemyClassDict.end()) {
        fault(at + ".relatedEnemies", NameOf(type) + " has no entry of its classes");
        continue;
      }
      if (entry->second.spawnChancesMultiplier >= 1) drawable = true;
    }
    // With all weights below 1, CheckSpawnBalancing leaves no candidates and the class's draws add
    // nothing. An empty enemy list has its own fault above.
    if (!data.relatedEnemies.empty() && !drawable)
      fault(at + ".relatedEnemies", "every type of the class has a draw weight below 1");
  }
}

}  // namespace

// Gathers all faults instead of stopping at the first; an empty list means none was found. The
// complexities come before the presets because they yield the set of presets in use. Without class
// data the other checks still run, and only those that need the classes are left out.
std::vector<std::string> CheckLevelGenerator(const LevelGenerator& generator) {
  Faults fault;
  const CharacterClassData* classes = generator.characterClassData.get();
  if (!classes) fault("characterClassData", "the generator needs the enemy classes");
  CheckLimitTables(generator.generalLevelInfoGenerator, fault);
  const std::set<std::size_t> usedPresets = CheckComplexities(generator, fault);
  CheckWavePresets(generator, usedPresets, fault);
  if (classes) CheckDrawnClasses(*classes, DrawnClasses(generator), fault);
  return fault.list;
}

}  // namespace crankels
