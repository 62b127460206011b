#pragma once
#include <boost/describe/class.hpp>
#include <map>
#include <vector>

#include "game/data/crankel_type_id.h"
#include "game/data/enemy_type_id.h"
#include "game/data/enum_map.h"

namespace crankels {

// One level's overrides of enemy and Crankel stats. A stat replaces the unit's own value only where its
// overrideValue is set; the entries of a type apply in order, so a later applying entry wins.
struct LevelModifier {
  template <typename T>
  struct BasicStat {
    T stat{};
    bool overrideValue = false;

    BasicStat() = default;
    BasicStat(T value) : stat(value) {}
    // Writes the stat into a unit's value when it overrides it.
    void ApplyTo(T& value) const {
      if (overrideValue) value = stat;
    }
    BOOST_DESCRIBE_CLASS(BasicStat, (), (stat, overrideValue), (), ())
  };

  struct GeneralAttackModifier {
    BasicStat<float> range;
    BasicStat<float> damage;
    BasicStat<float> rateOfFire;
    BasicStat<float> damageOvertimeDuration;
    BOOST_DESCRIBE_CLASS(GeneralAttackModifier, (), (range, damage, rateOfFire, damageOvertimeDuration), (), ())
  };

  struct EnemyStatModifier {
    BasicStat<float> speed;
    BasicStat<int> currencyValue;
    BasicStat<float> maxHealth;
    BOOST_DESCRIBE_CLASS(EnemyStatModifier, (), (speed, currencyValue, maxHealth), (), ())
  };

  // Applies to an enemy of its type spawned anywhere (applyAllSpawns) or at one of the listed spawn points.
  struct EnemyModifier {
    std::vector<int> spawnPointIds;
    bool applyAllSpawns = false;
    GeneralAttackModifier attackModifier;
    EnemyStatModifier baseModifier;

    bool AppliesAt(int spawnPointId) const;
    BOOST_DESCRIBE_CLASS(EnemyModifier, (), (spawnPointIds, applyAllSpawns, attackModifier, baseModifier), (), ())
  };

  // Applies to a Crankel of its type in any room (applyAllRooms) or in a room whose node number is listed.
  struct CrankelModifier {
    std::vector<int> roomIds;
    bool applyAllRooms = false;
    GeneralAttackModifier attackModifier;

    bool AppliesIn(int roomNode) const;
    BOOST_DESCRIBE_CLASS(CrankelModifier, (), (roomIds, applyAllRooms, attackModifier), (), ())
  };

  std::map<EnemyTypeID, std::vector<EnemyModifier>> enemyModifiers;
  std::map<CrankelTypeID, std::vector<CrankelModifier>> crankelModifiers;
};
BOOST_DESCRIBE_STRUCT(LevelModifier, (), (enemyModifiers, crankelModifiers))

using EnemyLevelModifierDictionary = std::map<EnemyTypeID, std::vector<LevelModifier::EnemyModifier>>;
using CrankelLevelModifierDictionary = std::map<CrankelTypeID, std::vector<LevelModifier::CrankelModifier>>;

inline bool LevelModifier::EnemyModifier::AppliesAt(int spawnPointId) const {
  if (applyAllSpawns) return true;
  for (int id : spawnPointIds)
    if (id == spawnPointId) return true;
  return false;
}

inline bool LevelModifier::CrankelModifier::AppliesIn(int roomNode) const {
  if (applyAllRooms) return true;
  for (int id : roomIds)
    if (id == roomNode) return true;
  return false;
}

}  // namespace crankels
