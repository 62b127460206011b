#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// What a unit's card and gallery entry show it can do.
enum class Ability : int {
  Stun = 0,
  LongRange = 1,
  ShortRange = 2,
  Fear = 3,
  Slow = 4,
  AttackSpeedReduction = 5,
  Blind = 6,
  DamageOvertime = 7,
  Block = 8,
  AreaOfEffect = 9,
  ImmuneToFear = 10,
  ImmuneToStun = 11,
  ConsistentAttacks = 12,
  MidRange = 13,
  AttackSpeedIncrease = 14,
  TargetsFarthestFirst = 15,
};
BOOST_DESCRIBE_ENUM(Ability, Stun, LongRange, ShortRange, Fear, Slow, AttackSpeedReduction, Blind, DamageOvertime,
                    Block, AreaOfEffect, ImmuneToFear, ImmuneToStun, ConsistentAttacks, MidRange, AttackSpeedIncrease,
                    TargetsFarthestFirst)

// What a unit's card and gallery entry show it cannot do: fight in aerial rooms, or get past walls.
enum class Restriction : int { Air = 0, Walls = 1 };
BOOST_DESCRIBE_ENUM(Restriction, Air, Walls)

}  // namespace crankels
