#include "game/battle/house/house_destruction.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/world.h"
#include "game/battle/house/breakable_part.h"
#include "game/battle/house/house.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/house/room.h"

namespace crankels {
namespace {

// A wall that counts its breaks and has `pieces` of them to give.
class Wall : public Component, public BreakablePart {
  CRANKELS_COMPONENT(Wall)
 public:
  int pieces = 100;
  int rotations = 0;
  int rollbacks = 0;
  void Rotate() override { ++rotations; }
  bool IsDestroyable() const override { return rotations < pieces; }
  void Rollback() override {
    rotations = 0;
    ++rollbacks;
  }
};

// A house of three rooms, each with one wall listed by the house's picture, and its destruction manager.
class HouseDestruction : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Construction construction(world_);
    SceneObject& houseObject = world_.CreateObject("House");
    house_ = &houseObject.AddComponent<House>();
    auto& picture = houseObject.AddComponent<PhysicalHouse>();
    house_->physicalHouse = &picture;
    for (int i = 0; i < 3; ++i) {
      world_.CreateObject("Room", &houseObject).AddComponent<Room>();
      SceneObject& wall = world_.CreateObject("Wall", &houseObject);
      walls_.push_back(&wall.AddComponent<Wall>());
      picture.rooms.push_back({i, {Handle<SceneObject>(&wall)}, {}});
    }
    manager_ = &houseObject.AddComponent<HouseDestructionManager>();
    manager_->house = house_;
  }
  void Begin() { world_.Frame(1.0f / 30); }
  Room& RoomAt(int id) { return *house_->rooms[static_cast<std::size_t>(id)]; }
  std::vector<int> Rotations() const {
    std::vector<int> counts;
    for (const Wall* wall : walls_) counts.push_back(wall->rotations);
    return counts;
  }

  World world_;
  House* house_ = nullptr;
  HouseDestructionManager* manager_ = nullptr;
  std::vector<Wall*> walls_;
};

// Out of 1000, one step below 900, 800, ...: one step per blow however far it fell, and only the rooms that took a
// fifth of a step since their last break drop pieces.
TEST_F(HouseDestruction, EachBlowTakesOneStepAndBreaksTheRoomsThatTookEnough) {
  Begin();
  const struct {
    float health;
    std::vector<float> damage;  // received by rooms 0..2 before the blow
    int splits;
    std::vector<int> rotations;
  } blows[] = {
      {900, {100, 0, 0}, 10, {0, 0, 0}},  // not below 900 yet
      {899, {0, 19, 20}, 9, {1, 0, 1}},   // room 1 took less than 20
      {500, {30, 0, 0}, 8, {2, 0, 1}},    // from 899 to 500: one step only
      {500, {0, 0, 0}, 7, {2, 0, 1}},     // the next blow takes the next
  };
  for (const auto& blow : blows) {
    for (int i = 0; i < 3; ++i) RoomAt(i).receivedDamage += blow.damage[static_cast<std::size_t>(i)];
    manager_->ShatterHouse(blow.health, 1000);
    EXPECT_EQ(manager_->splitsDone, blow.splits) << blow.health;
    EXPECT_EQ(Rotations(), blow.rotations) << blow.health;
  }
  EXPECT_EQ(RoomAt(0).timesDamaged, 2);
  EXPECT_FLOAT_EQ(RoomAt(1).receivedDamage, 19);  // kept until it breaks
  EXPECT_FLOAT_EQ(RoomAt(2).receivedDamage, 0);
}

TEST_F(HouseDestruction, ARoomWithNothingLeftMakesARandomRoomBreak) {
  Begin();
  walls_[0]->pieces = 0;
  RoomAt(0).receivedDamage = 50;
  manager_->ShatterHouse(850, 1000);
  EXPECT_GE(RoomAt(0).timesDamaged, 1);
  int rotations = 0;
  for (int count : Rotations()) rotations += count;
  EXPECT_EQ(rotations, 1);  // the first random room with pieces left broke, and no other

  // With nothing left anywhere, ten random rooms each count a break and forget their damage.
  for (Wall* wall : walls_) wall->pieces = 0;
  for (int i = 0; i < 3; ++i) {
    RoomAt(i).timesDamaged = 0;
    RoomAt(i).receivedDamage = 5;
  }
  manager_->ShatterRandomRoom();
  int breaks = 0;
  for (int i = 0; i < 3; ++i) {
    breaks += RoomAt(i).timesDamaged;
    EXPECT_FLOAT_EQ(RoomAt(i).receivedDamage, RoomAt(i).timesDamaged > 0 ? 0 : 5);
  }
  EXPECT_EQ(breaks, HouseDestructionManager::randomTries);
}

// A heal rebuilds only the room broken most often (the first of equals) and recounts the step; with no room
// broken it rebuilds nothing. Setting a level up rebuilds every room.
TEST_F(HouseDestruction, AHealRebuildsTheRoomBrokenMostOftenAndRecountsTheStep) {
  Begin();
  RoomAt(1).timesDamaged = 3;
  RoomAt(2).timesDamaged = 3;
  RoomAt(1).receivedDamage = 40;
  manager_->splitsDone = 5;
  manager_->FixRooms(650, 1000);
  EXPECT_EQ(walls_[1]->rollbacks, 1);
  EXPECT_EQ(walls_[2]->rollbacks, 0);
  EXPECT_EQ(RoomAt(1).timesDamaged, 0);
  EXPECT_FLOAT_EQ(RoomAt(1).receivedDamage, 0);
  EXPECT_EQ(manager_->splitsDone, 7);
  RoomAt(0).receivedDamage = 100;
  manager_->ShatterHouse(610, 1000);
  EXPECT_EQ(manager_->splitsDone, 7);
  manager_->ShatterHouse(599, 1000);
  EXPECT_EQ(manager_->splitsDone, 6);

  RoomAt(0).timesDamaged = RoomAt(2).timesDamaged = 0;
  for (Wall* wall : walls_) wall->rollbacks = 0;
  manager_->FixRooms(700, 1000);
  EXPECT_EQ(walls_[0]->rollbacks + walls_[1]->rollbacks + walls_[2]->rollbacks, 0);

  manager_->Rollback();
  EXPECT_EQ(manager_->splitsDone, HouseDestructionManager::DEFAULT_SPLITS);
  for (const Wall* wall : walls_) EXPECT_EQ(wall->rollbacks, 1);
}

}  // namespace
}  // namespace crankels
