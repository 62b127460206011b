/*
 * Drops rocks of each kind on one room of a small stage and blows a sand storm over it, checking
 * what they leave behind and that neither acts unless the stage is on course. The shared fixture
 * writes its templates to a temporary folder, registers the component types, hands the library to
 * the world and only then builds the stage. A rock either falls by itself as frames run, or its
 * impact is set off directly through CreateHazard. The outcome is read from the stage's damage,
 * the camera and the room's Burned, Obscured and Blocked handles.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "enemies/enemy_fixture.h"
#include "engine/content/library.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/enemies/ice_wall.h"
#include "game/battle/hazards/asteroid_manager.h"
#include "game/battle/hazards/hazard_components.h"
#include "game/battle/hazards/sand_manager.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/camera_movement.h"

namespace crankels::testing {
namespace {

// The small stage of the enemies' tests (one ground room at x = -3, the two pools, the spawner), with a camera that
// shakes, a spawn point leading to the room, an asteroid thrower and a sand storm, and a content folder of rocks
// of each kind, the room effects and an ice wall.
class HazardTest : public EnemyTest {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of tests running side by side apart. For a parameterized
    // test that name holds a slash, as in ".../Ice", so the root is then a nested path.
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_hazards_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that stopped before TearDown may have left under the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "templates");
    // The kind goes into the file name, which Throwing puts together again from the same word, and
    // into the type the rock is loaded with.
    for (const char* kind : {"Ice", "Smoke", "Fire"})
      std::ofstream(root_ / "templates" / (std::string("rock_") + kind + ".jsonc"))
          << R"({ "components": { "Asteroid": { "speed": 10, "targetLayer": ["GroundRoom"], "type": ")" << kind
          << R"(" }, "SphereCollider": { "isTrigger": true, "radius": 0.5 } } })";
    std::ofstream(root_ / "templates/fire.jsonc") << R"({ "active": false })";
    std::ofstream(root_ / "templates/smoke.jsonc") << R"({ "active": false })";
    std::ofstream(root_ / "templates/wall.jsonc") << R"({ "layer": "Walls", "components": { "IceWall": { "health": 10,
        "bodyContainer": "Body", "iceBlocks": ["Body/A", "Body/B"] } },
        "children": { "Body": { "position": [0.5, 0, 0], "children": { "A": {}, "B": {} } } } })";
    RegisterPhysicsComponents(types_);
    RegisterEnemyComponents(types_);
    RegisterHazardComponents(types_);
    library_ = std::make_unique<ContentLibrary>(root_, types_);
    world_.SetService<ContentLibrary>(library_.get());
    // Comes after the library is in the world and before the lines below, which already use the
    // stage_ and house_ that the base fixture provides.
    EnemyTest::SetUp();

    SceneObject& camera = world_.CreateObject("Camera");
    camera.AddComponent<Camera>();
    camera_ = &camera.AddComponent<CameraMovement>();
    camera_->shakeDuration = 0.3f;
    camera_->shakeAmount = 0.2f;
    stage_->cameraMovement = camera_;
    SceneObject& lane = world_.CreateObject("Launch");
    lane.transform().position = {-3, 12, 0};
    spawn_ = &lane.AddComponent<SpawnPoint>();
    spawn_->targetRoomId = 0;
    SceneObject& thrower = world_.CreateObject("Asteroids");
    manager_ = &thrower.AddComponent<AsteroidManager>();
    manager_->house = house_;
    // Rocks become children of the thrower itself, which is why RocksInFlight can count them
    // there.
    manager_->container = &thrower;
    manager_->iceWallTemplate = TemplateRef{"wall"};
    manager_->smokeTemplate = TemplateRef{"smoke"};
    manager_->fireTemplate = TemplateRef{"fire"};
    manager_->spawnsPerRoom = {{spawn_, {0, 0, 0}, {0, 0, 0}}};
    // Equal bounds leave nothing to chance, and 100 outlasts every run here, so no second rock
    // disturbs the counts and the damage after the first.
    manager_->spawnCooldown = {100, 100};
    manager_->damage = 30;
    manager_->blindDuration = 3;
    manager_->fireRoomCustomPosition = 0;
    manager_->fireDamageOvertime = 5;
    manager_->fireDuration = 2;
  }
  void TearDown() override {
    EnemyTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  // A list of one template makes the kind of the next rock certain.
  void Throwing(const char* kind) { manager_->asteroids = {TemplateRef{std::string("rock_") + kind}}; }
  // Skips rocks already marked for destruction, since those can still be listed among the
  // children.
  int RocksInFlight() const {
    int count = 0;
    for (const auto& rock : manager_->object().children()) count += rock->markedForDestroy() ? 0 : 1;
    return count;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  CameraMovement* camera_ = nullptr;
  SpawnPoint* spawn_ = nullptr;
  AsteroidManager* manager_ = nullptr;
};

struct Kind {
  const char* name;
  AsteroidType type;
};

// Runs the whole fixture setup anew for each kind, with the kind as the test's parameter.
class AsteroidKinds : public HazardTest, public ::testing::WithParamInterface<Kind> {};

// Thrown on the level's first running frame from high above the room, the rock falls onto it: the house takes the
// blow, the camera shakes, and the room burns, fills with smoke or is walled in by ice, by the rock's kind.
TEST_P(AsteroidKinds, TheFirstRockFallsOnTheRoomAndLeavesItsMark) {
  const Kind& kind = GetParam();
  Throwing(kind.name);
  // Set before Start so that not even the first frame finds the stage on course.
  stage_->gameState = GameManager::GameState::Finished;
  Start();
  Run(1);
  EXPECT_EQ(RocksInFlight(), 0) << "nothing is thrown while the stage waits";
  stage_->gameState = GameManager::GameState::OnCourse;
  world_.Frame(frame);
  ASSERT_EQ(RocksInFlight(), 1);
  EXPECT_EQ(manager_->object().children().front()->GetComponent<Asteroid>()->type, kind.type);
  // At speed 10 this gives the rock 12.5 units of fall from its start at y = 12. The time can't
  // simply be lengthened: the camera shakes for 0.3 only and must still be shaking below.
  Run(1.25f);
  EXPECT_EQ(RocksInFlight(), 0);
  // Exactly the blow of 30, for fire too: its damage of 5 comes in ticks a second apart, and the
  // first is not due yet.
  EXPECT_FLOAT_EQ(stage_->damage, 30);
  EXPECT_TRUE(camera_->shaking());
  EXPECT_EQ(room_->burning(), kind.type == AsteroidType::Fire);
  EXPECT_EQ(static_cast<bool>(room_->Burned), kind.type == AsteroidType::Fire);
  EXPECT_EQ(room_->smoky(), kind.type == AsteroidType::Smoke);
  EXPECT_EQ(static_cast<bool>(room_->Obscured), kind.type == AsteroidType::Smoke);
  // An assertion that stops the test, because the ice branch goes on to dereference Blocked.
  ASSERT_EQ(static_cast<bool>(room_->Blocked), kind.type == AsteroidType::Ice);
  if (kind.type == AsteroidType::Ice) {
    const IceWall* wall = room_->Blocked->GetComponent<IceWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->targetRoom.get(), room_);
    EXPECT_EQ(room_->Blocked->parent(), spawner_->enemyContainer.get());
    EXPECT_TRUE(wall->built) << "a wall from the sky stands at once";
    EXPECT_EQ(room_->Blocked->transform().position.x, room_->customPositions.front()->WorldPosition().x);
  }
}

// The last argument names each case by its kind, giving ".../Ice" instead of an index. Such names
// must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(EachKind, AsteroidKinds,
                         ::testing::Values(Kind{"Ice", AsteroidType::Ice}, Kind{"Smoke", AsteroidType::Smoke},
                                           Kind{"Fire", AsteroidType::Fire}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the impacts directly, so neither flight nor collision plays a part. The shield is any live
// object in the Shielded handle; it keeps off the 30 damage and the lasting effect of each kind,
// but not the shake.
TEST_F(HazardTest, AShieldedRoomTakesNothingButStillShakesTheCamera) {
  Start();
  world_.Frame(frame);
  SceneObject& shield = world_.CreateObject("Shield");
  room_->Shielded = &shield;
  for (AsteroidType type : {AsteroidType::Fire, AsteroidType::Smoke, AsteroidType::Ice})
    manager_->CreateHazard(room_, type);
  EXPECT_FLOAT_EQ(stage_->damage, 0);
  EXPECT_TRUE(camera_->shaking());
  EXPECT_FALSE(room_->burning());
  EXPECT_FALSE(room_->Obscured || room_->Blocked || room_->Burned);
}

TEST_F(HazardTest, AWalledRoomCatchesNoFireOrSmokeAndASmokedRoomNoMoreSmoke) {
  Start();
  world_.Frame(frame);
  manager_->CreateHazard(room_, AsteroidType::Ice);
  SceneObject* wall = room_->Blocked.get();
  ASSERT_NE(wall, nullptr);
  manager_->CreateHazard(room_, AsteroidType::Fire);
  manager_->CreateHazard(room_, AsteroidType::Smoke);
  manager_->CreateHazard(room_, AsteroidType::Ice);
  // All four impacts so far count, 4 x 30, though only the first left anything: a wall stops the
  // lasting effect of a rock, not its blow.
  EXPECT_FLOAT_EQ(stage_->damage, 120);
  EXPECT_FALSE(room_->burning());
  EXPECT_FALSE(room_->Obscured);
  EXPECT_EQ(room_->Blocked.get(), wall) << "one wall at a time";

  // Emptying the handle is enough for the room to count as free of ice again; the wall object
  // itself is not destroyed here.
  room_->Blocked = nullptr;
  manager_->CreateHazard(room_, AsteroidType::Smoke);
  SceneObject* smoke = room_->Obscured.get();
  ASSERT_NE(smoke, nullptr);
  manager_->CreateHazard(room_, AsteroidType::Smoke);
  EXPECT_EQ(room_->Obscured.get(), smoke);
  // One pooled effect after two smoke impacts: the second neither replaced the first nor made a
  // spare.
  EXPECT_EQ(stage_->specialEffectsPooler->object().children().size(), 1u);
}

TEST_F(HazardTest, APauseHoldsARockInFlightAndTheLevelsEndTakesItWithoutAnImpact) {
  // Fire, because an unwanted impact would then show twice, in the damage and in the burning room.
  Throwing("Fire");
  stage_->gameState = GameManager::GameState::Finished;
  Start();
  world_.Frame(frame);
  stage_->gameState = GameManager::GameState::OnCourse;
  world_.Frame(frame);
  ASSERT_EQ(RocksInFlight(), 1);
  SceneObject& rock = *manager_->object().children().front();
  const glm::vec3 before = rock.WorldPosition();
  // Frames still run at time scale 0, so the rock is updated but must not move.
  world_.clock().SetTimeScale(0);
  Run(1);
  EXPECT_EQ(rock.WorldPosition(), before);
  world_.clock().SetTimeScale(1);
  world_.Frame(frame);
  EXPECT_LT(rock.WorldPosition().y, before.y);
  stage_->gameState = GameManager::GameState::Finished;
  // Longer than the 1.25 in which a rock lands on a running stage, so zero damage means it was
  // removed, not that it is still on its way.
  Run(1.5f);
  EXPECT_EQ(RocksInFlight(), 0);
  EXPECT_FLOAT_EQ(stage_->damage, 0);
  EXPECT_FALSE(room_->burning());
  manager_->CreateHazard(room_, AsteroidType::Fire);
  EXPECT_FLOAT_EQ(stage_->damage, 0) << "no impact once the stage has stopped";
}

// A storm blows only while the stage runs, at the interval drawn, fades in and out and is over in its time.
TEST_F(HazardTest, TheSandStormBlowsAtItsIntervalsOnlyWhileTheStageRuns) {
  SceneObject& stormObject = world_.CreateObject("Storm");
  SandStorm& storm = stormObject.AddComponent<SandStorm>();
  SceneObject& veil = world_.CreateObject("Veil", &stormObject);
  // The veil's own alpha is its full strength; the storm scales it, so half strength shows 0.4.
  veil.AddComponent<SpriteRenderer>().color.a = 0.8f;
  storm.layers = {{&veil, 10, -20}};
  storm.duration = 1.5f;
  storm.fade = 0.5f;
  SandManager& sand = world_.CreateObject("Sand").AddComponent<SandManager>();
  sand.sandParticles = &storm;
  // Equal bounds fix the interval at 2.
  sand.cooldown = {2, 2};
  stage_->gameState = GameManager::GameState::Finished;
  Start();
  // Longer than the interval, yet nothing of it counts: once the stage runs, the storm still needs
  // the full 1.5 + 0.5.
  Run(3);
  EXPECT_FALSE(storm.playing());
  EXPECT_FALSE(veil.GetComponent<SpriteRenderer>()->enabled());
  stage_->gameState = GameManager::GameState::OnCourse;
  Run(1.5f);
  EXPECT_FALSE(storm.playing());
  Run(0.5f);
  ASSERT_TRUE(storm.playing());
  // Half of the 0.5 fade, so the strength lies between its ends. The bounds are loose because the
  // exact value depends on the frame the storm began in.
  Run(0.25f);
  EXPECT_GT(storm.strength(), 0.25f);
  EXPECT_LT(storm.strength(), 1);
  EXPECT_NEAR(veil.GetComponent<SpriteRenderer>()->color.a, 0.8f * storm.strength(), 1e-4f);
  EXPECT_GT(veil.transform().position.x, -20);
  // Now 0.75 into a storm of 1.5, past the fade in, which ends at 0.5, and before the fade out,
  // which starts at 1.
  Run(0.5f);
  EXPECT_NEAR(veil.GetComponent<SpriteRenderer>()->color.a, 0.8f, 1e-4f) << "at full strength in its middle";
  // Brings the storm to 1.625, just past its 1.5 and well before another could begin.
  Run(0.875f);
  EXPECT_FALSE(storm.playing());
  EXPECT_FALSE(veil.GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FLOAT_EQ(stage_->damage, 0) << "the storm changes nothing in play";
}

}  // namespace
}  // namespace crankels::testing
