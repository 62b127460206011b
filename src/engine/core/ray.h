#pragma once
#include <glm/glm.hpp>

namespace crankels {

// A half-line; a camera makes one through a point of the screen for picking.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace crankels
