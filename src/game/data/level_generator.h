#pragma once
#include <vector>

#include "game/data/general_level_info.h"
#include "game/data/intensity.h"
#include "game/data/level_setup_info.h"
#include "game/data/spawn_correlation.h"

namespace crankels {

// What the level holder needs of the endless modes' level generator: waves for an intensity, and the bonus,
// health and currency tables that go with them. A generation sets the table's currency before it returns.
class LevelGenerator {
 public:
  virtual ~LevelGenerator() = default;
  virtual void Generate(std::vector<EnemyWave>& waves, Intensity intensity, const SpawnCorrelation& spawnTable) = 0;
  virtual const GeneralLevelInfo::GenerateData& generalLevelInfoGenerator() const = 0;
};

}  // namespace crankels
