#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/battle/display/effects.h"
#include "game/battle/powerups/power_up_seams.h"

namespace crankels {

class Collider;
class LaneEnemy;

inline bool InMask(LayerMask mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

// A pooled shot of a power-up: set up with its target, then activated; back to its pool when done. Its hits are
// Normal damage with no damage over time and no Crankel behind them, so they count no stacks and give no kill
// credit. A trigger contact only marks the hit; the next frame acts on it.
class PowerUpProjectile : public Component {
 public:
  LayerMask enemyLayerMask = allLayers;
  // The shot's picture, hidden when it bursts.
  Handle<SceneObject> picture;
  Handle<SceneObject> body;
  float radius = 1;
  float zRange = 1;
  float damage = 0;
  float projectileSpeed = 0;
  float timer = 0;
  float duration = 0;
  glm::vec3 destination{0.0f};
  bool hitEnemy = false;

  virtual void SetUp(LaneEnemy* target, float seconds);

 protected:
  void OnEnable() override;
  void OnContact(const Contact& contact) override;

 private:
  BOOST_DESCRIBE_CLASS(PowerUpProjectile, (), (enemyLayerMask, picture, body, radius, zRange, damage, projectileSpeed),
                       (), ())
};

// Flies back along the target's lane from the house end at `projectileSpeed` percent of the path a second and
// explodes where the target was at launch, or earlier on touching an enemy; a quarter second into the explosion
// it hurts every enemy within `radius` of its line in depth.
class PowerUpMissile : public PowerUpProjectile {
  CRANKELS_COMPONENT(PowerUpMissile)
 public:
  // The burst; the missile leaves once it has played.
  Handle<Explosion> explosion;
  bool damageDone = false;
  float currentProgress = 1;
  PowerUpEnemy::Walk movement;
  float targetProgress = 0;
  bool reachedTarget = false;
  int direction = 1;

  void SetUp(LaneEnemy* target, float seconds) override;

  static constexpr float damageDelay = 0.25f;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Step(float delta);
  BOOST_DESCRIBE_CLASS(PowerUpMissile, (PowerUpProjectile), (explosion), (), ())
};

// Strikes the box around its target once, hurting and slowing (movement and attacks) every enemy in it for its
// duration, and stays that long.
class SlowASMov : public PowerUpProjectile {
  CRANKELS_COMPONENT(SlowASMov)
 public:
  float height = 1;
  float movSpeedReduction = 0;
  float attSpeedReduction = 0;

  void SetUp(LaneEnemy* target, float seconds) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  // Struck once, also when paused frames keep the timer at 0.
  bool struck_ = false;
  BOOST_DESCRIBE_CLASS(SlowASMov, (PowerUpProjectile), (height, movSpeedReduction, attSpeedReduction), (), ())
};

}  // namespace crankels
