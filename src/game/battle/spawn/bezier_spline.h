#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/baked_path.h"
#include "engine/animation/bezier_path.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

BOOST_DESCRIBE_ENUM(BezierNodeMode, Free, Mirrored, Aligned)

// A lane drawn as a piecewise cubic Bezier spline, with its baked copy: world points spaced evenly along it and
// the unit direction at each. The spline is written in content in its object's local space and baked when it
// comes into play, where the object stands then; moving the object later does not move the baked path. Whatever
// walks a lane reads only the baked lists, through PointAt and DirectionAt.
class BezierSpline : public Component {
  CRANKELS_COMPONENT(BezierSpline)
 public:
  std::vector<glm::vec3> _points;
  std::vector<BezierNodeMode> _nodeModes;
  bool _loop = false;
  int lineSteps = 10;
  float distanceBetweenPoints = 0.1f;

  std::vector<glm::vec3> path;
  std::vector<glm::vec3> pathDirections;
  // Trigger spheres at both ends, made on demand by GenerateColliders (game/battle/motion/spline_colliders.h).
  bool generateColliders = false;
  Handle<SceneObject> startCollider;
  Handle<SceneObject> endCollider;

  // Bakes the spline where its object now stands. False, leaving the path empty, when the points and modes do
  // not fit together.
  bool GeneratePath();
  // Enough points, each with its direction, to walk.
  bool walkable() const { return path.size() >= 2 && pathDirections.size() == path.size(); }
  std::size_t IndexAt(float progress) const;
  // The baked point and direction for a progress from 0 to 1, clamped; the origin and no direction for a path
  // that cannot be walked.
  glm::vec3 PointAt(float progress) const;
  glm::vec3 DirectionAt(float progress) const;

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(BezierSpline, (),
                       (_points, _nodeModes, _loop, lineSteps, distanceBetweenPoints, generateColliders), (), ())
};

}  // namespace crankels
