/*
 * Moves the pooled shots of power-ups and applies their damage and slowing. A shot is placed,
 * given its target by SetUp and then activated; OnEnable clears what the last use left behind but
 * keeps what SetUp stored. The missile follows the target's path backwards until it arrives or a
 * contact sets hitEnemy, then bursts, while the slowing shot strikes its destination on its first
 * frame. Both end by deactivating their object, and `timer` measures the burst of the one and the
 * stay of the other.
 */
#include "game/battle/powerups/power_up_projectiles.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/lane_enemy.h"

namespace crankels {
namespace {

// The enemy a collider belongs to: on its object or one above it.
HouseEnemy* EnemyOf(const Collider* collider) {
  return collider ? collider->object().GetComponentInParent<HouseEnemy>() : nullptr;
}

// Climbs from the enemy's object through its parents and takes the first match, so the seam may
// sit above the enemy component.
PowerUpEnemy* SeamOf(HouseEnemy* enemy) {
  for (const SceneObject* at = enemy ? &enemy->object() : nullptr; at; at = at->parent())
    if (auto* seam = FindOn<PowerUpEnemy>(*at)) return seam;
  return nullptr;
}

void Show(const Handle<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetActive(shown);
}

}  // namespace

void PowerUpProjectile::OnEnable() {
  timer = 0;
  Show(picture, true);
  hitEnemy = false;
}

// Compares the target with the shot's own position, so the shot must already stand at its launch
// point. Taking the absolute scale first keeps a reused shot from inheriting its last flip: -2
// becomes 2 for a target on the left and -2 for one on the right.
void PowerUpProjectile::SetUp(LaneEnemy* target, float seconds) {
  if (!target) return;
  destination = target->object().WorldPosition();
  duration = seconds;
  if (SceneObject* shown = body.get()) {
    const float size = std::abs(shown->transform().scale.x);
    shown->transform().scale.x = destination.x < object().WorldPosition().x ? size : -size;
  }
}

void PowerUpProjectile::OnContact(const Contact& contact) {
  if (hitEnemy || contact.phase == ContactPhase::Exit) return;
  // A missing collider passes layer -1, which InMask rejects for every mask.
  if (!InMask(enemyLayerMask, contact.other ? contact.other->layer() : -1)) return;
  HouseEnemy* enemy = EnemyOf(contact.other);
  if (enemy && !enemy->object().HasTag("Wall")) hitEnemy = true;
}

void PowerUpMissile::OnEnable() {
  PowerUpProjectile::OnEnable();
  damageDone = false;
  reachedTarget = false;
  if (Explosion* burst = explosion.get()) burst->ResetAnimator();
}

// Enemies' progress grows towards the house, so the missile starts at 1 and counts down to the
// target's progress at launch. Without a seam there is no path: the missile stays put, counts down
// to 0 and bursts there.
void PowerUpMissile::SetUp(LaneEnemy* target, float seconds) {
  PowerUpProjectile::SetUp(target, seconds);
  if (!target) return;
  const PowerUpEnemy* seam = SeamOf(target);
  movement = seam ? seam->CurrentWalk() : PowerUpEnemy::Walk{};
  currentProgress = 1;
  targetProgress = movement.progress;
  direction = target->object().WorldPosition().x < object().WorldPosition().x ? 1 : -1;
  // Puts the missile on the path before it is activated. The direction is taken first, since this
  // moves the object away from its launch point.
  Step(0);
}

void PowerUpMissile::Step(float delta) {
  // A speed of 50 covers half the path in a second; a frame of 0.1 s lowers progress by 0.05.
  currentProgress -= projectileSpeed * delta * 0.01f;
  const BezierSpline* path = movement.path;
  if (!path) return;
  const float progress = std::clamp(currentProgress, 0.0f, 1.0f);
  object().SetWorldPosition(path->PointAt(progress) + movement.offset);
  const glm::vec3 facing = glm::vec3(0, 0, 1) * static_cast<float>(direction);
  // Crossing with the signed depth axis keeps the picture upright on both sides: path direction
  // (1, 0) with direction 1 and (-1, 0) with direction -1 both give an up of (0, 1) and an angle
  // of 0. A zero-length result leaves the rotation unchanged.
  const glm::vec3 across = glm::cross(facing, path->DirectionAt(progress));
  const glm::vec3 up = glm::length(across) > 0.00001f ? glm::normalize(across) : glm::vec3(0.0f);
  if (glm::length(up) > 0) {
    const float angle = std::atan2(-up.x, up.y);
    object().transform().rotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
  }
}

void PowerUpMissile::OnFrame() {
  const float delta = world().clock().delta();
  if (reachedTarget || hitEnemy) {
    // The timer stands still during flight, so 0 marks the start of the burst. With frames of 0.1
    // s the burst sees 0, 0.1, 0.2 and 0.3, and the damage falls on the fourth.
    if (timer == 0) {
      Show(picture, false);
      if (Explosion* burst = explosion.get()) burst->Explode();
    }
    if (timer > damageDelay && !damageDone) {
      const glm::vec3 at = object().WorldPosition();
      for (Collider* hit : Physics::Of(world()).OverlapCapsule(at, at + glm::vec3(0, 0, zRange), radius, enemyLayerMask,
                                                               Triggers::Include))
        if (HouseEnemy* enemy = EnemyOf(hit)) enemy->TakeDamage(damage, WeaponType::Normal, 0);
      damageDone = true;
    }
    const Explosion* burst = explosion.get();
    // It leaves once its burst has played, and never before its blast has hit.
    if (damageDone && timer > (burst ? burst->explosionLength : 0.0f)) {
      if (Explosion* shown = explosion.get()) shown->ResetAnimator();
      object().SetActive(false);
      return;
    }
    timer += delta;
    return;
  }
  if (currentProgress <= targetProgress) {
    reachedTarget = true;
    return;
  }
  Step(delta);
}

// Stores the target's place without turning the body, unlike the base version.
void SlowASMov::SetUp(LaneEnemy* target, float seconds) {
  if (!target) return;
  destination = target->object().WorldPosition();
  duration = seconds;
}

void SlowASMov::OnEnable() {
  PowerUpProjectile::OnEnable();
  struck_ = false;
}

void SlowASMov::OnFrame() {
  // The strike comes before the duration check, so a duration of 0 still hits once. Enemies that
  // enter the box later are not affected.
  if (!struck_) {
    struck_ = true;
    object().SetWorldPosition(destination);
    for (Collider* hit : Physics::Of(world()).OverlapBox(destination, glm::vec3(radius * 0.5f, height, zRange),
                                                         glm::quat(1, 0, 0, 0), enemyLayerMask, Triggers::Include)) {
      HouseEnemy* enemy = EnemyOf(hit);
      if (!enemy) continue;
      enemy->TakeDamage(damage, WeaponType::Normal, 0);
      if (PowerUpEnemy* seam = SeamOf(enemy)) {
        seam->ReduceAttackSpeed(attSpeedReduction, duration);
        seam->ReduceMovementSpeed(movSpeedReduction, duration);
      }
    }
  }
  if (timer >= duration) {
    object().SetActive(false);
    return;
  }
  timer += world().clock().delta();
}

}  // namespace crankels
