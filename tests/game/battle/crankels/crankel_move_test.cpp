#include <gtest/gtest.h>

#include "crankel_fixture.h"

namespace crankels::testing {
namespace {

using State = CrankelStateMachine::State;

class CrankelMove : public CrankelHouse {
 protected:
  // A drag of the Crankel let go over a room (or over none with -1).
  void DragTo(Crankel& crankel, int node) {
    crankel.BeginDrag();
    // The stage here has no ghost template: a bare object stands in for the ghost.
    if (!crankel.canBeDragged && !crankel.crankelGhost) crankel.crankelGhost = &world_.CreateObject("Ghost");
    Room::hovered = node >= 0;
    stage_->roomBeingHoveredNumber = node;
    crankel.EndDrag();
    Room::hovered = false;
  }
};

// Dropped on the roof, a ground Crankel walks to the ladder, climbs it and walks into the roof room, where it
// stands facing the way it came in and may be dragged again.
TEST_F(CrankelMove, WalksAndClimbsTheHouseRoutesToTheDroppedRoom) {
  Crankel& crankel = MakeCrankel(groundRight);
  crankel.roomType = Flags<Room::RoomType>(Room::RoomType::Ground) | Room::RoomType::Underground;
  world_.Frame(frame);
  DragTo(crankel, roof);
  EXPECT_EQ(crankel.nextNode, roof);
  EXPECT_EQ(house_->GetCrankelInRoom(roof), &crankel);
  EXPECT_FALSE(house_->IsRoomOccupied(groundRight));
  EXPECT_FALSE(crankel.canBeDragged);
  std::vector<int> hops;
  bool climbed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (hops.empty() || hops.back() != crankel.info.currentNode) hops.push_back(crankel.info.currentNode);
        climbed = climbed || crankel.movingVertically;
        return crankel.State() == static_cast<int>(State::Searching) && crankel.info.currentNode == roof;
      },
      10));
  EXPECT_EQ(hops, (std::vector<int>{groundRight, ladder0, ladder5, roof}));
  EXPECT_TRUE(climbed);
  EXPECT_EQ(crankel.object().transform().position, house_->RoomAtNode(roof)->object().transform().position);
  EXPECT_EQ(crankel.info.facingSide, -1);
  EXPECT_TRUE(crankel.canBeDragged);
  EXPECT_TRUE(crankel.canTransform);
  EXPECT_FALSE(crankel.canAttack) << "the roof is not a room it fights in";
}

// Dropped on another Crankel's room, the two swap; dropped on its own room or outside every room, nothing moves
// and it can be dragged again.
TEST_F(CrankelMove, ADropSwapsWithTheOccupantOrMovesNothing) {
  Crankel& first = MakeCrankel(groundLeft, 0);
  Crankel& second = MakeCrankel(groundRight, 1);
  first.roomType = second.roomType = Flags<Room::RoomType>::FromBits(7);
  world_.Frame(frame);
  DragTo(first, groundLeft);
  EXPECT_EQ(first.nextNode, groundLeft);
  EXPECT_TRUE(first.canBeDragged);
  DragTo(first, -1);
  EXPECT_EQ(first.nextNode, groundLeft);
  EXPECT_TRUE(first.canBeDragged);
  DragTo(first, groundRight);
  EXPECT_EQ(first.nextNode, groundRight);
  EXPECT_EQ(second.nextNode, groundLeft);
  EXPECT_EQ(house_->GetCrankelInRoom(groundRight), &first);
  EXPECT_EQ(house_->GetCrankelInRoom(groundLeft), &second);
  ASSERT_TRUE(RunUntil(
      [&] {
        return first.info.currentNode == groundRight && second.info.currentNode == groundLeft && first.canBeDragged &&
               second.canBeDragged;
      },
      10));
}

// A drag while the mutation time is within half a second of its end is refused.
TEST_F(CrankelMove, NoDragNearTheEndOfAMutation) {
  Crankel& crankel = MakeCrankel(groundLeft);
  crankel.transformationDuration = 20;
  world_.Frame(frame);
  crankel.transformationDurationTimer = 19.7f;
  crankel.BeginDrag();
  EXPECT_TRUE(crankel.canBeDragged);
  EXPECT_FALSE(crankel.crankelGhost);
}

// A walk ends blindness at once; smoke reaches it again only once it has arrived.
TEST_F(CrankelMove, AWalkEndsBlindnessAndIsNotBlinded) {
  Crankel& crankel = MakeCrankel(groundLeft);
  world_.Frame(frame);
  crankel.Blinded();
  world_.Frame(frame);
  ASSERT_EQ(crankel.State(), static_cast<int>(State::Blind));
  DragTo(crankel, groundRight);
  world_.Frame(frame);
  EXPECT_EQ(crankel.State(), static_cast<int>(State::Moving));
  EXPECT_FALSE(crankel.blind);
  crankel.Blinded();
  EXPECT_FALSE(crankel.blind);
}

// The ring runs down over the mutation time and the warning flashes from five seconds before its end, once a
// second; a duration of 999 s or more shows no ring.
TEST_F(CrankelMove, TheMutationRingRunsDownAndTheWarningFlashes) {
  Crankel& crankel = MakeCrankel(groundLeft);
  SceneObject& ring = world_.CreateObject("Ring", &crankel.object());
  ring.SetActive(false);
  crankel.transformationTimerContainer = &ring;
  crankel.transformationDuration = 8;
  int flashes = 0;
  bool wasRunning = false;
  float firstFlash = -1;
  float t = 0;
  for (; t < 8; t += frame) {
    world_.Frame(frame);
    if (crankel.warningRunning && !wasRunning) {
      ++flashes;
      if (firstFlash < 0) firstFlash = t;
    }
    wasRunning = crankel.warningRunning;
    if (t > 1 && t < 7.5f) {
      EXPECT_TRUE(ring.activeSelf()) << t;
    }
  }
  EXPECT_NEAR(firstFlash, 3, frame * 2);
  EXPECT_GE(flashes, 4);
  EXPECT_LE(flashes, 5);
  Run(0.5f);
  EXPECT_FALSE(ring.activeSelf());
  EXPECT_TRUE(crankel.transformationTimeIsUp);
}

TEST_F(CrankelMove, MoreMutationTimeTurnsTheClockBackButNotAnEndedMutation) {
  Crankel& crankel = MakeCrankel(groundLeft);
  crankel.transformationDuration = 20;
  world_.Frame(frame);
  crankel.transformationDurationTimer = 18;
  crankel.IncreaseTransformationDuration(10);
  EXPECT_FLOAT_EQ(crankel.transformationDurationTimer, 8);
  crankel.transformationDurationTimer = 3;
  crankel.IncreaseTransformationDuration(10);
  EXPECT_FLOAT_EQ(crankel.transformationDurationTimer, 0);
  crankel.transformationTimeIsUp = true;
  crankel.IncreaseTransformationDuration(10);
  EXPECT_TRUE(crankel.transformationTimeIsUp);
}

}  // namespace
}  // namespace crankels::testing
