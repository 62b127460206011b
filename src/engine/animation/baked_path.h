#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace crankels {

// A path baked into points spaced evenly along it, with the unit direction at each. Whatever moves along it
// looks a point up by its progress, without interpolating: the point is the path's own, so the spacing must
// be fine enough not to show.
struct BakedPath {
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> directions;

  // The index for a progress from 0 (the first point) to 1 (the last); a progress beyond either is clamped
  // here, and only here. 0 for an empty path.
  std::size_t IndexAt(float progress) const;
  // A path can be walked when it has two points or more, each with its direction.
  bool walkable() const { return points.size() >= 2 && directions.size() == points.size(); }
};

}  // namespace crankels
