/*
 * Turns the spline's control points into two parallel lists, points and directions, and looks them
 * up by progress. GeneratePath does the baking; the lookups read the lists alone and cope with
 * empty ones.
 */
#include "game/battle/spawn/bezier_spline.h"

#include <algorithm>

#include "engine/core/log.h"

namespace crankels {

// A path already baked by an earlier GeneratePath call is kept.
void BezierSpline::OnCreate() {
  if (path.empty() && !GeneratePath())
    Log::Error("{}: the spline's points and node modes do not fit together", object().name());
}

bool BezierSpline::GeneratePath() {
  // Both lists are emptied first, so a failed bake leaves nothing of an older path and walkable()
  // is false.
  path.clear();
  pathDirections.clear();
  BezierPath spline;
  // Modes left out keep each node's handles aligned.
  std::vector<BezierNodeMode> modes = _nodeModes;
  // Neighbouring cubic segments share a node, so 7 points make (7 - 1) / 3 + 1 = 3 nodes. The
  // filled-in modes stay in the local copy; _nodeModes is unchanged.
  if (modes.empty() && _points.size() >= 4) modes.assign((_points.size() - 1) / 3 + 1, BezierNodeMode::Aligned);
  if (!spline.Assign(_points, std::move(modes), _loop)) return false;
  BakedPath baked = spline.Bake(object().WorldMatrix(), distanceBetweenPoints, lineSteps);
  path = std::move(baked.points);
  pathDirections = std::move(baked.directions);
  return true;
}

std::size_t BezierSpline::IndexAt(float progress) const {
  if (path.empty()) return 0;
  const float clamped = std::clamp(progress, 0.0f, 1.0f);
  // The fraction is cut off, not rounded or blended: with 11 points, 0.57 gives 5.7 and so index
  // 5. The last point is reached at progress 1.
  return static_cast<std::size_t>(clamped * static_cast<float>(path.size() - 1));
}

glm::vec3 BezierSpline::PointAt(float progress) const {
  return path.empty() ? glm::vec3(0.0f) : path[IndexAt(progress)];
}

glm::vec3 BezierSpline::DirectionAt(float progress) const {
  const std::size_t index = IndexAt(progress);
  // IndexAt gives 0 for an empty path, so the size test here is what prevents a read from an empty
  // list.
  return index < pathDirections.size() ? pathDirections[index] : glm::vec3(0.0f);
}

}  // namespace crankels
