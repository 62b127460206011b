/*
 * Runs a house with turbines through its delay, two stretches of climbing and a pause, comparing
 * heights after each.
 */
#include "game/battle/stage/lift_off.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace crankels {
namespace {

// The turbines made under a house splutter for their delay, then carry the house and its riders up, ever faster;
// a pause holds them.
TEST(LiftOff, CarriesTheHouseAndItsRidersUpAfterItsDelayEverFaster) {
  World world;
  SceneObject* house = nullptr;
  SceneObject* crankels = nullptr;
  SceneObject* flame = nullptr;
  LiftOff* turbines = nullptr;
  {
    // Riders, flames and timings are filled in before this scope closes and the turbines come into
    // play.
    World::Construction construction(world);
    house = &world.CreateObject("House");
    crankels = &world.CreateObject("Crankels");
    crankels->transform().position.y = 2;
    SceneObject& made = world.CreateObject("Turbines", house);
    flame = &world.CreateObject("Flame", &made);
    turbines = &made.AddComponent<LiftOff>();
    turbines->riders = {Handle<SceneObject>(crankels)};
    turbines->flames = {Handle<SceneObject>(flame)};
    turbines->delay = 1;
    turbines->acceleration = 4;
  }
  // An eighth is exact in binary, so the frame sums carry no rounding.
  const float frame = 0.125f;
  // 0.875 in all, still short of the delay of 1.
  for (int i = 0; i < 7; ++i) world.Frame(frame);
  EXPECT_FLOAT_EQ(house->transform().position.y, 0);
  EXPECT_LT(flame->transform().scale.y, 0.5f) << "a splutter before it burns";
  for (int i = 0; i < 8; ++i) world.Frame(frame);
  const float first = house->transform().position.y;
  EXPECT_GT(first, 0);
  EXPECT_GT(flame->transform().scale.y, 0.6f);
  // The rider keeps its own starting height of 2 and gains the same rise as the house.
  EXPECT_FLOAT_EQ(crankels->transform().position.y, 2 + first);
  world.clock().SetTimeScale(0);
  world.Frame(frame);
  EXPECT_FLOAT_EQ(house->transform().position.y, first);
  world.clock().SetTimeScale(1);
  // As long as the stretch before, but begun at speed, so it must add more than `first`.
  for (int i = 0; i < 8; ++i) world.Frame(frame);
  EXPECT_GT(house->transform().position.y - first, first) << "the second second rises further than the first";
  EXPECT_FLOAT_EQ(turbines->height(), house->transform().position.y);
}

}  // namespace
}  // namespace crankels
