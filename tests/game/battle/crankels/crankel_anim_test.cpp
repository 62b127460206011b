/*
 * Checks how the animation driver changes bodies on a new transition, a repeated one, a teleport
 * and a number out of range. The fixture builds one root with seven bodies and a driver that maps
 * eight transitions onto them, and hides all but body 0 before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/anim_controllers.h"

namespace crankels::testing {
namespace {

using AT = AnimController::AnimTransition;

// A driver with one body per transition; bodies 1 and 2 (walking, stopping) share one object, as a walk and its
// stop usually do.
class MultiDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<BodyVisibility*> made;
    {
      // The driver's list is filled within the construction scope, which closes before the bodies
      // are hidden.
      World::Construction construction(world_);
      Build(made);
    }
    for (int i = 1; i < 7; ++i) made[static_cast<std::size_t>(i)]->Hide();
  }
  void Build(std::vector<BodyVisibility*>& made) {
    SceneObject& root = world_.CreateObject("Crankel");
    for (int i = 0; i < 7; ++i)
      made.push_back(&world_.CreateObject("Body" + std::to_string(i), &root).AddComponent<BodyVisibility>());
    driver_ = &root.AddComponent<MultiAnimController>();
    // Indexed by transition number: 1 and 2 both give body 1, and from there on the body is one
    // less, so 7 gives body 6.
    const int bodyOf[8] = {0, 1, 1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 8; ++k) {
      MultiAnimController::AnimBody body;
      body.bodyReferences = made[static_cast<std::size_t>(bodyOf[k])];
      body.transition = static_cast<AT>(k);
      driver_->animators.push_back(body);
      // Also indexed by transition, so bodies_[7] is the object named Body6.
      bodies_[k] = made[static_cast<std::size_t>(bodyOf[k])];
    }
  }
  World world_;
  MultiAnimController* driver_ = nullptr;
  BodyVisibility* bodies_[8] = {};
};

TEST_F(MultiDriver, ARepeatedTransitionSwitchesOnce) {
  driver_->Move();
  EXPECT_EQ(driver_->currentAnimBody.transition, AT::Move);
  EXPECT_FALSE(bodies_[1]->hidden());
  // Hidden by hand, so that a second Move doing any work would show it again.
  bodies_[1]->Hide();
  driver_->Move();
  EXPECT_TRUE(bodies_[1]->hidden()) << "the same label does nothing at all";
}

TEST_F(MultiDriver, TeleportOutLeavesItsBodyCurrentButHidden) {
  driver_->TeleportIn();
  EXPECT_EQ(driver_->currentAnimBody.transition, AT::TeleportIn);
  EXPECT_TRUE(bodies_[6]->object().activeSelf());
  driver_->TeleportOut();
  EXPECT_EQ(driver_->currentAnimBody.transition, AT::TeleportOut);
  EXPECT_FALSE(bodies_[6]->object().activeSelf());
  EXPECT_TRUE(bodies_[7]->hidden());
  // The next transition must still work from a current body that is hidden.
  driver_->Stop();
  EXPECT_EQ(driver_->currentAnimBody.transition, AT::Stop);
  EXPECT_FALSE(bodies_[2]->hidden());
}

TEST_F(MultiDriver, OnlyTheEightTransitionsHaveANumber) {
  // 8 is one past the last transition and -1 one before the first; both leave Idle current.
  driver_->ChangeAnimState(8);
  driver_->ChangeAnimState(-1);
  EXPECT_EQ(driver_->currentAnimBody.transition, AT::Idle);
  driver_->ChangeAnimState(static_cast<int>(AT::Shoot));
  EXPECT_EQ(driver_->currentAnimBody.transition, AT::Shoot);
}

}  // namespace
}  // namespace crankels::testing
