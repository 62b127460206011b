/*
 * Holds the fixture and the fakes that the enemy tests share. SetUp opens a world construction in
 * which a test makes its enemies and changes their fields; Start closes it and initialises the
 * spawner, after which PutOnLane places walkers and Run or world_.Frame moves time on. Results
 * come back through stage_ and through driver_, which points at the driver of the enemy made last.
 * The game state in DataBetweenScenes is global, so it is reset both before and after a test.
 */
#pragma once
// A small stage for the enemies: a stage controller that records the house damage and kills, the two pools, one
// ground room with its edge at x = 0, a straight lane from x = 10 to the room, and enemies built in code with a
// driver that records what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle_fakes.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_anim_controller.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/data_between_scenes.h"

namespace crankels::testing {

// A frame time that sums exactly.
constexpr float frame = 0.0625f;

// Overrides the calls that lead out of the enemy code, so that house damage and kills end up in
// fields a test can read. The empty InitialUI and OnFirstFrame keep the base versions from
// running.
class EnemyTestStage : public GameManager {
  CRANKELS_COMPONENT(EnemyTestStage)
 public:
  float damage = 0;
  // One entry a kill, holding its currency value, so a double payment would show as a second
  // entry.
  std::vector<int> kills;
  void InitialUI() override {}
  void ReduceHealth(float amount) override { damage += amount; }
  void AddKill(int currencyValue) override { kills.push_back(currencyValue); }

 protected:
  void OnFirstFrame() override {}
};

// A Crankel of a given type, for the hit counts.
class TypedCrankel : public FakeCrankel {
  CRANKELS_COMPONENT(TypedCrankel)
 public:
  CrankelTypeID type = CrankelTypeID::Laser;
  CrankelTypeID CrankelType() const override { return type; }
};

// Keeps the calls in order, so tests can ask for the first, the last or the number of one name. It
// plays nothing: ClipLength gives the same clip value whatever name is asked for.
class RecordingDriver : public EnemyAnimController {
  CRANKELS_COMPONENT(RecordingDriver)
 public:
  std::vector<std::string> heard;
  float clip = 1;
  // The last value given to ChangeAnimSpeed, which is not written to heard.
  float speed = 1;
  void Idle() override { heard.push_back("Idle"); }
  void Move() override { heard.push_back("Move"); }
  void Attack() override { heard.push_back("Attack"); }
  void Stunned() override { heard.push_back("Stunned"); }
  void KeepAttacking() override { heard.push_back("Keep"); }
  void StopAttacking() override { heard.push_back("Stop"); }
  void ResetAttack() override { heard.push_back("Reset"); }
  void ChangeAnimSpeed(float value) override { speed = value; }
  float ClipLength(std::string_view) const override { return clip; }
  int count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }
};

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBetweenScenes::Reset();
    DataBetweenScenes::Mode = GameMode::Story;
    // Must be open before the first CreateObject, so that objects can be wired together before
    // they come into play.
    construction_ = std::make_unique<World::Construction>(world_);
    stage_ = &world_.CreateObject("Stage").AddComponent<EnemyTestStage>();
    stage_->gameState = GameManager::GameState::OnCourse;
    stage_->SetEnabled(false);  // no win check: the level never ends here
    stage_->projectilesPooler = &world_.CreateObject("Projectiles").AddComponent<ObjectPooler>();
    stage_->specialEffectsPooler = &world_.CreateObject("Effects").AddComponent<ObjectPooler>();
    SceneObject& houseObject = world_.CreateObject("House");
    house_ = &houseObject.AddComponent<House>();
    stage_->house = house_;
    SceneObject& roomObject = world_.CreateObject("Room", &houseObject);
    roomObject.SetLayer("GroundRoom");
    // With its box 6 wide the room spans x = -6 to 0, and the edge, 3 to the right of the centre,
    // lies at -3 + 3 = 0. An enemy's x is therefore its distance to that edge.
    roomObject.transform().position = {-3, 0, 0};
    room_ = &roomObject.AddComponent<Room>();
    auto& box = roomObject.AddComponent<BoxCollider>();
    box.size = {6, 4, 2};
    SceneObject& edge = world_.CreateObject("Edge", &roomObject);
    edge.transform().position = {3, 0, 0};
    room_->edgeCenter = &edge;
    SceneObject& spot = world_.CreateObject("Spot", &roomObject);
    room_->customPositions.emplace_back(&spot);
    SceneObject& laneObject = world_.CreateObject("Lane");
    laneObject.transform().position = {10, 0, 0};
    lane_ = &laneObject.AddComponent<BezierSpline>();
    // The points are relative to the lane object at x = 10, so the path runs from 10 to 0 in the
    // world and progress 1 is the room's edge.
    lane_->_points = {{0, 0, 0}, {-3, 0, 0}, {-7, 0, 0}, {-10, 0, 0}};
    lane_->distanceBetweenPoints = 0.02f;
    spawner_ = &world_.CreateObject("Spawner").AddComponent<EnemyManager>();
    spawner_->house = house_;
    spawner_->enemyContainer = &world_.CreateObject("Enemies");
  }
  void TearDown() override {
    // Closes the construction for tests that do not call Start; after Start the pointer is already
    // null and this does nothing.
    construction_.reset();
    DataBetweenScenes::Reset();
  }

  // Ends the construction: everything made so far comes into play.
  void Start() {
    construction_.reset();
    spawner_->Initialize();
  }

  // Makes an enemy with its attack mode on a child object; Mode picks the mode's type. With the
  // default range of 1, an x of 0.5 starts in range and needs no lane, while 5 or 10 is out of
  // reach. Call it before Start, then change single fields as the test needs.
  template <typename Mode = Direct>
  Enemy& MakeEnemy(float x, float rateOfFire = 1, float range = 1) {
    SceneObject& object = world_.CreateObject("Enemy", spawner_->enemyContainer.get());
    object.SetLayer("Enemies");
    object.transform().position = {x, 0, 0};
    Enemy& enemy = object.AddComponent<Enemy>();
    enemy.stateMachine = &object.AddComponent<EnemyStateMachine>();
    driver_ = &object.AddComponent<RecordingDriver>();
    enemy.animController = driver_;
    SceneObject& body = world_.CreateObject("Body", &object);
    enemy.bodyContainer = &body;
    SceneObject& attack = world_.CreateObject("Attack", &object);
    Mode& mode = attack.AddComponent<Mode>();
    // Seconds between attacks, so a higher value means a slower attacker.
    mode.rateOfFire = rateOfFire;
    mode.range = range;
    mode.damage = 4;
    mode.targetLayer = {"GroundRoom"};
    enemy.attackMode = &mode;
    enemy.targetRoom = room_;
    enemy.health = 20;
    // Amounts to 1 unit a second on the 10-unit lane.
    enemy.speed = 10;
    enemy.currencyValue = 2;
    enemy.animCompletionBeforeDamage = 50;
    auto& collider = object.AddComponent<BoxCollider>();
    collider.isTrigger = true;
    return enemy;
  }
  // Puts an enemy on the lane, as the spawner does, at a share of its path.
  void PutOnLane(Enemy& enemy, float progress) {
    // Has to come first, since MoveAhead moves the enemy along the lane set here.
    enemy.SetUpMovement(false, lane_, glm::vec3(0.0f));
    enemy.MoveAhead(progress);
    spawner_->AddExtraEnemy(&enemy, room_->roomId);
  }
  // Runs whole frames and rounds up: 0.6 s takes 10 frames, which is 0.625 s. The 1e-4 absorbs
  // float error in the argument, so a whole multiple such as 0.5 gives 8 frames and not 9.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }
  EnemyStateMachine::State StateOf(const Enemy& enemy) const { return enemy.stateMachine->currentState; }

  World world_;
  // Declared after world_, which it refers to, so it is destroyed before it.
  std::unique_ptr<World::Construction> construction_;
  EnemyTestStage* stage_ = nullptr;
  House* house_ = nullptr;
  Room* room_ = nullptr;
  BezierSpline* lane_ = nullptr;
  EnemyManager* spawner_ = nullptr;
  RecordingDriver* driver_ = nullptr;
};

}  // namespace crankels::testing
