#pragma once
#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/random.h"
#include "game/data/character_class.h"
#include "game/data/character_class_data.h"
#include "game/data/data_asset.h"
#include "game/data/enemy_type_id.h"
#include "game/data/general_level_info.h"
#include "game/data/intensity.h"
#include "game/data/level_setup_info.h"
#include "game/data/spawn_correlation.h"

namespace crankels {

// A wave preset's number; a preset is found by using it as the index into the generator's presets.
enum class Preset : std::int32_t {
  PRESET_1,
  PRESET_2,
  PRESET_3,
  PRESET_4,
  PRESET_5,
  PRESET_6,
  PRESET_7,
  PRESET_8,
  PRESET_9,
  PRESET_10,
  PRESET_11,
  PRESET_12,
  PRESET_13,
  PRESET_14,
  PRESET_15,
  PRESET_16,
  PRESET_17,
  PRESET_18,
  PRESET_19,
  PRESET_20,
};
BOOST_DESCRIBE_ENUM(Preset, PRESET_1, PRESET_2, PRESET_3, PRESET_4, PRESET_5, PRESET_6, PRESET_7, PRESET_8, PRESET_9,
                    PRESET_10, PRESET_11, PRESET_12, PRESET_13, PRESET_14, PRESET_15, PRESET_16, PRESET_17, PRESET_18,
                    PRESET_19, PRESET_20)

// A share of a wave, in percent of its size, drawn from one enemy class.
struct EnemyClassSet {
  CharacterClass enemyClass = CharacterClass::Basic;
  float percent = 0;
};
BOOST_DESCRIBE_STRUCT(EnemyClassSet, (), (enemyClass, percent))

// One kind of wave: the ranges its delay, spawn gaps and size are drawn from, and the classes it is made of.
struct WavePreset {
  Preset id = Preset::PRESET_1;
  std::string desc;
  glm::vec2 delay{0.0f};
  glm::vec2 timeBetweenSpawns{0.0f};
  glm::vec2 waveSize{0.0f};
  std::vector<EnemyClassSet> classSets;
};
BOOST_DESCRIBE_STRUCT(WavePreset, (), (id, desc, delay, timeBetweenSpawns, waveSize, classSets))

// One possible level: its starting currency and its waves, in order.
struct WavePresetGroup {
  int initialCurrency = 0;
  std::vector<Preset> group;
};
BOOST_DESCRIBE_STRUCT(WavePresetGroup, (), (initialCurrency, group))

// The levels an intensity may play; a generation draws one of them.
struct LevelComplexity {
  Intensity difficulty = Intensity::INTENSITY_1;
  std::vector<WavePresetGroup> presetGroups;
};
BOOST_DESCRIBE_STRUCT(LevelComplexity, (), (difficulty, presetGroups))

// Turns an intensity into a level for the endless modes: it draws one of the intensity's preset groups, which
// fixes the starting currency and the waves, and fills each wave from its preset's ranges, class by class. A
// drawn enemy type may be refused, the more likely the more its lanes already hold of its class and the more
// recently the last one of the class went there, which spreads the enemies over the lanes. The working state
// (each class's lanes) is emptied at the start of every generation, so one level's crowding never carries into
// the next; a shared asset is copied before it generates.
class LevelGenerator {
 public:
  struct LaneInfo {
    // The placement position of the class's last enemy sent to the lane, and how many went there.
    int lastPos = 0;
    int presence = 0;
  };
  struct CharacterClassInfo {
    std::vector<LaneInfo> laneInfo;
  };
  using CharacterClassPerWaveDictionary = std::map<CharacterClass, CharacterClassInfo>;

  DataAsset<CharacterClassData> characterClassData;
  // The bonus and health tables of the generated levels; `currency` is the last generation's starting currency.
  GeneralLevelInfo::GenerateData generalLevelInfoGenerator;
  std::vector<WavePreset> wavePresets;
  std::vector<LevelComplexity> levelComplexities;
  CharacterClassPerWaveDictionary characterClassPerWaveDict;

  // Fills the waves for the intensity (nothing for an intensity without an entry) and sets the currency.
  void Generate(std::vector<EnemyWave>& waves, Intensity intensity, const SpawnCorrelation& spawnTable, Random& random);
  void AddWaves(std::vector<EnemyWave>& waves, const std::vector<Preset>& presets, const SpawnCorrelation& spawnTable,
                Random& random);
  // The types with each one's copies by its draw weight: a weight below 1 drops the type, above 1 adds copies.
  std::vector<EnemyTypeID> CheckSpawnBalancing(const std::vector<EnemyTypeID>& types) const;
  // Whether to refuse the type at the placement position it would take (one past the last placed) because every
  // lane it could take is crowded with one of its classes.
  bool CalculateStuckChances(const SpawnCorrelation& spawnTable, EnemyTypeID type,
                             const std::vector<CharacterClass>& classes, int position, Random& random) const;
  // The crowding score that the refusal chance is a third of.
  float StuckScore(const SpawnCorrelation& spawnTable, EnemyTypeID type, const std::vector<CharacterClass>& classes,
                   int position) const;

  // Authoring helpers: number the presets and the complexities by their places.
  void ReorderPresets();
  void ReorderLevelComplexities();

 private:
  void DrawFromClass(CharacterClass enemyClass, EnemyWave& wave, int& position, const SpawnCorrelation& spawnTable,
                     Random& random);
  void PlaceInLanes(EnemyTypeID type, const std::vector<CharacterClass>& classes, int position,
                    const SpawnCorrelation& spawnTable);
  const CharacterClassData::EnemyClassData* ClassesOf(EnemyTypeID type) const;
};
BOOST_DESCRIBE_STRUCT(LevelGenerator, (),
                      (characterClassData, generalLevelInfoGenerator, wavePresets, levelComplexities))

// Wave sizes round to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(float value);

// The faults of a generator's data, each as "field: what": an intensity without presets, an empty group, a
// preset number without a preset, a preset whose ranges run backwards or that draws no enemy, a class the class
// data lacks or that could not spread its enemies (no enemies, maxAtSameTime or proximityDistance below 1), a type
// without its class entry, and an intensity above the bonus or health table.
std::vector<std::string> CheckLevelGenerator(const LevelGenerator& generator);
// The faults of a generator with a scene's spawn table: each type it may draw needs a spawn point there, or its
// enemies would wait for ever and the level would not end.
std::vector<std::string> CheckGeneratorSpawnPoints(const LevelGenerator& generator, const SpawnCorrelation& table);

}  // namespace crankels
