/*
 * Checks overlap queries, capsule sweeps and picking against layouts small enough to work out by
 * hand. The fixture's helpers each add a new object with one collider to `world` and return that
 * collider by reference, so a test can go on to rename, turn, filter or disable it. `physics` is
 * obtained from that same world and answers from its colliders, while the overlap table builds a
 * world of its own per case. Expected distances are centre distances less radii or half sizes.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A small yard of colliders: each case puts one in it and asks one query.
class QueriesTest : public ::testing::Test {
 protected:
  // Must stay declared before `physics`, whose initialiser uses it: members are built in
  // declaration order.
  World world;
  Physics& physics = Physics::Of(world);

  SceneObject& Place(const std::string& name, const glm::vec3& position) {
    SceneObject& object = world.CreateObject(name);
    object.transform().position = position;
    return object;
  }
  SphereCollider& Sphere(const glm::vec3& position, float radius) {
    auto& collider = Place("sphere", position).AddComponent<SphereCollider>();
    collider.radius = radius;
    return collider;
  }
  BoxCollider& Box(const glm::vec3& position, const glm::vec3& size) {
    auto& collider = Place("box", position).AddComponent<BoxCollider>();
    // A collider's size is its full edge lengths, so {4, 0.5, 0.5} reaches 2 to either side along
    // x. OverlapBox takes half extents instead.
    collider.size = size;
    return collider;
  }
  CapsuleCollider& Capsule(const glm::vec3& position, float radius, float height) {
    auto& collider = Place("capsule", position).AddComponent<CapsuleCollider>();
    collider.radius = radius;
    // The height includes both caps. With radius 0.5 and height 3 the top is at y = 1.5, so a
    // query sphere of radius 0.5 stops 0.1 short from y = 2.1 and goes 0.1 deep from y = 1.9.
    collider.height = height;
    return collider;
  }
};

enum class Query { Sphere, Box, Capsule };

struct OverlapCase {
  const char* what;
  int target;  // 0 sphere r=1 at origin, 1 box 2x2x2 at origin, 2 upright capsule r=0.5 h=3 at origin
  Query query;
  glm::vec3 at;
  float size;  // radius, or half extent of a cube
  bool hits;
};

// Cases sit close to either side of contact. A sphere of radius 0.8 at (1.6, 1.6) is 0.85 from the
// box's edge at (1, 1) and misses; at (1.5, 1.5) it is 0.71 away and hits. Comparing axis-aligned
// bounds alone would report both.
TEST_F(QueriesTest, OverlapsFindWhatTouchesAndNothingElse) {
  const OverlapCase cases[] = {
      {"spheres just apart", 0, Query::Sphere, {2.1f, 0, 0}, 1.0f, false},
      {"spheres just touching", 0, Query::Sphere, {1.9f, 0, 0}, 1.0f, true},
      {"sphere near a box corner but outside", 1, Query::Sphere, {1.6f, 1.6f, 0}, 0.8f, false},
      {"sphere reaching a box corner", 1, Query::Sphere, {1.5f, 1.5f, 0}, 0.8f, true},
      {"sphere inside a box", 1, Query::Sphere, {0.2f, 0, 0}, 0.1f, true},
      {"sphere beside a capsule's body", 2, Query::Sphere, {0.9f, 0.9f, 0}, 0.5f, true},
      {"sphere above a capsule's cap", 2, Query::Sphere, {0, 2.1f, 0}, 0.5f, false},
      {"sphere touching a capsule's cap", 2, Query::Sphere, {0, 1.9f, 0}, 0.5f, true},
      {"box beside a sphere", 0, Query::Box, {1.8f, 0, 0}, 0.9f, true},
      {"box off a sphere's diagonal", 0, Query::Box, {1.6f, 1.6f, 0}, 0.8f, false},
      {"box around a capsule", 2, Query::Box, {0, 0, 0}, 5.0f, true},
      {"capsule query crossing a box", 1, Query::Capsule, {0, 0, 3}, 0.2f, true},
      {"capsule query beside a box", 1, Query::Capsule, {1.5f, 0, 3}, 0.2f, false},
  };
  for (const OverlapCase& c : cases) {
    // A new world per case keeps earlier targets out of the count, so the answer is one collider
    // or none.
    World yard;
    SceneObject& object = yard.CreateObject("target");
    if (c.target == 0) object.AddComponent<SphereCollider>().radius = 1.0f;
    if (c.target == 1) object.AddComponent<BoxCollider>().size = glm::vec3(2.0f);
    if (c.target == 2) {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.radius = 0.5f;
      capsule.height = 3.0f;
    }
    Physics& here = Physics::Of(yard);
    std::vector<Collider*> found;
    if (c.query == Query::Sphere) found = here.OverlapSphere(c.at, c.size);
    // glm's quaternion constructor takes w first, so this is the identity and the query box stays
    // unturned.
    if (c.query == Query::Box) found = here.OverlapBox(c.at, glm::vec3(c.size), glm::quat(1, 0, 0, 0));
    // The capsule query runs along z from `at` back through the origin's plane: from z = 3 to z = -3.
    if (c.query == Query::Capsule) found = here.OverlapCapsule(c.at, c.at * glm::vec3(1, 1, -1), c.size);
    EXPECT_EQ(found.size(), c.hits ? 1u : 0u) << c.what;
  }
}

TEST_F(QueriesTest, TurnedAndMirroredShapesFollowTheirObject) {
  BoxCollider& box = Box({0, 0, 0}, {4, 0.5f, 0.5f});
  // The turn about z moves the half length of 2 from x to y and leaves a reach of 0.25 along x, so
  // the probe at y = 1.8 hits and the one at x = 1.8 misses.
  box.object().transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  EXPECT_EQ(physics.OverlapSphere({0, 1.8f, 0}, 0.1f).size(), 1u) << "the long side now points up";
  EXPECT_TRUE(physics.OverlapSphere({1.8f, 0, 0}, 0.1f).empty());

  SceneObject& parent = Place("mirrored", {10, 0, 0});
  parent.transform().scale = {-2, 2, 2};
  auto& child = world.CreateObject("child", &parent).AddComponent<SphereCollider>();
  child.radius = 0.5f;
  // The parent's position and scale both apply: 10 + (-2 * 1) puts the centre at x = 8, and the
  // radius becomes 0.5 * 2 = 1. The second probe, 0.9 off the centre, would miss a sphere still
  // 0.5 in radius.
  child.center = {1, 0, 0};
  EXPECT_EQ(physics.OverlapSphere({8, 0, 0}, 0.1f).size(), 1u) << "a mirrored parent puts the offset at -x, doubled";
  EXPECT_EQ(physics.OverlapSphere({8, 0.9f, 0}, 0.05f).size(), 1u) << "and doubles the radius";
}

TEST_F(QueriesTest, LayersTriggersAndActivityFilterOverlaps) {
  SphereCollider& walker = Sphere({0, 0, 0}, 1);
  walker.object().SetLayer("Walker");
  SphereCollider& trigger = Sphere({0, 0, 0}, 1);
  trigger.isTrigger = true;
  trigger.object().SetLayer("Walker");
  SphereCollider& flyer = Sphere({0, 0, 0}, 1);
  flyer.object().SetLayer("Flyer");
  // Shares its place and radius with the others, so in the query without a mask its inactive
  // object is what leaves it out.
  SphereCollider& resting = Sphere({0, 0, 0}, 1);
  resting.object().SetActive(false);

  const LayerMask walkers = Layers::Mask("Walker");
  // Comparing whole vectors checks the order as well as the members. The trigger is on the same
  // layer and appears once Triggers::Include is passed.
  EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1, walkers), std::vector<Collider*>{&walker});
  EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1, walkers, Triggers::Include),
            (std::vector<Collider*>{&walker, &trigger}));
  EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1).size(), 2u) << "every layer, no triggers, nothing out of play";
  flyer.SetEnabled(false);
  EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1).size(), 1u);
}

TEST_F(QueriesTest, CapsuleSweepReturnsEveryHitNearestFirstWithItsPoint) {
  // A wall's see-through test: a capsule lying along x, pushed 5 units into the scene along +z.
  Sphere({-1.5f, 0, 3}, 0.5f).object().SetName("left");
  Box({2, 0, 1.5f}, {1, 1, 1}).object().SetName("right");
  Sphere({0, 0, 0.2f}, 0.5f).object().SetName("already touching");
  Sphere({0, 0, 9}, 0.5f).object().SetName("too deep");
  Sphere({0, 4, 2}, 0.5f).object().SetName("above");

  // Touch distances are 1 - 0.25 = 0.75 for the box and 3 - 0.5 - 0.25 = 2.25 for "left". "too
  // deep" would need 8.25 of the 5 available, and "above" is 4 off the path where 0.75 would
  // touch. "left" was placed first yet comes last, so the result follows distance and not
  // creation.
  const std::vector<Hit> hits = physics.CapsuleCastAll({-3, 0, 0}, {3, 0, 0}, 0.25f, {0, 0, 1}, 5);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->object().name(), "already touching");
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].collider->object().name(), "right");
  EXPECT_NEAR(hits[1].distance, 0.75f, 0.01f);  // the box's near face at z = 1, less the radius
  EXPECT_GT(hits[1].point.x, 0);
  EXPECT_EQ(hits[2].collider->object().name(), "left");
  EXPECT_NEAR(hits[2].distance, 2.25f, 0.01f);
  EXPECT_LT(hits[2].point.x, 0);
  EXPECT_NEAR(hits[2].point.z, 2.5f, 0.05f);
}

TEST_F(QueriesTest, PickingFindsTheNearestColliderAlongTheRay) {
  Sphere({0, 0, 10}, 1).object().SetName("far");
  Box({0, 0, 5}, {1, 1, 0}).object().SetName("flat card");
  Box({0, 0, 5}, {1, 1, 0}).object().SetName("card behind the card");
  Sphere({0, 0, -5}, 1).object().SetName("behind");
  // Its surface at z = 1.5 is nearer than the cards, so the mask has to take it out for them to be
  // found.
  SphereCollider& hidden = Sphere({0, 0, 2}, 0.5f);
  hidden.object().SetLayer("Ignored");

  const LayerMask seen = ~Layers::Mask("Ignored");
  // The direction has length 2 on purpose: the distance must still come back as 5 world units and
  // not as 2.5 multiples of the direction.
  const std::optional<Hit> hit = physics.Pick({{0, 0, 0}, {0, 0, 2}}, 100, seen);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "flat card")
      << "a box of no depth can still be tapped, and of two at one distance the first in play";
  EXPECT_NEAR(hit->distance, 5, 0.01f);
  EXPECT_FALSE(physics.Pick({{0, 0, 0}, {0, 0, 1}}, 3, seen)) << "beyond reach";
  EXPECT_FALSE(physics.Pick({{3, 0, 0}, {0, 0, 1}}, 100, seen)) << "beside everything";
}

}  // namespace
}  // namespace crankels
