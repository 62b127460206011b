#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace crankels {

// Where an object is, relative to its parent.
struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 Matrix() const;
};

}  // namespace crankels
