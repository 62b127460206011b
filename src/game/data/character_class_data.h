#pragma once
#include <boost/describe/class.hpp>
#include <map>
#include <vector>

#include "game/data/character_class.h"
#include "game/data/enemy_type_id.h"
#include "game/data/enum_map.h"

namespace crankels {

// The enemy classes: each class with its types and its spawn limits, and the reverse index from each type to its
// classes and draw weight, which the spawner and the level generator share.
struct CharacterClassData {
  struct CharClassData {
    std::vector<EnemyTypeID> relatedEnemies;
    // Most live enemies of the class in one lane.
    int maxAtSameTime = 0;
    // Seconds between two spawns of the class in one lane.
    float minTimeToWaitOnSpawn = 0;
    // The generator's spacing scale, in enemy positions.
    int proximityDistance = 0;
    BOOST_DESCRIBE_CLASS(CharClassData, (), (relatedEnemies, maxAtSameTime, minTimeToWaitOnSpawn, proximityDistance),
                         (), ())
  };

  struct EnemyClassData {
    int spawnChancesMultiplier = 1;
    std::vector<CharacterClass> relatedClasses;
    BOOST_DESCRIBE_CLASS(EnemyClassData, (), (spawnChancesMultiplier, relatedClasses), (), ())
  };

  std::map<CharacterClass, CharClassData> charClassDict;
  std::map<EnemyTypeID, EnemyClassData> enemyClassDict;

  // Empties every type's class list, then the reverse index.
  void ClearEnemyClassDict();
  // Rebuilds the reverse index from the classes; every weight goes back to 1.
  void LinkEnemiesToClass();
  // A file that writes only the classes gets its reverse index derived when it is read.
  void OnLoaded() {
    if (enemyClassDict.empty()) LinkEnemiesToClass();
  }
};
BOOST_DESCRIBE_STRUCT(CharacterClassData, (), (charClassDict, enemyClassDict))

using CharacterClassDictionary = std::map<CharacterClass, CharacterClassData::CharClassData>;
using EnemyClassArrayDict = std::map<EnemyTypeID, CharacterClassData::EnemyClassData>;

}  // namespace crankels
