/*
 * Builds spheres, capsules and boxes in one form, a core grown by a radius, and finds their
 * farthest points, bounds and nearest points. The queries switch on the core first and add the
 * radius after it. A sphere and a box set both ends to the centre, so moving and bounding can
 * treat the ends alike.
 */
#include "engine/physics/shape.h"

#include <algorithm>

namespace crankels {
namespace {

// Compared with squared lengths, so it stands for a length of one millionth.
constexpr float tinyLength = 1e-12f;

}  // namespace

Shape Shape::Sphere(const glm::vec3& centre, float radius) {
  Shape shape;
  shape.core = Core::Point;
  shape.a = centre;
  shape.b = centre;
  shape.radius = radius;
  return shape;
}

Shape Shape::Capsule(const glm::vec3& start, const glm::vec3& end, float radius) {
  Shape shape;
  shape.core = Core::Segment;
  shape.a = start;
  shape.b = end;
  shape.radius = radius;
  return shape;
}

Shape Shape::Box(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation) {
  Shape shape;
  shape.core = Core::Box;
  shape.a = centre;
  shape.b = centre;
  const glm::mat3 turn = glm::mat3_cast(rotation);
  // The matrix columns are the box's axes in the world, of unit length only if the rotation is.
  for (int i = 0; i < 3; ++i) shape.axes[i] = turn[i];
  // ClosestPoint clamps between minus and plus these, which needs them not negative.
  shape.half = glm::abs(halfExtents);
  return shape;
}

Shape Shape::Moved(const glm::vec3& offset) const {
  Shape moved = *this;
  moved.a += offset;
  moved.b += offset;
  return moved;
}

glm::vec3 Shape::Support(const glm::vec3& direction) const {
  glm::vec3 point{0.0f};
  switch (core) {
    case Core::Point:
      point = a;
      break;
    case Core::Segment:
      point = glm::dot(b - a, direction) > 0 ? b : a;
      break;
    case Core::Box:
      point = a;
      for (int i = 0; i < 3; ++i) point += axes[i] * (glm::dot(axes[i], direction) >= 0 ? half[i] : -half[i]);
      break;
  }
  const float length2 = glm::dot(direction, direction);
  // The direction may have any length; one near zero gets a point of the core alone.
  if (radius > 0 && length2 > tinyLength) point += direction * (radius / std::sqrt(length2));
  return point;
}

Bounds Shape::WorldBounds() const {
  glm::vec3 extent{radius};
  glm::vec3 low = glm::min(a, b);
  glm::vec3 high = glm::max(a, b);
  if (core == Core::Box) {
    glm::vec3 reach{0.0f};
    // A box with half extents 1, 1, 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414
    // along x.
    for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * half[i];
    low -= reach;
    high += reach;
  }
  return {low - extent, high + extent};
}

glm::vec3 Shape::ClosestPoint(const glm::vec3& point) const {
  glm::vec3 nearest = a;
  switch (core) {
    case Core::Point:
      break;
    case Core::Segment:
      nearest = ClosestOnSegment(a, b, point);
      break;
    case Core::Box: {
      const glm::vec3 local = point - a;
      for (int i = 0; i < 3; ++i) nearest += axes[i] * std::clamp(glm::dot(local, axes[i]), -half[i], half[i]);
      break;
    }
  }
  const glm::vec3 out = point - nearest;
  const float distance = glm::length(out);
  // Also catches a distance of zero, which the division below could not take.
  if (distance <= radius) return point;
  return nearest + out * (radius / distance);
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (length2 <= tinyLength) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
  return a + ab * t;
}

}  // namespace crankels
