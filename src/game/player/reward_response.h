#pragma once
#include <cstdint>

#include "game/data/power_up_type.h"

namespace crankels {

// The reward-for-playing answer: whether the backend grants it, whether it has answered yet, and what it was
// asked to grant.
struct RewardResponse {
  bool rewarded = false;
  bool responded = false;
  PowerUpTypeID powerUp = PowerUpTypeID::PutOutFire;
  std::int32_t powerUpAmount = 0;
  std::int32_t coins = 0;
};

}  // namespace crankels
