#pragma once
#include "engine/scene/component.h"
#include "game/data/weapon_type.h"

namespace crankels {

// What the rooms need of an enemy: a room can hurt the ice wall that stands in front of it. The enemy's own
// behaviour implements it.
class HouseEnemy : public Component {
 public:
  virtual void TakeDamage(float value, WeaponType type, float damageOvertimeDuration) = 0;
};

}  // namespace crankels
