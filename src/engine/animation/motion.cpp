/*
 * Plain vector helpers: a bounded step, sign flips of a transform's x, and a rotation built from
 * three perpendicular axes.
 */
#include "engine/animation/motion.h"

namespace crankels {

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 gap = target - current;
  const float distance = glm::length(gap);
  // The zero test also keeps a negative maxDistance from leading to a division by zero.
  if (distance <= maxDistance || distance == 0) return target;
  return current + gap / distance * maxDistance;
}

void Mirror(Transform& transform) {
  transform.position.x = -transform.position.x;
  transform.scale.x = -transform.scale.x;
}

void MirrorScale(Transform& transform) { transform.scale.x = -transform.scale.x; }

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  if (length <= 0) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / length;
  glm::vec3 x = glm::cross(up, z);
  // A forward along up gives a zero cross product, so another axis stands in: y, or x when forward
  // is itself close to y.
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace crankels
