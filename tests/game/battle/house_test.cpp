/*
 * Checks how a house finds routes between its nodes and records who holds them, and how a room
 * deals with fire, smoke, shields, ice walls and the pointer. HouseFixture builds a house from a
 * list of links. RoomTest puts two rooms in such a house and lets frames of 0.1 pass, since fire
 * and smoke work through time. Effects are seen through the fakes: the stage counts hits and
 * damage, a crankel records the messages it hears and a wall the damage it takes.
 */
#include "game/battle/house/house.h"

#include <gtest/gtest.h>

#include "battle_fakes.h"
#include "engine/scene/world.h"
#include "game/battle/house/node.h"
#include "game/battle/house/room.h"

namespace crankels {
namespace {

using testing::FakeCrankel;
using testing::FakeStage;
using testing::FakeWall;

constexpr float frame = 0.1f;

// A house of `count` nodes below one object, made together so that the house numbers them and finds its routes
// when it comes into play. Links are (from, to) pairs; `rooms` lists the nodes that are rooms.
struct HouseFixture {
  World world;
  House* house = nullptr;
  std::vector<Node*> nodes;
  FakeStage* stage = nullptr;

  HouseFixture(int count, const std::vector<std::pair<int, int>>& links, const std::vector<int>& portals = {},
               const std::vector<int>& rooms = {}) {
    // Holds the new objects back until the constructor ends, so the portal types and links set in
    // the last two loops are in place when the house works out its routes.
    World::Construction construction(world);
    stage = &world.CreateObject("Stage").AddComponent<FakeStage>();
    SceneObject& root = world.CreateObject("House");
    house = &root.AddComponent<House>();
    for (int i = 0; i < count; ++i) {
      SceneObject& child = world.CreateObject("Node" + std::to_string(i), &root);
      const bool room = std::find(rooms.begin(), rooms.end(), i) != rooms.end();
      Node* node = room ? &child.AddComponent<Room>() : &child.AddComponent<Node>();
      nodes.push_back(node);
    }
    for (int portal : portals) nodes[portal]->nodeType = Node::NodeType::Portal;
    for (auto [from, to] : links) nodes[from]->connectedNodes.push_back({Handle<Node>(nodes[to])});
  }
  // Valid only for nodes given in `rooms`; the cast is unchecked, and others are plain Nodes.
  Room& room(int node) { return *static_cast<Room*>(nodes[node]); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(frame);
  }
};

// A link costs 2, or 1 when both its ends are Portal nodes. So in the first house the longer chain
// costs 2 + 0, that is one link of 1 three times over, against 2 + 2 through the plain node 1.
TEST(HouseRoutes, PreferPortalChainsAndKeepTheFirstOfEqualRoutes) {
  // 0 -> 1 -> 4 costs 4; 0 -> 2 -> 3 -> 4 between Portal nodes costs 3.
  HouseFixture portals(5, {{0, 1}, {1, 4}, {0, 2}, {2, 3}, {3, 4}}, {0, 2, 3, 4});
  EXPECT_EQ(portals.house->FindNextNodePosition(0, 4), 2);
  EXPECT_EQ(portals.house->FindShortestPath(0, 4), (std::vector{0, 2, 3, 4}));
  EXPECT_EQ(portals.house->FindShortestPath(3, 3), std::vector{3});

  // Two plain routes of cost 4 from 0 to 3: through 1 is found first (intermediate 1 comes before 2).
  HouseFixture equal(4, {{0, 2}, {2, 3}, {0, 1}, {1, 3}});
  // The links through 2 are listed first, so the answer 1 can't come from the order of the links.
  EXPECT_EQ(equal.house->FindNextNodePosition(0, 3), 1);

  // A node without links: routes to it and from it name the destination itself.
  HouseFixture lonely(3, {{0, 1}, {1, 0}});
  EXPECT_EQ(lonely.house->FindNextNodePosition(0, 2), 2);
  EXPECT_EQ(lonely.house->FindNextNodePosition(2, 0), 0);
  // The distances are one flat table with a row per starting node: from * count + to.
  EXPECT_EQ(lonely.house->LinkDistances()[0 * 3 + 2], House::noLink);
  EXPECT_EQ(lonely.nodes[2]->nodeNumber, 2);
}

TEST(HouseRoutes, RoomsGetIdsInSceneOrderAndOccupancyIgnoresUnknownNodes) {
  HouseFixture fixture(4, {}, {}, {1, 3});
  House& house = *fixture.house;
  auto& early = fixture.world.CreateObject("Early").AddComponent<FakeCrankel>();
  // Recorded by node number before any frame has run; the house must not wipe it when it starts.
  house.OccupyRoom(3, &early);
  fixture.Run(1);
  EXPECT_EQ(house.GetCrankelInRoom(3), &early);  // the first frame keeps what was recorded before it
  // One entry per node, whether or not the node is a room.
  EXPECT_EQ(house.GetCrankelsInHouse().size(), 4u);
  ASSERT_EQ(house.rooms.size(), 2u);
  // Room ids count rooms only, so nodes 1 and 3 become rooms 0 and 1. Occupancy goes by node
  // number, not by room id.
  EXPECT_EQ(fixture.room(1).roomId, 0);
  EXPECT_EQ(fixture.room(3).roomId, 1);
  EXPECT_EQ(house.RoomAtNode(3), &fixture.room(3));
  EXPECT_EQ(house.RoomAtNode(2), nullptr);

  auto& first = fixture.world.CreateObject("A").AddComponent<FakeCrankel>();
  auto& second = fixture.world.CreateObject("B").AddComponent<FakeCrankel>();
  house.OccupyRoom(1, &first);
  // The later crankel takes the place of the earlier without the room being given back first.
  house.OccupyRoom(1, &second);
  EXPECT_EQ(house.GetCrankelInRoom(1), &second);
  // With four nodes, 9 and -1 lie outside the table on either side; both calls must leave it
  // alone.
  house.OccupyRoom(9, &first);
  house.GiveBackRoom(-1);
  EXPECT_EQ(house.GetCrankelInRoom(9), nullptr);
  house.GiveBackRoom(1);
  EXPECT_FALSE(house.IsRoomOccupied(1));
}

class RoomTest : public ::testing::Test {
 protected:
  // Both nodes are rooms, so node number and room id agree in these tests. The first frame has
  // passed before a test begins.
  RoomTest() : fixture_(2, {}, {}, {0, 1}) { fixture_.Run(1); }
  Room& room() { return fixture_.room(0); }
  FakeCrankel& PutCrankel(int node) {
    auto& crankel = fixture_.world.CreateObject("Crankel").AddComponent<FakeCrankel>();
    fixture_.house->OccupyRoom(node, &crankel);
    return crankel;
  }
  SceneObject& Shown(const char* name) { return fixture_.world.CreateObject(name); }

  HouseFixture fixture_;
};

// A started second counts in full: 2.5 leaves 1.5, then 0.5, and the third tick uses up the rest,
// giving 3 hits of 10. The end of the fire also clears the effect shown in Burned.
TEST_F(RoomTest, FireTicksOncePerSecondUntilItsDurationRunsOut) {
  room().Burned = &Shown("Fire");
  room().DamageOvertime(10, 2.5f);
  fixture_.Run(60);
  EXPECT_EQ(fixture_.stage->hits, 3);
  EXPECT_EQ(room().receivedDamage, 30);
  EXPECT_FALSE(room().Burned);

  // Renewed after its first tick: three more ticks of the new amount.
  room().DamageOvertime(10, 2.5f);
  fixture_.Run(12);
  ASSERT_EQ(fixture_.stage->hits, 4);
  room().DamageOvertime(20, 3);
  fixture_.Run(60);
  EXPECT_EQ(fixture_.stage->hits, 7);
  // Three ticks of the first fire, one of the second before its renewal, then three of 20.
  EXPECT_EQ(fixture_.stage->damage, 30 + 10 + 60);
}

// The fire of 5 is lit before the shield goes up. In 2.5 seconds it ticks twice, which makes 10;
// the refused fire of 50 neither adds to it nor replaces it.
TEST_F(RoomTest, AShieldStopsNewHarmButNotARunningFire) {
  FakeCrankel& crankel = PutCrankel(0);
  room().DamageOvertime(5, 10);
  room().Shielded = &Shown("Shield");
  room().TakeDamage(100);
  room().ObscureRoom(5);
  room().ReduceCrankelAttackSpeed(30, 4);
  room().DamageOvertime(50, 20);
  fixture_.Run(25);
  EXPECT_EQ(fixture_.stage->damage, 10);  // two ticks of the old fire
  EXPECT_FALSE(room().smoky());
  EXPECT_TRUE(crankel.heard.empty());

  room().DisableShield();
  EXPECT_FALSE(room().shielded());
  room().ReduceCrankelAttackSpeed(30, 4);
  // A slowdown of 0 is not passed on, so the crankel has heard just one message.
  room().ReduceCrankelAttackSpeed(0, 4);
  EXPECT_EQ(crankel.heard, std::vector<std::string>{"slow 30 4"});
}

// Without an object in Burned the removal does nothing and the fire burns on. With one, the fire
// is out by the next frame.
TEST_F(RoomTest, RemovingAFireNeedsItsFireShown) {
  room().DamageOvertime(5, 10);
  room().RemoveDamageOvertime();
  EXPECT_TRUE(room().burning());
  room().Burned = &Shown("Fire");
  room().RemoveDamageOvertime();
  fixture_.Run(1);
  EXPECT_FALSE(room().burning());
  EXPECT_FALSE(room().Burned);
}

TEST_F(RoomTest, SmokeBlindsWhoeverHoldsTheRoomAfterItsFirstStep) {
  room().Obscured = &Shown("Smoke");
  room().ObscureRoom(0.35f);
  FakeCrankel& first = PutCrankel(0);
  fixture_.Run(2);
  EXPECT_EQ(first.blinded, 2);
  // The room changes hands while the smoke lasts. Only its holder at the end hears "sighted"; the
  // one who left is told nothing.
  fixture_.house->GiveBackRoom(0);
  FakeCrankel& second = PutCrankel(0);
  fixture_.Run(5);
  EXPECT_GE(second.blinded, 1);
  EXPECT_EQ(second.heard, std::vector<std::string>{"sighted"});
  EXPECT_TRUE(first.heard.empty());
  EXPECT_FALSE(room().Obscured);
}

TEST_F(RoomTest, AnIceWallBecomesTheTargetAndTakesFireOnlyWhileItStands) {
  FakeCrankel& crankel = PutCrankel(0);
  room().MakeCrankelHitObstacle();
  room().DamageObstacle(10);
  EXPECT_TRUE(crankel.heard.empty());

  SceneObject& wall = Shown("Wall");
  FakeWall& ice = wall.AddComponent<FakeWall>();
  room().Blocked = &wall;
  room().MakeCrankelHitObstacle();
  room().DamageObstacle(10);
  EXPECT_EQ(crankel.heard, std::vector<std::string>{"target wall"});
  EXPECT_EQ(ice.damage, 10);
  EXPECT_EQ(ice.lastType, WeaponType::Fire);

  // The room's Blocked handle is not cleared by hand: once the wall is destroyed it no longer
  // counts as a target.
  wall.Destroy();
  fixture_.Run(1);
  room().MakeCrankelHitObstacle();
  EXPECT_EQ(crankel.heard.size(), 1u);
}

// The first exit of `a` happens with `b` entered as well and leaves the number at 0, not at b's 1;
// the second exit clears it. Room::hovered is shared by all rooms and outlives the fixture, so the
// test has to end with it false.
TEST_F(RoomTest, LeavingARoomWhileAnotherIsHoveredMakesItTheHoveredRoom) {
  Room& a = fixture_.room(0);
  Room& b = fixture_.room(1);
  a.PointerEntered();
  EXPECT_EQ(fixture_.stage->roomBeingHoveredNumber, 0);
  b.PointerEntered();
  a.PointerExited();
  EXPECT_EQ(fixture_.stage->roomBeingHoveredNumber, 0);
  EXPECT_TRUE(Room::hovered);
  a.PointerExited();
  EXPECT_EQ(fixture_.stage->roomBeingHoveredNumber, -1);
  EXPECT_FALSE(Room::hovered);
}

}  // namespace
}  // namespace crankels
