/*
 * Computes the flight of a thrown shot step by step. SetParabolaParameters must run first for each
 * shot: it stores the top, the curve shapes, the directions and the distances that NextPositionIn
 * reads. The caller passes the current position in, gets the next one back and can test for
 * arrival with V3Equal; nothing here moves an object.
 */
#include "game/battle/motion/parabolic.h"

#include <cmath>

#include "engine/animation/motion.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A curve needs the two ends apart from the top; closer than this a half has no width.
constexpr float flatWidth = 1e-6f;

// Solves y = shape * (value - vertexValue)^2 + vertexY for the curve through the end point. An end
// at x 0, y 0 with the top at x 5, y 2 gives -2 / 25 = -0.08, so x 2.5 lies at height 1.5.
float Shape(float endY, float vertexY, float endValue, float vertexValue) {
  const float width = endValue - vertexValue;
  return std::fabs(width) < flatWidth ? 0.0f : (endY - vertexY) / (width * width);
}

float StepToward(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

}  // namespace

void Parabolic::SetParabolaParameters(const glm::vec3& o, const glm::vec3& d) {
  vertex = {(o.x + d.x) / 2, o.y + parabolaHeight, (o.z + d.z) / 2};
  // Without this nudge both halves over z would have no width and Shape would return 0 for them.
  if (o.z == d.z) vertex.z += 0.01f;
  // An aim point almost as high as the top gets the top moved beside it: launch y 0, height 2 and
  // aim y 1.9 leave a gap of 0.1, under the default 0.2. The 0.01 keeps that last half from having
  // zero width.
  if (std::fabs(d.y - vertex.y) < vertexThreshold) {
    vertex.x = d.x + 0.01f;
    vertex.z = d.z + 0.01f;
  }
  distanceX = std::fabs(o.x - d.x);
  distanceZ = std::fabs(o.z - d.z);
  parabolaShapeXBefore = Shape(o.y, vertex.y, o.x, vertex.x);
  parabolaShapeXAfter = Shape(d.y, vertex.y, d.x, vertex.x);
  parabolaShapeZBefore = Shape(o.y, vertex.y, o.z, vertex.z);
  parabolaShapeZAfter = Shape(d.y, vertex.y, d.z, vertex.z);
  directionX = o.x > d.x ? -1 : 1;
  directionZ = o.z > d.z ? -1 : 1;
}

glm::vec3 Parabolic::NextPosition(const glm::vec3& current, const glm::vec3& destination, float speed) const {
  return NextPositionIn(current, destination, speed, world().clock().delta());
}

glm::vec3 Parabolic::NextPositionIn(const glm::vec3& c, const glm::vec3& d, float s, float dt) const {
  // Straight up or down: no arc over x to follow, so the shot goes straight on and still arrives.
  if (distanceX < flatWidth) return MoveTowards(c, d, s * dt * 0.5f);
  const float x = StepToward(c.x, d.x, s * dt);
  const float yx =
      Parabola(x, vertex.x, GetParabolaShape(x, vertex.x, directionX, parabolaShapeXBefore, parabolaShapeXAfter));
  // Scales the z step so that both axes finish together: distances of 10 in x and 5 in z turn an x
  // step of 1 into a z step of 0.5. The early return above keeps the divisor from being zero.
  const float k = distanceZ * dt * s / distanceX;
  const float z = StepToward(c.z, d.z, k);
  const float yz =
      Parabola(z, vertex.z, GetParabolaShape(z, vertex.z, directionZ, parabolaShapeZBefore, parabolaShapeZAfter));
  const float y = c.z == d.z ? yx : (yx + yz) / 2;
  return {(c.x + x) / 2, y, (c.z + z) / 2};
}

bool Parabolic::V3Equal(const glm::vec3& a, const glm::vec3& b) const {
  const glm::vec3 gap = a - b;
  // Compares the squared distance, so the default threshold of 0.0001 means 0.01 units.
  return glm::dot(gap, gap) < magnitudeThreshold;
}

float Parabolic::Parabola(float value, float vertexValue, float shape) const {
  return (value - vertexValue) * (value - vertexValue) * shape + vertex.y;
}

float Parabolic::GetParabolaShape(float value, float vertexValue, int direction, float before, float after) {
  // The launch half lies below the top's coordinate when flying up the axis and above it when
  // flying down. From x 10 to 0 with the top at 5, x 8 gives side -1, equal to the direction, so
  // `before` applies.
  const int side = value <= vertexValue ? 1 : -1;
  return direction == side ? before : after;
}

}  // namespace crankels
