#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace crankels {

glm::mat4 Transform::Matrix() const {
  glm::mat4 matrix = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(matrix, scale);
}

}  // namespace crankels
