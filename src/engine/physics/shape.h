#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace crankels {

// A box aligned with the world axes, for the cheap first test before the exact one.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool Overlaps(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
  }
  Bounds Swept(const glm::vec3& offset) const { return {glm::min(min, min + offset), glm::max(max, max + offset)}; }
};

// A convex shape in world space: a core (a point, a segment or an oriented box) grown by a radius. A sphere
// is a point with a radius, a capsule a segment with one, a box a box with none. Every query and contact test
// works on this one form, so any two kinds can be tested against each other.
struct Shape {
  enum class Core { Point, Segment, Box };

  Core core = Core::Point;
  glm::vec3 a{0.0f};  // the point, or the first end of the segment; the centre of a box
  glm::vec3 b{0.0f};  // the second end of the segment
  glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // a box's unit axes
  glm::vec3 half{0.0f};                                   // a box's half extents along its axes
  float radius = 0.0f;

  static Shape Sphere(const glm::vec3& centre, float radius);
  static Shape Capsule(const glm::vec3& start, const glm::vec3& end, float radius);
  static Shape Box(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation);

  glm::vec3 Centre() const { return core == Core::Segment ? (a + b) * 0.5f : a; }
  Shape Moved(const glm::vec3& offset) const;
  // The farthest point of the shape along a direction.
  glm::vec3 Support(const glm::vec3& direction) const;
  Bounds WorldBounds() const;
  // The point of the shape nearest to a point; the point itself when it lies inside.
  glm::vec3 ClosestPoint(const glm::vec3& point) const;
};

// The point of the segment from a to b nearest to p.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

}  // namespace crankels
