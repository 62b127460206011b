/*
 * Builds a random closed spline and walks its object along the baked points. OnFirstFrame fixes
 * the number of control points, then Build draws them, writes the threaded curve into the
 * BezierSpline, bakes it, takes the first Step and starts Walk. Step reads the spline's baked
 * `path` and `pathDirections`, so baking has to come before it. Build can run again later; it
 * keeps the point count and the current `t`.
 */
#include "game/battle/motion/random_spline_walker.h"

#include <algorithm>

#include "engine/animation/bezier_path.h"
#include "engine/animation/motion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/motion/spline_colliders.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {

void RandomSplineWalker::OnFirstFrame() {
  // A count of 0 or less becomes 1, so there is a point to thread.
  pathControlPoints.assign(static_cast<std::size_t>(std::clamp(amountOfPathControlPoints, 1, maxControlPoints)),
                           glm::vec3(0.0f));
  t = direction == Direction::positive ? 0.0f : 1.0f;
  Build();
}

glm::vec3 RandomSplineWalker::UnitVector() {
  Random& random = world().random();
  while (true) {
    const glm::vec3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    const float length = glm::length(v);
    // Draws outside the unit ball are thrown away, which keeps the cube's corners from being
    // favoured: (0.9, 0.9, 0) has length 1.27 and is drawn again. Very short vectors go too, as
    // dividing by their length would be unstable.
    if (length > 1e-3f && length <= 1) return v / length;
  }
}

BezierPath RandomSplineWalker::Thread(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& handles) {
  BezierPath path;
  const int count = static_cast<int>(std::min(points.size(), handles.size()));
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) path.AddCurve();
    // Nodes sit three apart, with handles between them. The remainder brings the last point back
    // to node 0, in place of the first: four points take nodes 0, 3, 6 and 0. A single point would
    // make the divisor 0, hence its own case.
    const int node = count == 1 ? 0 : (3 * i) % (3 * count - 3);
    path.SetModeOfNodeAt(node, BezierNodeMode::Mirrored);
    path.SetPointAt(node, points[static_cast<std::size_t>(i)]);
    path.SetPointAt(node + 1, points[static_cast<std::size_t>(i)] + 2.0f * handles[static_cast<std::size_t>(i)]);
  }
  path.SetLoop(true);
  return path;
}

void RandomSplineWalker::Build() {
  // Ends the Walk of an earlier Build; otherwise two would step `t` in the same frame.
  StopRoutines();
  Random& random = world().random();
  for (glm::vec3& point : pathControlPoints) {
    const glm::vec3 v = UnitVector();
    const float r = distanceMultiplier * random.Unit() + minDistance;
    // Raising y to at least half of r keeps points above the spline's origin: the direction (0.6,
    // -0.8, 0) with r 2 becomes (1.2, 1, 0).
    point = {v.x * r, std::clamp(v.y, 0.5f, 1.0f) * r, v.z * r};
  }
  ShowRenderers(false);
  BezierSpline* path = spline.get();
  // Without a spline the renderers stay hidden and no walk starts.
  if (!path || pathControlPoints.empty()) return;
  std::vector<glm::vec3> handles;
  for (std::size_t i = 0; i < pathControlPoints.size(); ++i) handles.push_back(UnitVector());
  const BezierPath threaded = Thread(pathControlPoints, handles);
  path->_points = threaded.points();
  path->_nodeModes = threaded.modes();
  path->_loop = threaded.loop();
  path->GeneratePath();
  GenerateColliders(*path);
  const int start = random.Range(0, std::max(0, static_cast<int>(pathControlPoints.size()) - 2));
  object().SetWorldPosition(path->object().WorldMatrix() *
                            glm::vec4(pathControlPoints[static_cast<std::size_t>(start)], 1.0f));
  Step();
  ShowRenderers(true);
  StartRoutine(Walk());
}

void RandomSplineWalker::ShowRenderers(bool shown) {
  for (const Handle<Renderable>& renderer : renderers)
    if (Renderable* each = renderer.get()) each->SetEnabled(shown);
}

void RandomSplineWalker::Step() {
  const BezierSpline* path = spline.get();
  if (!move || !path || !path->walkable()) return;
  // Single comes back to its end value here each frame, so it stays at the end while Walk keeps
  // running.
  if (t > 1 || t < 0) {
    const bool forward = direction == Direction::positive;
    if (type == PathFollowerMode::Loop) {
      t = forward ? 0.0f : 1.0f;
    } else {
      t = forward ? 1.0f : 0.0f;
      if (type == PathFollowerMode::PingPong) direction = forward ? Direction::negative : Direction::positive;
    }
  }
  t += world().clock().delta() * static_cast<float>(static_cast<int>(direction)) * speed;
  index = static_cast<int>(path->IndexAt(t));
  object().SetWorldPosition(path->path[static_cast<std::size_t>(index)]);
  if (lookFoward) object().transform().rotation = LookRotation(path->pathDirections[static_cast<std::size_t>(index)]);
}

Routine RandomSplineWalker::Walk() {
  while (true) {
    // Waits first because Build has already taken this frame's step.
    co_await NextFrame();
    Step();
  }
}

}  // namespace crankels
