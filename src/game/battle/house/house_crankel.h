#pragma once
#include "engine/scene/component.h"
#include "game/data/crankel_type_id.h"

namespace crankels {

class HouseEnemy;

// What the house and its rooms need of a Crankel: the room effects reach the Crankel that holds the room through
// these. The Crankel's own behaviour implements them.
class HouseCrankel : public Component {
 public:
  // The enemies beaten by its hits: an enemy credits the last Crankel that hit it when it leaves.
  int killCount = 0;

  // Slows its shots by a percentage for a while.
  virtual void ReduceAttackSpeed(float percent, float seconds) = 0;
  // Makes it shoot this enemy (an ice wall in front of its room) until the enemy is gone.
  virtual void SwitchTarget(HouseEnemy* enemy) = 0;
  // Smoke in its room: it cannot see, and says so.
  virtual void Blinded() = 0;
  // The smoke is gone.
  virtual void Sighted() = 0;

  // What an enemy needs of the Crankel that hit it: its type, since hits by one type add up.
  virtual CrankelTypeID CrankelType() const { return CrankelTypeID::Laser; }
};

}  // namespace crankels
