/*
 * Checks that a wall opens a cut-out over the half where characters stand behind it and shuts it
 * once they leave. The fixture builds one wall and adds characters as trigger boxes; the tests
 * step the world by hand and compare the chosen hole, or the size and position held by the wall's
 * material, with values worked out from speed and frame length.
 */
#include "game/battle/house/see_through_wall.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A sixteenth of a second is exact in binary, so 16 times this is exactly 1 and the expected sizes
// gather no rounding.
constexpr float frame = 0.0625f;
using Hole = SeeThroughWall::HolePosition;

// A wall at the origin, 8 units wide, whose sweep runs from x = -4 to 4; characters stand 2 units behind it. A
// hole per position: None shut, Right and Left over their halves, Whole over all; at speed 16 a cut-out moves
// one unit a frame.
class SeeThroughWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Construction construction(world_);
    SceneObject& object = world_.CreateObject("Wall");
    wall_ = &object.AddComponent<SpriteRenderer>();
    see_ = &object.AddComponent<SeeThroughWall>();
    see_->rend = wall_;
    see_->targetMask = {"Crankels"};
    see_->leftOffset = {-4, 0, 0};
    see_->rightOffset = {4, 0, 0};
    see_->castRadius = 1;
    see_->speed = 16;
    // Each entry holds x and y, size, then falloff, in the order None, Right, Left, Whole.
    see_->shaderOffsets = {{{0, 0}, 0, 0}, {{2, 0}, 2, 1}, {{-2, 0}, 2, 1}, {{0, 0}, 4, 1}};
  }
  SceneObject& Stand(float x) {
    World::Construction construction(world_);
    SceneObject& character = world_.CreateObject("Character");
    character.SetLayer("Crankels");
    character.transform().position = {x, 0, 2};
    auto& box = character.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1, 2, 0.2f};
    return character;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world_.Frame(frame);
  }
  float Size() const { return wall_->material->GetFloat("_CutoutSize"); }
  glm::vec2 Position() const {
    const glm::vec4 at = wall_->material->GetVector("_CutoutPos");
    return {at.x, at.y};
  }

  World world_;
  SpriteRenderer* wall_ = nullptr;
  SeeThroughWall* see_ = nullptr;
};

TEST_F(SeeThroughWallTest, CharactersBehindItOpenTheHoleOfTheirSide) {
  struct Case {
    std::vector<float> standing;
    Hole hole;
  };
  // The order of arrival must not matter: {-2, 2} and {3, -3} both give Whole. The box at 9 starts
  // at 8.5, out of reach of a sweep that ends at 4 with radius 1.
  const Case cases[] = {{{}, Hole::None},       {{-2}, Hole::Left},     {{-3, -1}, Hole::Left}, {{2.5f}, Hole::Right},
                        {{-2, 2}, Hole::Whole}, {{3, -3}, Hole::Whole}, {{9}, Hole::None}};
  Run(1);
  for (const Case& c : cases) {
    std::vector<SceneObject*> made;
    for (float x : c.standing) made.push_back(&Stand(x));
    EXPECT_EQ(see_->Classify(), c.hole) << c.standing.size() << " standing, the first at "
                                        << (c.standing.empty() ? 0 : c.standing.front());
    for (SceneObject* character : made) character->Destroy();
    // Lets the destroyed characters go before the next case, where one left over could turn a Left
    // or Right into Whole.
    Run(1);
  }
}

TEST_F(SeeThroughWallTest, TheCutOutMovesAtItsSpeedAndClosesWhenTheLastOneLeaves) {
  Run(1);
  ASSERT_NE(wall_->material, nullptr);
  EXPECT_EQ(&wall_->material->shader(), Shader::Find("Cutout")) << "the wall draws with its own cut-out material";
  SceneObject& left = Stand(-2);
  Run(1);
  EXPECT_EQ(see_->currentHolePosition, Hole::Left);
  EXPECT_FLOAT_EQ(Size(), 1) << "a unit a frame";
  EXPECT_FLOAT_EQ(Position().x, -1);
  Run(1);
  EXPECT_FLOAT_EQ(Size(), 2);
  EXPECT_FLOAT_EQ(Position().x, -2);

  // One entering on the right while the cut-out still moves counts only once it has arrived.
  SceneObject& right = Stand(2);
  Run(1);
  EXPECT_EQ(see_->currentHolePosition, Hole::Left) << "the cut-out finds it has arrived only in this frame";
  Run(1);
  EXPECT_EQ(see_->currentHolePosition, Hole::Whole);
  // Size goes from 2 to 4 and x from -2 to 0, two units each, so four frames are more than enough.
  Run(4);
  EXPECT_FLOAT_EQ(Size(), 4);
  EXPECT_FLOAT_EQ(Position().x, 0);

  left.Destroy();
  right.Destroy();
  Run(2);
  EXPECT_EQ(see_->currentHolePosition, Hole::None);
  // Closing from size 4 takes four frames at one unit each, which these six cover.
  Run(6);
  EXPECT_FLOAT_EQ(Size(), 0);
  EXPECT_FLOAT_EQ(wall_->material->GetFloat("_FalloffSize"), 0);
}

}  // namespace
}  // namespace crankels
