#pragma once
#include <glm/glm.hpp>

#include "engine/core/ray.h"

namespace crankels {

class Collider;

// What a ray or a swept shape met. The pointer is good until the scene changes; keep a Handle beyond that.
struct Hit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};  // on the collider's surface
  float distance = 0;     // along the ray or the sweep, in world units
};

}  // namespace crankels
