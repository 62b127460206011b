#pragma once
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class BezierSpline;

enum class PathFollowerMode { Single = 0, Loop = 1, PingPong = 2 };
BOOST_DESCRIBE_ENUM(PathFollowerMode, Single, Loop, PingPong)
enum class Direction { negative = -1, positive = 1 };
BOOST_DESCRIBE_ENUM(Direction, negative, positive)

// Walks a decoration along a baked path from its first frame on: `speed` is the share of the path per second.
// Single stops at the end (or on the first step that leaves it on the same baked point), Loop starts again after
// `loopDelay` seconds, PingPong turns at both ends.
class BezierSplineWalker : public Component {
  CRANKELS_COMPONENT(BezierSplineWalker)
 public:
  Handle<BezierSpline> spline;
  float speed = 0.1f;
  bool lookForward = false;
  PathFollowerMode type = PathFollowerMode::Single;
  Direction direction = Direction::positive;
  float loopDelay = 0;
  float t = 0;

  bool walking() const { return walking_; }

 protected:
  void OnFirstFrame() override;

 private:
  Routine Walk();
  bool walking_ = false;

  BOOST_DESCRIBE_CLASS(BezierSplineWalker, (), (spline, speed, lookForward, type, direction, loopDelay), (), ())
};

}  // namespace crankels
