/*
 * Turns progress along a path into the index of a stored point, rounding down.
 */
#include "engine/animation/baked_path.h"

#include <algorithm>

namespace crankels {

std::size_t BakedPath::IndexAt(float progress) const {
  if (points.empty()) return 0;
  // With 5 points, 0.6 gives 2.4 and so index 2.
  const float along = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
  return std::min(static_cast<std::size_t>(along), points.size() - 1);
}

}  // namespace crankels
