#pragma once
#include <boost/describe.hpp>

#include "game/battle/enemies/enemy_projectile.h"

namespace crankels {

class Animator;

// The ice cart's cube: it hops in an arc onto the lane a little ahead of the cart, then slides along the lane to
// the room. A contact during the hop counts only once it has landed; a cube that reaches the lane's end untouched
// stays there.
class IceCube : public EnemyProjectile {
  CRANKELS_COMPONENT(IceCube)
 public:
  Handle<Animator> animator;
  Handle<ParticleSystem> explosion;
  float effectDelay = 0.4f;
  // The top of the hop above the higher of its two ends.
  float arcHeight = 1.5f;

  bool reachedJumpDest = false;
  glm::vec3 jumpPoint{0.0f};
  float jumpSpeed = 6;
  float currentProgress = 0;
  Enemy::Movement movement;
  int direction = 1;
  glm::vec3 positionalOffset{0.0f};
  float explosionTimer = 0;

  void SetUp(Enemy& cart, float offset, float speed, const glm::vec3& positionOffset);

 protected:
  void OnEnable() override;
  void Step() override;

 private:
  glm::vec3 LanePoint(float progress) const;
  glm::vec3 start_{0.0f};
  float hopDistance_ = 0;
  float hopTravelled_ = 0;
  BOOST_DESCRIBE_CLASS(IceCube, (EnemyProjectile), (animator, explosion, effectDelay, arcHeight), (), ())
};

}  // namespace crankels
