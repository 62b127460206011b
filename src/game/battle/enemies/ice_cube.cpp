/*
 * Moves a cube in three stages: a hop from where it stands to a point on the cart's lane, a slide
 * along the spline, and a burst with damage once a hit is recorded. SetUp prepares the hop and
 * must run before the first Step, after the cube has been placed, because it takes the current
 * position as the start.
 */
#include "game/battle/enemies/ice_cube.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {

void IceCube::OnEnable() {
  EnemyProjectile::OnEnable();
  reachedJumpDest = false;
  if (SceneObject* shown = body.get()) shown->SetActive(true);
  if (Animator* played = animator.get()) played->SetBool("Moving", false);
  explosionTimer = 0;
}

// Without a spline the lane shrinks to the sum of the two offsets.
glm::vec3 IceCube::LanePoint(float progress) const {
  const BezierSpline* spline = movement.spline.get();
  return (spline ? spline->PointAt(progress) : glm::vec3(0.0f)) + movement.offset + positionalOffset;
}

void IceCube::SetUp(Enemy& cart, float offset, float speed, const glm::vec3& positionOffset) {
  jumpSpeed = speed;
  positionalOffset = positionOffset;
  movement = cart.movement;
  // Progress runs to 1 at the lane's end: a cart at 0.3 with an offset of 0.05 sends the cube to
  // 0.35.
  currentProgress = cart.movement.progress + offset;
  jumpPoint = LanePoint(currentProgress);
  start_ = object().WorldPosition();
  direction = jumpPoint.x < start_.x ? 1 : -1;
  hopDistance_ = std::fabs(jumpPoint.x - start_.x);
  hopTravelled_ = 0;
}

void IceCube::Step() {
  if (!object().activeSelf()) return;
  const float delta = world().clock().delta();
  if (!reachedJumpDest) {
    const glm::vec3 at = object().WorldPosition();
    const glm::vec3 gap = jumpPoint - at;
    // Compares the squared distance, so the cube has landed within 0.01 units. A hit recorded
    // during the hop waits until this has happened.
    if (glm::dot(gap, gap) < 0.0001f) {
      reachedJumpDest = true;
      if (Animator* played = animator.get()) played->SetBool("Moving", true);
      return;
    }
    // An arc over the way from where the cube left to the jump point: across by jumpSpeed a second, and up and
    // down over the highest end by arcHeight. Two ends at one x make a straight drop that still arrives.
    const float whole = std::max(hopDistance_, glm::length(jumpPoint - start_));
    hopTravelled_ = std::min(hopTravelled_ + jumpSpeed * delta, whole);
    const float t = whole > 0 ? hopTravelled_ / whole : 1.0f;
    glm::vec3 next = start_ + (jumpPoint - start_) * t;
    // With arcHeight 1.5, t = 0.5 adds 4 * 1.5 * 0.25 = 1.5 to the straight line between the ends;
    // t = 0 and t = 1 add nothing.
    next.y += 4 * arcHeight * t * (1 - t);
    object().SetWorldPosition(t >= 1 ? jumpPoint : next);
    return;
  }
  if (!hitTarget) {
    if (currentProgress >= 1) return;
    currentProgress += delta * projectileSpeed * Enemy::MOV_SPEED_NORMALIZER;
    object().SetWorldPosition(LanePoint(currentProgress));
    if (const BezierSpline* spline = movement.spline.get()) {
      const glm::vec3 up =
          glm::cross(spline->DirectionAt(currentProgress), glm::vec3(0, 0, 1) * static_cast<float>(direction));
      // A cross product near zero has no direction to normalize, so the cube stands unrotated
      // instead.
      object().transform().rotation =
          glm::length(up) < 0.00001f ? glm::quat(1, 0, 0, 0) : glm::quat(glm::vec3(0, 1, 0), glm::normalize(up));
    }
    return;
  }
  // As with the cookie, 0 marks the first frame of the burst; the cube stays active until
  // effectDelay has passed so that the particles can play.
  if (explosionTimer == 0) {
    if (SceneObject* shown = body.get()) shown->SetActive(false);
    if (Room* room = targetHit.get()) HitRoom(*room);
    if (ParticleSystem* burst = explosion.get()) burst->Play();
  }
  if (explosionTimer > effectDelay) DisableProjectile();
  explosionTimer += delta;
}

}  // namespace crankels
