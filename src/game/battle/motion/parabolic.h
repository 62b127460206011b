#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The arc of a thrown shot: two half-parabolas over x that meet at the top, one through the launch point and one
// through the aim point, and likewise over z. Each step covers half the way to the next point of the arc, so near
// the aim point the gap halves every frame until the arrival test holds. An arc between two points of the same x
// (a shot straight up or down) has no curve over x: it moves straight to the aim point at the given speed.
class Parabolic : public Component {
  CRANKELS_COMPONENT(Parabolic)
 public:
  float parabolaHeight = 2;
  float vertexThreshold = 0.2f;
  float magnitudeThreshold = 0.0001f;

  float parabolaShapeXBefore = 0;
  float parabolaShapeXAfter = 0;
  float parabolaShapeZBefore = 0;
  float parabolaShapeZAfter = 0;
  glm::vec3 vertex{0.0f};
  int directionX = 1;
  int directionZ = 1;
  float distanceX = 0;
  float distanceZ = 0;

  void SetParabolaParameters(const glm::vec3& origin, const glm::vec3& destination);
  // The next position with this frame's time.
  glm::vec3 NextPosition(const glm::vec3& current, const glm::vec3& destination, float speed) const;
  // The same for a given step time.
  glm::vec3 NextPositionIn(const glm::vec3& current, const glm::vec3& destination, float speed, float dt) const;
  bool V3Equal(const glm::vec3& a, const glm::vec3& b) const;
  float Parabola(float value, float vertexValue, float shape) const;
  static float GetParabolaShape(float value, float vertexValue, int direction, float before, float after);

 private:
  BOOST_DESCRIBE_CLASS(Parabolic, (), (parabolaHeight, vertexThreshold, magnitudeThreshold), (), ())
};

}  // namespace crankels
