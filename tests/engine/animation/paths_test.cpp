/*
 * Checks the geometry that moves things: splines and their baked points, how a spline's handles
 * follow its nodes, and the helpers that step, mirror and turn a transform. The expected values
 * are worked out by hand from straight splines and round numbers. One helper compares vectors by
 * distance for nearly all of them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/bezier_path.h"
#include "engine/animation/motion.h"
#include "engine/core/log.h"

namespace crankels {
namespace {

const glm::mat4 identity(1.0f);

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  // The distance covers all three axes with one tolerance and prints the whole vector when it
  // fails.
  EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(BezierPathTest, AStraightSplineBakesToEvenPointsThatStopShortOfItsEnd) {
  const BezierPath straight;
  const BakedPath baked = straight.Bake(identity, 0.7f, 10);
  // Three units at 0.7 apart give four samples; the re-spread over the first 2.25 units puts them here.
  const float xs[] = {0, 0.5625f, 1.125f, 1.6875f};
  ASSERT_EQ(baked.points.size(), 4u);
  ASSERT_TRUE(baked.walkable());
  for (std::size_t i = 0; i < 4; ++i) {
    ExpectNear(baked.points[i], {xs[i], 0, 0}, "point");
    ExpectNear(baked.directions[i], {1, 0, 0}, "direction");
  }
  EXPECT_EQ(baked.IndexAt(1), 3u);
  EXPECT_EQ(baked.IndexAt(7), 3u) << "progress past the end is clamped in the look-up";
  EXPECT_EQ(baked.IndexAt(-1), 0u);
  // Progress is scaled by the last index, not the count: 0.5 * 3 = 1.5, cut to 1.
  EXPECT_EQ(baked.IndexAt(0.5f), 1u) << "truncated, never rounded";

  // At a spacing of 2 only one point remains. A single point gives no way to go, so the path is
  // not walkable.
  const BakedPath tooShort = straight.Bake(identity, 2, 10);
  EXPECT_EQ(tooShort.points.size(), 1u);
  EXPECT_FALSE(tooShort.walkable());
}

TEST(BezierPathTest, EvaluationTakesTheObjectsPlaceButVelocityIgnoresItsPosition) {
  BezierPath path;
  path.AddCurve();
  // The second curve makes the spline 6 long. Scaled by 2 and moved by 10, its end lies at 6 * 2 +
  // 10 = 22. The velocity takes the scale but not the move: 3 * 2 = 6.
  const glm::mat4 placed = glm::scale(glm::translate(identity, {10, 0, 0}), {2, 2, 2});
  ExpectNear(path.GetBezierPoint(1, placed), {22, 0, 0}, "end");
  ExpectNear(path.GetBezierPoint(2, placed), {22, 0, 0}, "past the end is the end");
  ExpectNear(path.GetBezierPoint(0.5f, placed), {16, 0, 0}, "between the curves");
  ExpectNear(path.GetVelocity(0.25f, placed), {6, 0, 0}, "velocity");
  ExpectNear(path.GetDirection(0.25f, placed), {1, 0, 0}, "direction");
}

TEST(BezierPathTest, NodeModesHoldTheirHandlesAsPointsMove) {
  BezierPath path;
  path.AddCurve();  // nodes at 0, 3 and 6
  path.SetModeOfNodeAt(3, BezierNodeMode::Mirrored);
  path.SetPointAt(4, {3, 2, 0});
  ExpectNear(path.GetPointAt(2), {3, -2, 0}, "the handle before a mirrored node reflects the one after");

  path.SetModeOfNodeAt(3, BezierNodeMode::Aligned);
  // Point 4 now lies 3 to the right of the node. Point 2 turns to the opposite side but keeps its
  // own distance of 2, which puts it at x = 1; a mirrored node would put it at 0.
  path.SetPointAt(4, {6, 0, 0});
  ExpectNear(path.GetPointAt(2), {3 - std::sqrt(4.0f), 0, 0}, "an aligned handle keeps its length of 2");

  path.SetPointAt(3, {3, 5, 0});
  ExpectNear(path.GetPointAt(4), {6, 5, 0}, "a moved node carries its handles");
  ExpectNear(path.GetPointAt(2), {1, 5, 0}, "both of them");

  BezierPath ring;
  ring.AddCurve();
  ring.SetLoop(true);
  ring.SetModeOfNodeAt(0, BezierNodeMode::Mirrored);
  ExpectNear(ring.GetPointAt(6), ring.GetPointAt(0), "a loop ends where it starts");
  ring.SetPointAt(0, {0, 1, 0});
  ExpectNear(ring.GetPointAt(6), {0, 1, 0}, "moving the first node moves the last");
  // Points 0 and 6 share one place in a loop, so both handles can be measured from point 0.
  const glm::vec3 after = ring.GetPointAt(1) - ring.GetPointAt(0);
  const glm::vec3 before = ring.GetPointAt(5) - ring.GetPointAt(0);
  ExpectNear(before, -after, "the seam's handles mirror each other");
  EXPECT_EQ(ring.GetModeOfNodeAt(6), BezierNodeMode::Mirrored) << "the seam is one node";

  LogCapture log;
  // Two curves have seven points, numbered 0 to 6, so 9 does not exist.
  ring.SetPointAt(9, {1, 1, 1});
  EXPECT_EQ(log.errors(), 1) << "a point the spline does not have is refused, not written past its end";
}

TEST(MotionTest, MoveTowardsLandsOnTheTargetWithoutPassingIt) {
  struct Case {
    glm::vec3 from, to;
    float step;
    glm::vec3 expected;
  };
  // The third case lands exactly, as 3 and 4 make a distance of 5. The last has no distance at
  // all, where dividing by the length would give no number.
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{9, 0, 0}, {10, 0, 0}, 3, {10, 0, 0}},
      {{0, 0, 0}, {0, 3, 4}, 5, {0, 3, 4}},
      {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) ExpectNear(MoveTowards(c.from, c.to, c.step), c.expected, "step");
  EXPECT_TRUE(Arrived({1, 0, 0}, {1, 0, 0.000005f}));
  EXPECT_FALSE(Arrived({1, 0, 0}, {1, 0, 0.0001f}));
}

TEST(MotionTest, MirroringAndLookingAhead) {
  Transform weapon;
  weapon.position = {0.8f, 1, 0};
  weapon.scale = {1, 2, 1};
  Mirror(weapon);
  ExpectNear(weapon.position, {-0.8f, 1, 0}, "position");
  ExpectNear(weapon.scale, {-1, 2, 1}, "scale");
  // Only the scale turns back to its old sign; the position keeps its mirrored side.
  MirrorScale(weapon);
  ExpectNear(weapon.scale, {1, 2, 1}, "scale only");

  const glm::quat look = LookRotation({1, 0, 0});
  ExpectNear(look * glm::vec3(0, 0, 1), {1, 0, 0}, "forward");
  ExpectNear(look * glm::vec3(0, 1, 0), {0, 1, 0}, "up");
  // Straight up is parallel to the usual up direction, so their cross product is zero and cannot
  // give the sideways axis.
  ExpectNear(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}, "straight up");
}

}  // namespace
}  // namespace crankels
