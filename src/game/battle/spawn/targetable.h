#pragma once
#include "game/battle/spawn/lane_enemy.h"
#include "game/data/weapon_type.h"

namespace crankels {

class HouseCrankel;

// What a Crankel's weapon needs of an enemy in its lane, besides the damage every lane enemy takes: the reach
// of its attack (compared with the weapon's), the hit counter that Crankels of one type fill, the kill credit,
// and the crowd control that a full counter brings. The enemy's own behaviour implements it; a lane enemy that
// does not (an ice wall) only takes damage.
class Targetable : public LaneEnemy {
 public:
  // How far from the room's edge it attacks from.
  virtual float AttackRange() const = 0;
  // Counts one hit by this Crankel on its counter (nothing for a wear-off time of 0) and remembers the Crankel
  // for the kill credit; none when the shooter is gone.
  virtual void HitByCrankel(HouseCrankel* crankel, float timeBeforeStacksWearOff) = 0;
  // Its health has run out; it dies on its next step.
  virtual bool CheckIfDead() const = 0;
  virtual int TimesHitByCrankel() const = 0;
  // The counter and its time back to 0.
  virtual void ConsumeStacks() = 0;
  virtual bool IsWeakTo(WeaponType type) const = 0;
  // Crowd control; a value of 0 does nothing.
  virtual void GetScared(float seconds) = 0;
  virtual void ReduceMovementSpeed(float percent, float seconds) = 0;
  virtual void ReduceAttackSpeed(float percent, float seconds) = 0;
  virtual void GetStunned(float seconds) = 0;
};

}  // namespace crankels
