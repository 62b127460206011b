/*
 * Counts a level's enemies and refills its lists, the waves through a generator and the Crankels
 * from the enumeration's description. Both refills clear first, so repeating one never piles new
 * entries on old.
 */
#include "game/data/level_setup_info.h"

#include "game/data/level_generator.h"

namespace crankels {

int LevelSetupInfo::EnemyCount() const {
  int count = 0;
  for (const auto& wave : enemyWaves) count += static_cast<int>(wave.enemies.size());
  return count;
}

void LevelSetupInfo::SetUpLevel(LevelGenerator* generator, Intensity intensity, const SpawnCorrelation& spawnTable,
                                Random& random) {
  crankels.clear();
  enemyWaves.clear();
  if (generator) generator->Generate(enemyWaves, intensity, spawnTable, random);
}

void LevelSetupInfo::FillCrankels() {
  crankels.clear();
  // A type missing from the enumeration's description is missing here too.
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<CrankelTypeID>>([&](auto type) {
    if (type.value != CrankelTypeID::Laser) crankels.push_back(type.value);
  });
}

}  // namespace crankels
