#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/intersection.h"

namespace crankels {
namespace {

// The general test must agree with the exact answer wherever one is easy to write down. Random cases keep
// clear of the boundary, where either answer is allowed.
constexpr float margin = 1e-3f;

glm::vec3 Point(Random& random, float reach) {
  return {random.Range(-reach, reach), random.Range(-reach, reach), random.Range(-reach, reach)};
}

glm::quat Turn(Random& random) {
  return glm::normalize(glm::quat(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                  random.Range(-1.0f, 1.0f)));
}

// The distance between two segments, by fine sampling of one and the exact nearest point on the other.
float SegmentDistance(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  float best = 1e30f;
  for (int i = 0; i <= 400; ++i) {
    const glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 400);
    best = std::min(best, glm::distance(p, ClosestOnSegment(c, d, p)));
  }
  return best;
}

// How far apart two boxes are along their most separating axis; negative when they overlap.
float BoxGap(const Shape& p, const Shape& q) {
  std::vector<glm::vec3> axes;
  for (int i = 0; i < 3; ++i) {
    axes.push_back(p.axes[i]);
    axes.push_back(q.axes[i]);
    for (int j = 0; j < 3; ++j) axes.push_back(glm::cross(p.axes[i], q.axes[j]));
  }
  float gap = -1e30f;
  for (glm::vec3 axis : axes) {
    if (glm::length(axis) < 1e-4f) continue;
    axis = glm::normalize(axis);
    float reach = 0;
    for (int i = 0; i < 3; ++i)
      reach += std::abs(glm::dot(p.axes[i], axis)) * p.half[i] + std::abs(glm::dot(q.axes[i], axis)) * q.half[i];
    gap = std::max(gap, std::abs(glm::dot(q.a - p.a, axis)) - reach);
  }
  return gap;
}

TEST(ShapeTest, TheGeneralTestAgreesWithExactAnswers) {
  Random random(7);
  int checked = 0;
  for (int i = 0; i < 1500; ++i) {
    const glm::vec3 centre = Point(random, 3);
    const float radius = random.Range(0.1f, 1.5f);
    const Shape sphere = Shape::Sphere(centre, radius);

    // Sphere and box: the box's nearest point to the sphere's centre.
    const Shape box = Shape::Box(Point(random, 1), Point(random, 1.5f), Turn(random));
    const float toBox = glm::distance(box.ClosestPoint(centre), centre) - radius;
    if (std::abs(toBox) > margin) {
      EXPECT_EQ(Touches(sphere, glm::vec3(0.0f), box), toBox < 0) << "sphere and box, case " << i;
      ++checked;
    }

    // Two boxes: the separating axes decide.
    const Shape other = Shape::Box(Point(random, 2), Point(random, 1.5f), Turn(random));
    const float between = BoxGap(box, other);
    if (std::abs(between) > margin) {
      EXPECT_EQ(Touches(box, glm::vec3(0.0f), other), between < 0) << "two boxes, case " << i;
      ++checked;
    }

    // Sphere and capsule: distance from the centre to the capsule's segment.
    const Shape capsule = Shape::Capsule(Point(random, 2), Point(random, 2), random.Range(0.1f, 1.0f));
    const float toCapsule =
        glm::distance(ClosestOnSegment(capsule.a, capsule.b, centre), centre) - radius - capsule.radius;
    if (std::abs(toCapsule) > margin) {
      EXPECT_EQ(Touches(sphere, glm::vec3(0.0f), capsule), toCapsule < 0) << "sphere and capsule, case " << i;
      ++checked;
    }

    // A sphere swept past a capsule: the swept sphere is a capsule, so two segments decide.
    const glm::vec3 sweep = Point(random, 6);
    const float swept = SegmentDistance(centre, centre + sweep, capsule.a, capsule.b) - radius - capsule.radius;
    if (std::abs(swept) > 0.02f) {
      EXPECT_EQ(Touches(sphere, sweep, capsule), swept < 0) << "swept sphere and capsule, case " << i;
      ++checked;
    }
  }
  EXPECT_GT(checked, 4000);
}

TEST(ShapeTest, TheFirstTouchOfASweepIsWhereTheGapCloses) {
  const Shape ball = Shape::Sphere({0, 0, 0}, 0.5f);
  const Shape wall = Shape::Box({5, 0, 0}, {0.5f, 3, 3}, glm::quat(1, 0, 0, 0));
  const std::optional<float> at = FirstTouch(ball, {10, 0, 0}, wall);
  ASSERT_TRUE(at);
  EXPECT_NEAR(*at * 10, 4, 1e-3f);
  EXPECT_FALSE(FirstTouch(ball, {-10, 0, 0}, wall)) << "moving away";
  EXPECT_FLOAT_EQ(*FirstTouch(ball.Moved({4.8f, 0, 0}), {1, 0, 0}, wall), 0) << "touching from the start";
}

}  // namespace
}  // namespace crankels
