#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/render/renderable.h"
#include "engine/scene/component.h"
#include "game/battle/motion/bezier_spline_walker.h"

namespace crankels {

class BezierPath;
class BezierSpline;

// A decoration that roams on a closed path of its own: on its first frame it draws `amountOfPathControlPoints`
// points at random in the upper half of a shell between `minDistance` and `minDistance + distanceMultiplier`
// around the spline's origin, threads a looped spline through them with mirrored nodes, bakes it, and walks it
// from a random one of its points at `speed` (the share of the path per second). Its `renderers` stay hidden
// while the path is built and show with the first step. The walker takes 1 to 4 points; a larger count is read
// as 4.
class RandomSplineWalker : public Component {
  CRANKELS_COMPONENT(RandomSplineWalker)
 public:
  static constexpr int maxControlPoints = 4;

  std::vector<glm::vec3> pathControlPoints;
  int amountOfPathControlPoints = 3;
  Handle<BezierSpline> spline;
  std::vector<Handle<Renderable>> renderers;
  float minDistance = 1;
  float distanceMultiplier = 1;
  float speed = 0.1f;
  PathFollowerMode type = PathFollowerMode::Loop;
  Direction direction = Direction::positive;
  bool lookFoward = false;

  float t = 0;
  int index = 0;
  bool move = true;

  // Draws new points, builds and bakes the spline through them and starts the walk again.
  void Build();
  // The spline through the points, as Build threads it: one curve for every two points, each point a mirrored
  // node with its handle `handles[i]` away, the loop closed through the last point.
  static BezierPath Thread(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& handles);

 protected:
  void OnFirstFrame() override;

 private:
  glm::vec3 UnitVector();
  void ShowRenderers(bool shown);
  void Step();
  Routine Walk();

  BOOST_DESCRIBE_CLASS(RandomSplineWalker, (),
                       (amountOfPathControlPoints, spline, renderers, minDistance, distanceMultiplier, speed, type,
                        direction, lookFoward, move),
                       (), ())
};

}  // namespace crankels
