#pragma once
#include <glm/glm.hpp>

namespace crankels {

class Collider;

// A half-line; a camera makes one through a point of the screen.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be of unit length
};

// What a ray or a swept shape met. The pointer is good until the scene changes; keep a Handle beyond that.
struct Hit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};  // on the collider's surface
  float distance = 0;     // along the ray or the sweep, in world units
};

}  // namespace crankels
