/*
 * Checks the walker that threads a looping path through random points and follows it, and the
 * spheres that mark the ends of a spline. Thread is tested alone on fixed points; the other walker
 * tests run frames, the first of which builds the path and bakes it into the spline that the
 * walker then reads. GenerateColliders is called directly and keeps its spheres in the spline's
 * own handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/bezier_path.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/motion/random_spline_walker.h"
#include "game/battle/motion/spline_colliders.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {
namespace {

constexpr float frame = 0.1f;

// A spline object at (10, 0, 0) holding a straight curve, for a walker or end spheres to work on.
BezierSpline& MakeSpline(World& world) {
  // The curve is filled in before the spline comes into play. The object stands away from the
  // origin so that a mix-up of local and world positions shows.
  World::Construction construction(world);
  SceneObject& object = world.CreateObject("Path");
  object.transform().position = {10, 0, 0};
  auto& spline = object.AddComponent<BezierSpline>();
  spline._points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  spline.distanceBetweenPoints = 0.05f;
  return spline;
}

TEST(RandomSplineWalker, ThreadsALoopOfMirroredNodesThroughItsPoints) {
  const std::vector<glm::vec3> points = {{0, 2, 0}, {3, 1, 1}, {-2, 2, 2}, {1, 3, -2}};
  const std::vector<glm::vec3> handles = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}};
  for (std::size_t count = 1; count <= points.size(); ++count) {
    const std::vector<glm::vec3> some(points.begin(), points.begin() + static_cast<long>(count));
    const BezierPath path = RandomSplineWalker::Thread(some, handles);
    const std::vector<glm::vec3>& p = path.points();
    // Whole division makes this 2, 2, 3 and 3 curves for one to four points.
    ASSERT_EQ(path.CurveCount(), 1 + static_cast<int>(count + 1) / 2) << count << " points";
    EXPECT_TRUE(path.loop());
    EXPECT_EQ(p.back(), p.front()) << "the loop closes";
    // The last point replaces the first node, and closing the loop mirrors the handle after it from the one
    // before the seam.
    EXPECT_EQ(p[0], some.back()) << count;
    EXPECT_EQ(path.GetModeOfNodeAt(0), BezierNodeMode::Mirrored);
    // Mirrored handles lie opposite each other at equal distance from their node: p[1] = 2 * p[0]
    // - h, where h, the last but one point, is the handle that reaches the seam from the other
    // side.
    EXPECT_NEAR(glm::distance(p[1], 2.0f * p[0] - p[p.size() - 2]), 0, 1e-4) << count;
    if (count >= 3) {  // with two points, both land on the first node
      EXPECT_EQ(p[3], some[1]);
      EXPECT_NEAR(glm::distance(p[2], 2.0f * p[3] - p[4]), 0, 1e-4) << "the handle before is the reflection";
    }
  }
}

TEST(RandomSplineWalker, BuildsItsPathOnTheFirstFrameAndShowsItselfOnIt) {
  // 0 and 9 lie outside the range of one to four points and are held to its ends.
  for (const int amount : {0, 1, 3, 4, 9}) {
    World world;
    // A fixed seed for each amount keeps the random points the same on every run.
    world.random().Seed(static_cast<std::uint64_t>(7 + amount));
    BezierSpline& spline = MakeSpline(world);
    SceneObject& bird = world.CreateObject("Bird");
    auto& picture = world.CreateObject("Picture", &bird).AddComponent<SpriteRenderer>();
    auto& walker = bird.AddComponent<RandomSplineWalker>();
    walker.spline = &spline;
    walker.renderers = {Handle<Renderable>(&picture)};
    walker.amountOfPathControlPoints = amount;
    // With the multiplier of 3 this gives a radius from 2 to 2 + 3 = 5. Half of the smallest
    // radius is the lower bound of 1 on the height below.
    walker.minDistance = 2;
    walker.distanceMultiplier = 3;
    walker.speed = 0.2f;
    world.Frame(frame);

    ASSERT_EQ(walker.pathControlPoints.size(), static_cast<std::size_t>(std::clamp(amount, 1, 4))) << amount;
    for (const glm::vec3& point : walker.pathControlPoints) {
      // At least half the radius up, and the radius from 2 to 5.
      EXPECT_GE(point.y, 1 - 1e-4f);
      EXPECT_LE(point.y, 5 + 1e-4f);
      EXPECT_LE(glm::length(glm::vec2(point.x, point.z)), 5 + 1e-4f);
    }
    EXPECT_TRUE(spline._loop);
    // Has to hold before the baked path is indexed by the walker's position.
    ASSERT_TRUE(spline.walkable()) << amount;
    EXPECT_TRUE(picture.enabled()) << "shown once it walks";
    EXPECT_EQ(bird.WorldPosition(), spline.path[static_cast<std::size_t>(walker.index)]);
    const glm::vec3 before = bird.WorldPosition();
    for (int i = 0; i < 5; ++i) world.Frame(frame);
    EXPECT_NE(bird.WorldPosition(), before) << "it walks on";
    EXPECT_EQ(bird.WorldPosition(), spline.path[static_cast<std::size_t>(walker.index)]);
    // The control points are local and the baked path is in world space, so the object's own place
    // at (10, 0, 0) is added.
    EXPECT_NEAR(glm::distance(spline.path.front(), glm::vec3(10, 0, 0) + spline._points.front()), 0, 1e-3)
        << "the path is baked where the spline stands";
  }
}

TEST(RandomSplineWalker, AtAnEndLoopsTurnsOrStays) {
  // Each frame moves t by 0.1. From 0.95 the first frame reaches 1.05; the second applies the end
  // rule and steps again. Loop starts over at 0 and gets to 0.1, PingPong turns at 1 and gets to
  // 0.9, Single is set back to 1 and steps to 1.1. The negative cases mirror this from 0.05.
  const struct {
    PathFollowerMode type;
    Direction direction;
    float start;
    float t;  // two frames later, at a speed of one path a second
    Direction after;
  } cases[] = {
      {PathFollowerMode::Loop, Direction::positive, 0.95f, 0.1f, Direction::positive},
      {PathFollowerMode::PingPong, Direction::positive, 0.95f, 0.9f, Direction::negative},
      {PathFollowerMode::Single, Direction::positive, 0.95f, 1.1f, Direction::positive},
      {PathFollowerMode::Loop, Direction::negative, 0.05f, 0.9f, Direction::negative},
      {PathFollowerMode::PingPong, Direction::negative, 0.05f, 0.1f, Direction::positive},
      {PathFollowerMode::Single, Direction::negative, 0.05f, -0.1f, Direction::negative},
  };
  for (const auto& c : cases) {
    World world;
    BezierSpline& spline = MakeSpline(world);
    SceneObject& bird = world.CreateObject("Bird");
    auto& walker = bird.AddComponent<RandomSplineWalker>();
    walker.spline = &spline;
    walker.type = c.type;
    walker.direction = c.direction;
    walker.speed = 1;
    walker.lookFoward = true;
    // Builds the path first; t is set only afterwards, so the step of this frame doesn't shift the
    // start.
    world.Frame(frame);
    walker.t = c.start;
    world.Frame(frame);  // past the end
    world.Frame(frame);  // the end rule, then the step of this frame
    EXPECT_NEAR(walker.t, c.t, 1e-4) << static_cast<int>(c.type) << " " << static_cast<int>(c.direction);
    EXPECT_EQ(walker.direction, c.after);
    EXPECT_EQ(bird.WorldPosition(), spline.PointAt(walker.t));
    EXPECT_NEAR(glm::length(bird.transform().rotation * glm::vec3(0, 0, 1) - spline.DirectionAt(walker.t)), 0, 1e-3)
        << "it looks along the path";
    // A held walker skips the end rule as well: the Single case stays at 1.1 instead of being set
    // back.
    walker.move = false;
    world.Frame(frame);
    EXPECT_NEAR(walker.t, c.t, 1e-4) << "held";
  }
}

TEST(SplineColliders, MarkBothEndsOnceAndHideWhenTurnedOff) {
  World world;
  BezierSpline& spline = MakeSpline(world);
  // Seven points make two joined curves, so the ends are the first and last points and not the
  // last of the first curve.
  spline._points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 2, 1}};
  GenerateColliders(spline);
  EXPECT_FALSE(spline.startCollider) << "off: nothing is made";

  spline.generateColliders = true;
  GenerateColliders(spline);
  SceneObject* start = spline.startCollider.get();
  SceneObject* end = spline.endCollider.get();
  ASSERT_TRUE(start && end);
  for (SceneObject* sphere : {start, end}) {
    EXPECT_EQ(sphere->parent(), &spline.object());
    // Each sphere's tag is the same word as its name.
    EXPECT_TRUE(sphere->HasTag(sphere->name()));
    const auto* collider = sphere->GetComponent<SphereCollider>();
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_TRUE(sphere->activeSelf());
  }
  EXPECT_EQ(start->name(), "Start");
  EXPECT_EQ(start->transform().position, glm::vec3(0, 0, 0));
  EXPECT_EQ(end->transform().position, glm::vec3(6, 2, 1));
  EXPECT_EQ(end->WorldPosition(), glm::vec3(16, 2, 1));

  // Turning the option off only deactivates the spheres. They are not destroyed, so `start` and
  // `end` stay valid for the checks that follow.
  spline.generateColliders = false;
  GenerateColliders(spline);
  EXPECT_FALSE(start->activeSelf());
  EXPECT_FALSE(end->activeSelf());

  // Moved while the spheres are off, so turning them on again must both show them and put the end
  // one in its new place.
  spline._points.back() = {7, 0, 0};
  spline.generateColliders = true;
  GenerateColliders(spline);
  EXPECT_EQ(spline.startCollider.get(), start) << "made once";
  EXPECT_EQ(spline.endCollider.get(), end);
  EXPECT_TRUE(end->activeSelf());
  EXPECT_EQ(end->transform().position, glm::vec3(7, 0, 0)) << "following the points";
  // Three calls with two switches on have still made just the two spheres.
  EXPECT_EQ(spline.object().children().size(), 2u);
}

}  // namespace
}  // namespace crankels
