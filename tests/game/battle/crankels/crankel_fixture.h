#pragma once
// A small house for Crankels: two ground rooms joined by a ladder that goes up to a roof room, a lane per room, a
// stage controller and a spawner whose lanes the tests fill with stand-in enemies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/crankels/weapons.h"
#include "game/battle/house/house.h"
#include "game/battle/house/node.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/targetable.h"
#include "game/battle/stage/game_manager.h"
#include "game/data/data_between_scenes.h"

namespace crankels::testing {

// A frame time that sums exactly.
constexpr float frame = 0.0625f;

// An enemy that records what reaches it.
class FakeTarget : public Targetable {
  CRANKELS_COMPONENT(FakeTarget)
 public:
  float health = 100;
  float attackRange = 0;
  std::vector<WeaponType> weaknesses;
  std::vector<std::string> heard;
  float damage = 0;
  int hits = 0;
  int counter = 0;
  HouseCrankel* lastCrankel = nullptr;
  bool creditedSomeone = false;

  // Weapon type and the third argument are ignored, so a multiplier seen in a test was applied by
  // the weapon before this call. Health may drop below zero.
  void TakeDamage(float value, WeaponType, float) override {
    damage += value;
    health -= value;
  }
  void SetUpMovement(bool, BezierSpline*, const glm::vec3&) override {}
  void MoveAhead(float) override {}
  Tunables LevelTunables() override { return {}; }
  float AttackRange() const override { return attackRange; }
  // Every call raises hits, but the stack counter rises only with a positive wear-off time. The
  // credit flag describes the latest call and can be read without touching the stored pointer.
  void HitByCrankel(HouseCrankel* crankel, float wearOff) override {
    ++hits;
    if (wearOff > 0) ++counter;
    lastCrankel = crankel;
    creditedSomeone = crankel != nullptr;
  }
  // The small margin counts an enemy as dead when float subtraction leaves a tiny remainder
  // instead of exactly zero.
  bool CheckIfDead() const override { return health <= 0.0001f; }
  int TimesHitByCrankel() const override { return counter; }
  void ConsumeStacks() override { counter = 0; }
  bool IsWeakTo(WeaponType type) const override {
    for (WeaponType weak : weaknesses)
      if (weak == type) return true;
    return false;
  }
  void GetScared(float s) override { Note("fear", s); }
  void ReduceMovementSpeed(float p, float s) override { Note("slow", p, s); }
  void ReduceAttackSpeed(float p, float s) override { Note("attack slow", p, s); }
  void GetStunned(float s) override { Note("stun", s); }

 private:
  // Effects with a first value of zero or less leave no entry. Values are stored as whole tenths,
  // so tests can compare strings: a stun of 1.2 gives "stun 12", and a slow of 0.5 for 2 seconds
  // gives "slow 5 20". The default of -1 marks a missing second value, while a real 0 is still
  // written.
  void Note(const std::string& what, float a, float b = -1) {
    if (a <= 0) return;
    heard.push_back(what + " " + std::to_string(static_cast<int>(a * 10)) +
                    (b >= 0 ? " " + std::to_string(static_cast<int>(b * 10)) : ""));
  }
};

// A weapon that counts its shots and when they came.
class CountingWeapon : public Weapon {
  CRANKELS_COMPONENT(CountingWeapon)
 public:
  std::vector<float> shotAt;
  std::vector<bool> withTarget;
  // Both lists grow by one per shot, also without a target, so equal indices describe the same
  // shot. Damage is dealt at once, with no projectile in between.
  void Shoot(HouseEnemy* target) override {
    shotAt.push_back(static_cast<float>(world().clock().time()));
    withTarget.push_back(target != nullptr);
    if (target) DamageEnemy(target);
  }
};

// Reports the player data as ready from the first frame, so the stage's start-up does not wait for
// it during SetUp.
class TestStage : public GameManager {
  CRANKELS_COMPONENT(TestStage)
 protected:
  bool PlayerDataReady() const override { return true; }
};

class CrankelHouse : public ::testing::Test {
 protected:
  // Node numbers, in the house's order.
  static constexpr int groundLeft = 0, groundRight = 1, roof = 2, ladder0 = 3, ladder5 = 4;

  void SetUp() override {
    // These are statics that outlive the fixture, so they are cleared here and again in TearDown;
    // otherwise one test's drag or progress could leak into the next.
    DataBetweenScenes::Reset();
    Room::hovered = false;
    Build();
    // The stage starts up and empties the lanes once the player data is ready.
    for (int i = 0; i < 3; ++i) world_.Frame(frame);
  }
  // The house's children are created in the order of the node constants above; a change to one
  // needs the same change to the other. House is added after the rooms, ladder nodes and links are
  // in place.
  void Build() {
    World::Construction construction(world_);
    stage_ = &world_.CreateObject("Stage").AddComponent<TestStage>();
    SceneObject& house = world_.CreateObject("House");
    Room* left = &AddRoom(house, "GroundLeft", {-4.8f, 0, 0}, Room::RoomType::Ground, Room::FacingSide::Left);
    Room* right = &AddRoom(house, "GroundRight", {4.8f, 0, 0}, Room::RoomType::Ground, Room::FacingSide::Right);
    Room* top = &AddRoom(house, "Roof", {-4.8f, 5, 0}, Room::RoomType::Aerial, Room::FacingSide::Left);
    Node* low = &AddNode(house, "Ladder0", {0, 0, 0});
    Node* high = &AddNode(house, "Ladder5", {0, 5, 0});
    // The links leave a single route between the ground and the roof: from the right room it is 1,
    // 3, 4, 2.
    Link(left, low);
    Link(right, low);
    Link(low, high);
    Link(top, high);
    house_ = &house.AddComponent<House>();
    stage_->house = house_;
    spawner_ = &world_.CreateObject("Spawner").AddComponent<EnemyManager>();
    // One lane per room; AddEnemy indexes into this list without growing it.
    spawner_->enemiesPerRoom.resize(3);
    crankels_ = &world_.CreateObject("Crankels");
    stage_->crankelContainer = crankels_;
  }
  void TearDown() override {
    Room::hovered = false;
    DataBetweenScenes::Reset();
  }

  Room& AddRoom(SceneObject& house, const std::string& name, glm::vec3 at, Room::RoomType type, Room::FacingSide side) {
    SceneObject& object = world_.CreateObject(name, &house);
    object.transform().position = at;
    Room& room = object.AddComponent<Room>();
    room.roomType = type;
    room.facingSide = side;
    SceneObject& edge = world_.CreateObject("Edge", &object);
    // The edge is a child of the room, so its offset adds to the room's place: the left ground
    // room at -4.8 has its edge at x = -7.6, the right one at 7.6.
    edge.transform().position = {side == Room::FacingSide::Left ? -2.8f : 2.8f, 2.3f, 0};
    room.edgeCenter = &edge;
    return room;
  }
  Node& AddNode(SceneObject& house, const std::string& name, glm::vec3 at) {
    SceneObject& object = world_.CreateObject(name, &house);
    object.transform().position = at;
    Node& node = object.AddComponent<Node>();
    node.nodeType = Node::NodeType::VerticalMovement;
    return node;
  }
  // Stored on both nodes, so the connection can be walked in either direction.
  static void Link(Node* a, Node* b) {
    a->connectedNodes.push_back({b});
    b->connectedNodes.push_back({a});
  }

  // A Crankel in a room, with a counting weapon unless given another.
  template <typename C = Crankel, typename W = CountingWeapon>
  C& MakeCrankel(int node, int number = 0) {
    World::Construction construction(world_);
    SceneObject& object = world_.CreateObject("Crankel", crankels_);
    // Without a room at the node, the Crankel is put at the origin and faces right (1).
    Room* room = house_->RoomAtNode(node);
    object.transform().position = room ? room->object().transform().position : glm::vec3(0);
    object.AddComponent<CrankelStateMachine>();
    CrankelStatus& status = object.AddComponent<CrankelStatus>();
    // One hidden icon per status, up to and including InRange, so that a status value can serve as
    // an index into the list.
    for (int i = 0; i <= static_cast<int>(CrankelStatus::Status::InRange); ++i) {
      SceneObject& icon = world_.CreateObject("Icon" + std::to_string(i), &object);
      icon.SetActive(false);
      status.statusList.emplace_back(&icon);
    }
    SceneObject& gun = world_.CreateObject("Weapon", &object);
    gun.transform().position = {1.5f, 1.5f, 0};
    W& weapon = gun.AddComponent<W>();
    weapon.enemyLayers = {"Enemies"};
    weapon.range = 9;
    weapon.rateOfFire = 0.5f;
    weapon.damage = 5;
    // Added after the state machine, the status and the weapon, so those are already on the object
    // or its child.
    C& crankel = object.AddComponent<C>();
    crankel.info.currentNode = node;
    crankel.info.crankelNum = number;
    crankel.info.facingSide = room ? static_cast<int>(room->facingSide) : 1;
    crankel.shootAnimationLength = 0.5f;
    // Grows the list just far enough for this number: number 1 in an empty list makes two slots,
    // with slot 0 left empty.
    if (stage_->crankels.size() <= static_cast<std::size_t>(number)) stage_->crankels.resize(number + 1);
    stage_->crankels[static_cast<std::size_t>(number)] = Handle<HouseCrankel>(&crankel);
    // The house must name the same holder as the Crankel's own node, or drops and swaps would
    // start from a contradiction.
    house_->OccupyRoom(node, &crankel);
    return crankel;
  }

  // A stand-in enemy in a room's lane, at a distance from the room's edge (outwards).
  FakeTarget& AddEnemy(int roomId, float distance, const std::string& layer = "Enemies") {
    World::Construction construction(world_);
    SceneObject& object = world_.CreateObject("Enemy");
    const Room* room = house_->rooms[static_cast<std::size_t>(roomId)].get();
    const glm::vec3 edge = room->edgeCenter->WorldPosition();
    const float outwards = room->facingSide == Room::FacingSide::Left ? -1.0f : 1.0f;
    // Distance is counted from the edge, away from the house: 4 in lane 1 gives x = 7.6 + 4 =
    // 11.6, and in lane 0 it gives -11.6. A negative distance stands inside the room. Height comes
    // from the room, not from the raised edge.
    object.transform().position = {edge.x + outwards * distance, room->object().WorldPosition().y, 0};
    object.SetLayer(layer);
    FakeTarget& enemy = object.AddComponent<FakeTarget>();
    spawner_->enemiesPerRoom[static_cast<std::size_t>(roomId)].emplace_back(&enemy);
    return enemy;
  }

  void Run(float seconds) {
    // Time is rounded up to whole frames: 0.5 runs 8 frames, 0.6 runs 10. The small slack stops a
    // rounding error in the argument from adding one more.
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }
  template <typename Condition>
  bool RunUntil(Condition done, float most) {
    // The condition is tested before each frame and once more after the last, so a condition that
    // already holds costs no frame.
    for (float t = 0; t < most; t += frame) {
      if (done()) return true;
      world_.Frame(frame);
    }
    return done();
  }

  // Owns every object; the pointers below borrow from it and are set in Build.
  World world_;
  TestStage* stage_ = nullptr;
  House* house_ = nullptr;
  EnemyManager* spawner_ = nullptr;
  SceneObject* crankels_ = nullptr;
};

}  // namespace crankels::testing
