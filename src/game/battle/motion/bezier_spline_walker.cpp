/*
 * Moves its object along a baked spline by stepping `t` once a frame. OnFirstFrame puts `t` at the
 * end that `direction` sets out from and starts the Walk routine. Walk ends when the spline is
 * gone or not walkable, or when a Single walk no longer moves the object.
 */
#include "game/battle/motion/bezier_spline_walker.h"

#include "engine/animation/motion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {

void BezierSplineWalker::OnFirstFrame() {
  t = direction == Direction::positive ? 0.0f : 1.0f;
  walking_ = true;
  StartRoutine(Walk());
}

Routine BezierSplineWalker::Walk() {
  while (true) {
    if (t > 1 || t < 0) {
      const bool forward = direction == Direction::positive;
      if (type == PathFollowerMode::Single) {
        t = forward ? 1.0f : 0.0f;
      } else if (type == PathFollowerMode::PingPong) {
        t = forward ? 1.0f : 0.0f;
        direction = forward ? Direction::negative : Direction::positive;
      } else {
        t = forward ? 0.0f : 1.0f;
        // The spline is looked up again after this wait, since it may be gone by then.
        co_await Seconds(loopDelay);
      }
    }
    const BezierSpline* path = spline.get();
    if (!path || !path->walkable()) break;
    // The enum's -1 or 1 is the sign of the step, which may carry `t` past an end; the next
    // round's check handles that.
    t += world().clock().delta() * static_cast<float>(static_cast<int>(direction)) * speed;
    const glm::vec3 point = path->PointAt(t);
    Transform& transform = object().transform();
    const bool stuck = type == PathFollowerMode::Single && point == object().WorldPosition();
    object().SetWorldPosition(point);
    if (lookForward) transform.rotation = LookRotation(path->DirectionAt(t));
    if (stuck) break;
    co_await NextFrame();
  }
  walking_ = false;
}

}  // namespace crankels
