/*
 * Enters the four motion components in the type registry, each under its class name as a string.
 * BezierSpline, the path that both walkers follow, is not among the types registered here.
 */
#include "game/battle/motion/motion_components.h"

#include "game/battle/motion/bezier_spline_walker.h"
#include "game/battle/motion/fracture_rotation.h"
#include "game/battle/motion/parabolic.h"
#include "game/battle/motion/random_spline_walker.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {

void RegisterMotionComponents(ComponentTypes& types) {
  types.Register<Parabolic>("Parabolic");
  types.Register<BezierSplineWalker>("BezierSplineWalker");
  types.Register<FractureRotation>("FractureRotation");
  types.Register<RandomSplineWalker>("RandomSplineWalker");
}

}  // namespace crankels
