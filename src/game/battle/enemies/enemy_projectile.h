#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "game/battle/display/effects.h"
#include "game/battle/enemies/enemy.h"

namespace crankels {

class AttackMode;
class Room;
class SpriteRenderer;

// A pooled shot of an enemy. Its attack mode takes it from the projectiles pool, sets its speed, itself and the
// destination, and activates it. The first contact with a room collider on the mode's target layers is kept and
// applied by the next step through the mode's room hit; the shot then returns to the pool by deactivating
// itself. Every shot leaves when the stage stops running. A shot whose enemy is gone lands with that enemy's
// numbers and credits nothing.
class EnemyProjectile : public Component {
 public:
  Handle<SceneObject> body;
  float projectileSpeed = 8;
  Kept<AttackMode> attackModeUsed;
  glm::vec3 destination{0.0f};
  bool hitTarget = false;
  Handle<Room> targetHit;

  virtual void SetDestination(const glm::vec3& point) { destination = point; }
  // Mirrors the body to the firing attack point's facing; true when it faces left.
  bool CheckDirection();
  virtual void DisableProjectile();

 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnContact(const Contact& contact) override;
  // The base step of every frame: a shot leaves when the stage is not running.
  void BaseStep();
  // Flies straight toward the destination; false once it is there.
  bool Fly();
  bool AtDestination() const;
  // The mode's room hit, or, when the mode's enemy is gone, the room hit with its numbers.
  void HitRoom(Room& room) const;
  SpriteRenderer* BodySprite() const;
  virtual void Step() = 0;

 private:
  BOOST_DESCRIBE_CLASS(EnemyProjectile, (), (body), (), ())
};

// Hits the room it reaches; one that reaches its destination untouched waits there until the stage stops.
class BasicEP : public EnemyProjectile {
  CRANKELS_COMPONENT(BasicEP)
 protected:
  void OnEnable() override;
  void Step() override;

 private:
  BOOST_DESCRIBE_CLASS(BasicEP, (EnemyProjectile), (), (), ())
};

// Bursts on the room it hits and leaves once the burst has played; one that reaches its destination untouched
// leaves at once.
class CookieBullet : public EnemyProjectile {
  CRANKELS_COMPONENT(CookieBullet)
 public:
  // The burst played on a hit; the shot leaves once it has played.
  Handle<Explosion> explosion;
  std::vector<Handle<SceneObject>> particlesContainers;
  float explosionTimer = 0;

  void SetDestination(const glm::vec3& point) override;

 protected:
  void OnEnable() override;
  void Step() override;

 private:
  BOOST_DESCRIBE_CLASS(CookieBullet, (EnemyProjectile), (explosion, particlesContainers), (), ())
};

// Sets the room it hits on fire, unless it burns already or is shielded.
class Fireball : public EnemyProjectile {
  CRANKELS_COMPONENT(Fireball)
 public:
  TemplateRef fire;
  int roomCustomPosition = 0;

 protected:
  void OnEnable() override;
  void Step() override;

 private:
  BOOST_DESCRIBE_CLASS(Fireball, (EnemyProjectile), (fire, roomCustomPosition), (), ())
};

// A sneeze: splashes the screen, hurts the room and slimes the room's Crankel.
class Mucus : public EnemyProjectile {
  CRANKELS_COMPONENT(Mucus)
 public:
  TemplateRef mucusOnCrankelEffect;
  glm::vec3 effectOffset{0.0f};

 protected:
  void Step() override;

 private:
  BOOST_DESCRIBE_CLASS(Mucus, (EnemyProjectile), (mucusOnCrankelEffect, effectOffset), (), ())
};

}  // namespace crankels
