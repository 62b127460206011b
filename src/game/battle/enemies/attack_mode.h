#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace crankels {

class Enemy;
class IceWall;
class ParticleSystem;
class Room;

// How an enemy hurts its room. It sits on a child of the enemy, the attack point where its shots and effects
// start; that child is mirrored with the body, so the sign of its x scale is the enemy's facing. The enemy calls
// DealDamage at the hit moment of each attack. Every room hit goes through the room's own operations, which a
// shield stops. Every onHitStacks-th hit also slows the room's Crankel for a while (0 or less never does).
class AttackMode : public Component {
 public:
  float range = 1;
  float damage = 1;
  float rateOfFire = 1;
  float damageOvertimeDuration = 0;
  // The layers of the rooms this enemy may attack, by name.
  std::vector<std::string> targetLayer;
  int onHitStacks = 0;
  float atkSpdReduction = 0;
  float atkSpdRedDuration = 0;
  int stacksCounter = 0;

  // The layers of targetLayer as a mask, resolved on first use: the names are fixed once the content is loaded,
  // and a visitor asks at every step of its walk.
  LayerMask targetMask() const;
  bool Targets(int layer) const { return layer >= 0 && layer < 32 && ((targetMask() >> layer) & 1u); }
  // The attack point's facing: -1 when mirrored.
  float facing() const;

  virtual void DealDamage(Room& room, Enemy& enemy) = 0;
  virtual void DamageTarget(Room& room);
  // A shot of this mode landing after its enemy has gone: the room is hit with the mode's numbers, and nothing
  // that the mode itself would go on doing (a count, smoke, a wall) follows.
  virtual void LandWithoutShooter(Room& room) const;
  virtual void ShowEffect() {}
  virtual void HideEffect() {}

 protected:
  // Takes a copy of an effect template from the stage's effects pool, at the attack point, facing as it faces.
  SceneObject* SpawnEffect(const TemplateRef& effect, bool activate = true) const;
  void CountHit(Room& room);

 private:
  mutable LayerMask targetMask_ = 0;
  mutable bool targetMaskKnown_ = false;
  BOOST_DESCRIBE_CLASS(AttackMode, (),
                       (range, damage, rateOfFire, damageOvertimeDuration, targetLayer, onHitStacks, atkSpdReduction,
                        atkSpdRedDuration),
                       (), ())
};

// A blow: the room is hit at once.
class Direct : public AttackMode {
  CRANKELS_COMPONENT(Direct)
 public:
  void DealDamage(Room& room, Enemy& enemy) override;

 private:
  BOOST_DESCRIBE_CLASS(Direct, (AttackMode), (), (), ())
};

// Bursts of consecutiveAttacks blows at the normal rate, then a pause of attackIntervalDuration.
class DirectConsecutive : public AttackMode {
  CRANKELS_COMPONENT(DirectConsecutive)
 public:
  float attackIntervalDuration = 2;
  int consecutiveAttacks = 3;
  int hits = 0;
  float normalAttackSpeed = 0;

  void DealDamage(Room& room, Enemy& enemy) override;

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(DirectConsecutive, (AttackMode), (attackIntervalDuration, consecutiveAttacks), (), ())
};

// A stink: every onHitStacks-th hit fills the room with smoke a moment later, unless it is smoky or shielded.
class Blind : public AttackMode {
  CRANKELS_COMPONENT(Blind)
 public:
  void LandWithoutShooter(Room& room) const override;
  TemplateRef smoke;
  float blindDuration = 4;
  TemplateRef smokeAttackEffect;
  float smokeOnCrankelDelay = 0.5f;

  void DealDamage(Room& room, Enemy& enemy) override;
  void DamageTarget(Room& room) override;
  void ShowEffect() override;

 private:
  Routine SmokeRoom(Handle<Room> room);
  BOOST_DESCRIBE_CLASS(Blind, (AttackMode), (smoke, blindDuration, smokeAttackEffect, smokeOnCrankelDelay), (), ())
};

// One shot, flying level at the attack point's height to the room.
class ProjectileMode : public AttackMode {
  CRANKELS_COMPONENT(ProjectileMode)
 public:
  TemplateRef projectile;
  float projectileSpeed = 8;
  Handle<ParticleSystem> particles;

  void DealDamage(Room& room, Enemy& enemy) override;
  void ShowEffect() override;

 private:
  BOOST_DESCRIBE_CLASS(ProjectileMode, (AttackMode), (projectile, projectileSpeed, particles), (), ())
};

// One shot aimed at the room's own position, with an effect at the attack point facing the way it flies.
class ProjectileModeSpecial : public AttackMode {
  CRANKELS_COMPONENT(ProjectileModeSpecial)
 public:
  TemplateRef projectile;
  float projectileSpeed = 8;
  TemplateRef effect;
  bool resetAnimator = false;
  bool effectDirection = false;

  void DealDamage(Room& room, Enemy& enemy) override;
  void ShowEffect() override;

 private:
  BOOST_DESCRIBE_CLASS(ProjectileModeSpecial, (AttackMode), (projectile, projectileSpeed, effect, resetAnimator), (),
                       ())
};

// A volley: quantity shots, timeBetweenSpawns apart, each at a height a little above or below the attack point. A
// volley goes on while its enemy is stunned or scared, and ends with it.
class MultiProjectileMode : public AttackMode {
  CRANKELS_COMPONENT(MultiProjectileMode)
 public:
  TemplateRef projectile;
  float projectileSpeed = 8;
  int quantity = 3;
  float minMaxVariation = 0.2f;
  float timeBetweenSpawns = 0.2f;

  void DealDamage(Room& room, Enemy& enemy) override;

 private:
  Routine Volley(glm::vec3 target);
  BOOST_DESCRIBE_CLASS(MultiProjectileMode, (AttackMode),
                       (projectile, projectileSpeed, quantity, minMaxVariation, timeBetweenSpawns), (), ())
};

// A drum beat: hits the room and, every onHitStacks-th hit (the first one included), hastens the enemies in
// the range in front of it.
class Inspire : public AttackMode {
  CRANKELS_COMPONENT(Inspire)
 public:
  float attackSpeedBuff = 30;
  float buffDuration = 4;
  float zRange = 1;
  float height = 1;
  std::vector<std::string> enemyLayerMask;
  TemplateRef effect;

  void DealDamage(Room& room, Enemy& enemy) override;
  void ShowEffect() override;
  void HideEffect() override {}

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(Inspire, (AttackMode), (attackSpeedBuff, buffDuration, zRange, height, enemyLayerMask, effect),
                       (), ())
};

// Throws ice cubes that hop onto the lane and slide into the room; its first throw puts up a hidden ice wall in
// front of the room, and every cube that lands builds it one step further.
class IceCart : public AttackMode {
  CRANKELS_COMPONENT(IceCart)
 public:
  void LandWithoutShooter(Room& room) const override;
  TemplateRef projectile;
  float projectileSpeed = 6;
  Handle<ParticleSystem> particles;
  float jumpOffsetProgress = 0.02f;
  float jumpSpeed = 6;
  glm::vec3 cubeOffset{0.0f};
  TemplateRef iceWallTemplate;
  int hitStacks = 4;
  Handle<IceWall> iceWall;

  void DealDamage(Room& room, Enemy& enemy) override;
  void DamageTarget(Room& room) override;
  void ShowEffect() override;

 private:
  BOOST_DESCRIBE_CLASS(IceCart, (AttackMode),
                       (projectile, projectileSpeed, particles, jumpOffsetProgress, jumpSpeed, cubeOffset,
                        iceWallTemplate, hitStacks),
                       (), ())
};

// The boxing glove that one enemy's attack clip sends out.
class ClownGlove : public Component {
  CRANKELS_COMPONENT(ClownGlove)
 public:
  TemplateRef glove;
  Handle<SceneObject> spawnPosition;

  void Spawn();

 private:
  BOOST_DESCRIBE_CLASS(ClownGlove, (), (glove, spawnPosition, Spawn), (), ())
};

}  // namespace crankels
