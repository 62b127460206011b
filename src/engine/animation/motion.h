#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

namespace crankels {

// Two points this close (squared distance) count as one: a mover that is there has arrived.
constexpr float arrivalDistanceSquared = 1e-10f;

inline bool Arrived(const glm::vec3& position, const glm::vec3& destination) {
  const glm::vec3 gap = destination - position;
  return glm::dot(gap, gap) < arrivalDistanceSquared;
}

// One step from `current` toward `target` of at most `maxDistance`, landing exactly on the target rather than
// passing it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// Turns a character round to face the other side: the x of its local position and of its local scale change
// sign, so what hangs off one side of its parent hangs off the other.
void Mirror(Transform& transform);
// Only the x of the local scale changes sign: the object flips where it stands.
void MirrorScale(Transform& transform);

// The rotation that points an object's forward axis (+z) along `forward`, keeping its up axis as near `up` as
// it can. No rotation for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace crankels
