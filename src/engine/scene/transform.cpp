#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace crankels {

// Translation, rotation and scale in one step: the rotation's columns scaled, and the position.
glm::mat4 Transform::Matrix() const {
  const glm::quat& q = rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  const glm::vec3& s = scale;
  const glm::vec3& p = position;
  return glm::mat4((1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0,  //
                   2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0,  //
                   2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0,  //
                   p.x, p.y, p.z, 1);
}

}  // namespace crankels
