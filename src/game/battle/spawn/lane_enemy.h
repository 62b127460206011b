#pragma once
#include <glm/glm.hpp>

#include "engine/scene/handle.h"
#include "game/battle/house/house_enemy.h"
#include "game/data/enemy_type_id.h"

namespace crankels {

class BezierSpline;
class Room;

// What the spawner needs of the enemies it places and keeps in its lanes. The enemy's own behaviour implements
// it; an ice wall standing in a lane is one too.
class LaneEnemy : public HouseEnemy {
 public:
  // The values a level's overrides may replace; a pointer left empty is a value the enemy does not have.
  struct Tunables {
    float* speed = nullptr;
    int* currencyValue = nullptr;
    float* health = nullptr;
    float* damage = nullptr;
    float* damageOvertimeDuration = nullptr;
    float* range = nullptr;
    float* rateOfFire = nullptr;
  };

  Handle<Room> targetRoom;
  EnemyTypeID type = EnemyTypeID::Girl;

  // Sets the path walked to the house and the offset added to each of its points; a walker going right faces right.
  virtual void SetUpMovement(bool goingRight, BezierSpline* spline, const glm::vec3& offset) = 0;
  // Jumps to a share of the path.
  virtual void MoveAhead(float progress) = 0;
  virtual Tunables LevelTunables() = 0;
  // Called once it stands at its spawn point: the stage's skin and depth sorting around the reference point.
  virtual void OnPlaced(const glm::vec3& sortReference) { (void)sortReference; }
};

}  // namespace crankels
