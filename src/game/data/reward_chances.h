#pragma once
#include <boost/describe/class.hpp>
#include <vector>

#include "game/data/power_up_type.h"

namespace crankels {

// The power-ups of each rarity tier that a reward may give, from the rarest to the most common.
struct RewardChances {
  std::vector<PowerUpTypeID> veryLowChances;
  std::vector<PowerUpTypeID> lowChances;
  std::vector<PowerUpTypeID> midChances;
  std::vector<PowerUpTypeID> highChances;
  std::vector<PowerUpTypeID> veryHighChances;
};
BOOST_DESCRIBE_STRUCT(RewardChances, (), (veryLowChances, lowChances, midChances, highChances, veryHighChances))

}  // namespace crankels
