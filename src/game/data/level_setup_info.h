#pragma once
#include <boost/describe/class.hpp>
#include <vector>

#include "game/data/crankel_type_id.h"
#include "game/data/enemy_type_id.h"
#include "game/data/intensity.h"

namespace crankels {

class LevelGenerator;
class Random;
struct SpawnCorrelation;

// One wave of a level: the delay before its first spawn, the range each gap between spawns is drawn from, and its
// enemies in spawn order.
struct EnemyWave {
  float initialDelay = 0;
  float minTimeBetweenSpawns = 0;
  float maxTimeBetweenSpawns = 0;
  std::vector<EnemyTypeID> enemies;
};
BOOST_DESCRIBE_STRUCT(EnemyWave, (), (initialDelay, minTimeBetweenSpawns, maxTimeBetweenSpawns, enemies))

// What a level plays: its waves and, when the selection is fixed, the Crankel types it brings and the tips its
// selection screen may show.
struct LevelSetupInfo {
  bool disableCrankelSelection = false;
  bool disablePanicButton = false;
  std::vector<int> customTips;
  std::vector<CrankelTypeID> crankels;
  std::vector<EnemyWave> enemyWaves;

  // The level's enemy count: every entry of every wave.
  int EnemyCount() const;
  // Empties the Crankels and the waves, then lets the generator fill the waves. Without a generator the level
  // is left without waves.
  void SetUpLevel(LevelGenerator* generator, Intensity intensity, const SpawnCorrelation& spawnTable, Random& random);
  // Every Crankel type but the base one, in their order.
  void FillCrankels();
};
BOOST_DESCRIBE_STRUCT(LevelSetupInfo, (),
                      (disableCrankelSelection, disablePanicButton, customTips, crankels, enemyWaves))

}  // namespace crankels
