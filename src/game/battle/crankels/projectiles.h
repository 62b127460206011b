#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <string>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "game/battle/display/effects.h"

namespace crankels {

class Crankel;
class HouseEnemy;
class Parabolic;
class Weapon;

// A pooled shot of a launcher: it flies from the weapon to the aim point, notes on contact what it hit, and hits
// through its weapon on its next step. It keeps its weapon's numbers, so a shot whose Crankel is gone in flight
// still lands with them, credited to nobody. Done, it deactivates itself, which hands it back to its pool.
class Projectile : public Component {
 public:
  Handle<SceneObject> body;
  std::string impactSound;

  float projectileSpeed = 10;
  Kept<Weapon> weaponItWasShotFrom;
  glm::vec3 destination{0.0f};
  bool hitEnemy = false;
  Handle<HouseEnemy> enemyHit;
  Handle<Crankel> shooter;

  virtual void SetDestination(const glm::vec3& point);
  virtual void SetDirection();
  virtual void SetUp(Crankel* from, HouseEnemy* target);
  virtual void ShowEffect() {}
  virtual void HideEffect() {}
  void DisableProjectile();

  // One hit through the weapon (or with its numbers when it is gone), the damage multiplied.
  void DamageThroughWeapon(HouseEnemy* enemy, float multiplier = 1) const;
  // Counts a hit on the enemy's counter, through the weapon.
  void CountHit(HouseEnemy* enemy) const;
  // Every enemy on the weapon's layers whose collider meets the capsule from c to c + (0, 0, zRange).
  std::vector<HouseEnemy*> EnemiesInCapsule(const glm::vec3& c, float zRange, float radius) const;
  bool OnWeaponLayers(const SceneObject& target) const;
  // Straight flight; true once there.
  bool FlyStraight();

 protected:
  void OnEnable() override;
  void OnContact(const Contact& contact) override;
  // Whether a contact with this enemy counts.
  virtual bool Counts(HouseEnemy* enemy) const {
    (void)enemy;
    return true;
  }
  float delta() const;
  void SpawnEffect(const TemplateRef& effect, const glm::vec3& at) const;

 private:
  BOOST_DESCRIBE_CLASS(Projectile, (), (body, impactSound), (), ())
};

// A charged bolt: it waits where it was launched until its charge ends, then flies straight at its target.
class Laser : public Projectile {
  CRANKELS_COMPONENT(Laser)
 public:
  Handle<SceneObject> movingSprite;
  Handle<SceneObject> animatorSprite;
  // The longest the charge may last, should no charge clip end it.
  float chargeSeconds = 0.15f;
  // Shown where it lands.
  TemplateRef hitEffect;
  Handle<HouseEnemy> targetEnemy;
  bool charging = false;

  void SetUp(Crankel* from, HouseEnemy* target) override;
  void SetDirection() override {}
  void SetDestination(const glm::vec3& point) override;
  void DoneCharging();

 protected:
  void OnFrame() override;
  bool Counts(HouseEnemy* enemy) const override;
  bool StepCharge();

 private:
  float chargeTimer_ = 0;
  BOOST_DESCRIBE_CLASS(Laser, (Projectile), (movingSprite, animatorSprite, chargeSeconds, hitEffect, DoneCharging), (),
                       ())
};

// A laser that splashes where it lands.
class CatLaser : public Laser {
  CRANKELS_COMPONENT(CatLaser)
 public:
  float zRange = 1;
  float areaRadius = 1.5f;
  float singleDamageMultiplier = 1;
  TemplateRef catFightEffect;

 protected:
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(CatLaser, (Laser), (zRange, areaRadius, singleDamageMultiplier, catFightEffect), (), ())
};

// The arc shots share their flight.
class ArcProjectile : public Projectile {
 public:
  Handle<SceneObject> trail;
  void SetDestination(const glm::vec3& point) override;
  void HideEffect() override;

 protected:
  void OnCreate() override;
  // Arc flight; true once there.
  bool FlyArc();
  Parabolic* parabolicMotion = nullptr;

 private:
  BOOST_DESCRIBE_CLASS(ArcProjectile, (Projectile), (trail), (), ())
};

// Bursts where it lands or on the first enemy it meets: a splash of poison that also slows attacks.
class Diaper : public ArcProjectile {
  CRANKELS_COMPONENT(Diaper)
 public:
  float zRange = 1;
  float areaRadius = 1.5f;
  float singleDamageMultiplier = 1;
  // The drawing in flight, hidden when it bursts.
  Handle<SceneObject> flyingSprite;
  // The burst; the shot leaves once it has played.
  Handle<Explosion> explosion;
  float explosionTimer = 0;
  bool damageDone = false;

  void ApplySlow(HouseEnemy* enemy) const;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(Diaper, (ArcProjectile), (zRange, areaRadius, singleDamageMultiplier, flyingSprite, explosion),
                       (), ())
};

// Flies at its target only; any other enemy it passes through is ignored, an ice wall stops it.
class GolfBall : public ArcProjectile {
  CRANKELS_COMPONENT(GolfBall)
 public:
  Handle<HouseEnemy> targetEnemy;
  void SetUp(Crankel* from, HouseEnemy* target) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;
  bool Counts(HouseEnemy* enemy) const override;

 private:
  BOOST_DESCRIBE_CLASS(GolfBall, (ArcProjectile), (), (), ())
};

// Flies over the crowd and bursts where it lands, or on an ice wall.
class Grenade : public ArcProjectile {
  CRANKELS_COMPONENT(Grenade)
 public:
  float explosionRadius = 2;
  float zRange = 1;
  // The drawing in flight, hidden when it bursts.
  Handle<SceneObject> flyingSprite;
  // The burst; the shot leaves once it has played.
  Handle<Explosion> explosion;
  bool damageDone = false;
  float explosionTimer = 0;

 protected:
  void OnEnable() override;
  void OnFrame() override;
  bool Counts(HouseEnemy* enemy) const override;

 private:
  BOOST_DESCRIBE_CLASS(Grenade, (ArcProjectile), (explosionRadius, zRange, flyingSprite, explosion), (), ())
};

// Bites the first enemy it meets and clings to it for the weapon's fear time.
class Teeth : public ArcProjectile {
  CRANKELS_COMPONENT(Teeth)
 public:
  float attachSpeed = 20;
  bool attached = false;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  Routine Attach();
  BOOST_DESCRIBE_CLASS(Teeth, (ArcProjectile), (attachSpeed), (), ())
};

}  // namespace crankels
