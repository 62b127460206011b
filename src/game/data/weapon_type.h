#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// A hit's damage type, matched against an enemy's weaknesses (double damage) and strengths (half).
enum class WeaponType : int { Normal = 0, Fire = 1, Ice = 2, Poison = 3, Electric = 4 };
BOOST_DESCRIBE_ENUM(WeaponType, Normal, Fire, Ice, Poison, Electric)

}  // namespace crankels
