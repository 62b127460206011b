#pragma once
#include <boost/describe/class.hpp>
#include <map>
#include <vector>

#include "game/data/enemy_type_id.h"
#include "game/data/enum_map.h"

namespace crankels {

using EnemyTypeSpawnPointArrayDict = std::map<EnemyTypeID, std::vector<int>>;

// A level's spawn-point table: for each enemy type the spawn points it may use, for each spawn point the room it
// leads to (its lane), and the number of lanes.
struct SpawnCorrelation {
  int roomQuantity = 0;
  EnemyTypeSpawnPointArrayDict correlation;
  std::vector<int> targetRoomsPerSpawn;
};
BOOST_DESCRIBE_STRUCT(SpawnCorrelation, (), (roomQuantity, correlation, targetRoomsPerSpawn))

}  // namespace crankels
