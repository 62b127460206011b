#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "crankel_fixture.h"
#include "engine/physics/collider.h"
#include "game/battle/crankels/projectiles.h"
#include "game/battle/motion/bezier_spline_walker.h"
#include "game/battle/motion/fracture_rotation.h"
#include "game/battle/motion/parabolic.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels::testing {
namespace {

class CrankelWeapons : public CrankelHouse {
 protected:
  // A Crankel whose weapon the test fires by hand.
  template <typename W>
  Crankel& Armed(int node) {
    Crankel& crankel = MakeCrankel<Crankel, W>(node);
    crankel.stateMachine->SetEnabled(false);
    return crankel;
  }
  // An enemy with a body that area attacks can find.
  FakeTarget& AddBodiedEnemy(int roomId, float distance) {
    FakeTarget& enemy = AddEnemy(roomId, distance);
    World::Construction construction(world_);
    auto& body = enemy.object().AddComponent<BoxCollider>();
    body.size = {0.8f, 1.6f, 0.4f};
    body.center = {0, 0.8f, 0};
    return enemy;
  }
};

TEST_F(CrankelWeapons, TheBoltBendsMoreTimesTheShorterItIs) {
  Crankel& crankel = MakeCrankel<Crankel, ElectricGun>(groundRight);
  auto& gun = static_cast<ElectricGun&>(*crankel.weapon);
  gun.generationsThresholds = {{10, 1}, {5, 2}, {3, 3}};
  struct Case {
    float distance;
    std::size_t points;
  };
  for (const Case& c : {Case{12, 9}, Case{8, 3}, Case{4, 5}, Case{2, 9}}) {
    const auto points = gun.BoltPoints({0, 0, 0}, {c.distance, 0, 0});
    EXPECT_EQ(points.size(), c.points) << c.distance;
    EXPECT_EQ(points.front(), glm::vec3(0, 0, 0));
    EXPECT_EQ(points.back(), glm::vec3(c.distance, 0, 0));
  }
}

// Every third hit in a row stuns: the electric gun hits at once, and nothing without a target.
TEST_F(CrankelWeapons, TheElectricGunHitsAtOnceAndStunsOnTheThirdHit) {
  Crankel& crankel = Armed<ElectricGun>(groundRight);
  Weapon& gun = *crankel.weapon;
  gun.onHitStacks = 3;
  gun.timeBeforeStacksWearOff = 3;
  gun.stunDuration = 1.2f;
  FakeTarget& enemy = AddEnemy(1, 4);
  for (int i = 0; i < 3; ++i) gun.Shoot(&enemy);
  gun.Shoot(nullptr);
  EXPECT_FLOAT_EQ(enemy.damage, 15);
  EXPECT_EQ(enemy.heard, std::vector<std::string>{"stun 12"});
}

// Facing left with range 6: the flames reach from the room's edge 6 units out, 4 up and down; an ice wall that is
// the target takes the whole burn alone.
TEST_F(CrankelWeapons, TheFlamesBurnABoxInFrontOfTheRoom) {
  Crankel& crankel = Armed<FlameThrower>(groundLeft);
  auto& flames = static_cast<FlameThrower&>(*crankel.weapon);
  flames.range = 6;
  flames.damage = 4;
  flames.zRange = 1;
  flames.enemyLayers = {"Enemies"};
  world_.Frame(frame);
  ASSERT_LT(flames.Facing(), 0) << "a room facing left mirrors the weapon";
  FakeTarget& near = AddBodiedEnemy(0, 1);
  FakeTarget& edge = AddBodiedEnemy(0, 5.5f);
  FakeTarget& beyond = AddBodiedEnemy(0, 8);
  FakeTarget& behind = AddBodiedEnemy(0, -2);
  flames.Shoot(nullptr);
  EXPECT_TRUE(flames.IsDamaging());
  Run(0.5f);
  EXPECT_FLOAT_EQ(near.damage, 0) << "the burn comes after a second of flames";
  Run(0.6f);
  EXPECT_FALSE(flames.IsDamaging());
  EXPECT_FLOAT_EQ(near.damage, 4);
  EXPECT_FLOAT_EQ(edge.damage, 4);
  EXPECT_FLOAT_EQ(beyond.damage, 0);
  EXPECT_FLOAT_EQ(behind.damage, 0);

  FakeTarget& wall = AddBodiedEnemy(0, 3);
  wall.object().AddTag("Wall");
  auto* wallBody = wall.GetComponent<BoxCollider>();
  wallBody->size = {1, 8, 1};  // as tall as the room it stands in front of
  wallBody->center = {0, 4, 0};
  flames.iceWallMultiplier = 2;
  crankel.SwitchTarget(&wall);
  flames.Shoot(&wall);
  Run(1.1f);
  EXPECT_FLOAT_EQ(wall.damage, 8);
  EXPECT_FLOAT_EQ(near.damage, 4);
}

// The ice beam reaches the whole lane; a visitor weak to ice takes the beam's multiplier.
TEST_F(CrankelWeapons, TheIceBeamHitsTheWholeLane) {
  Crankel& crankel = Armed<IceBeam>(groundRight);
  auto& beam = static_cast<IceBeam&>(*crankel.weapon);
  beam.damage = 10;
  beam.iceMultiplier = 1.5f;
  FakeTarget& weak = AddEnemy(1, 25);
  weak.weaknesses = {WeaponType::Ice};
  FakeTarget& plain = AddEnemy(1, 2);
  beam.Shoot(nullptr);
  Run(1);
  EXPECT_FLOAT_EQ(weak.damage, 15);
  EXPECT_FLOAT_EQ(plain.damage, 10);
  EXPECT_FALSE(beam.IsDamaging());
}

// The shock wave takes those within range when it stamps; the epicentre is judged where they stand at the impact.
TEST_F(CrankelWeapons, TheShockWaveHitsHarderAtItsEpicentre) {
  Crankel& crankel = Armed<WaveImpact>(groundRight);
  auto& wave = static_cast<WaveImpact&>(*crankel.weapon);
  wave.range = 8;
  wave.epicenterRange = 3;
  wave.epicenterDamageMultiplier = 2;
  wave.damage = 5;
  wave.stunDuration = 2;
  wave.onHitStacks = 1;
  wave.timeBeforeStacksWearOff = 1;
  FakeTarget& close = AddEnemy(1, 2);
  FakeTarget& mid = AddEnemy(1, 5);
  FakeTarget& away = AddEnemy(1, 9);
  FakeTarget& coming = AddEnemy(1, 7);
  wave.Shoot(nullptr);
  away.object().transform().position.x -= 7;
  coming.object().transform().position.x -= 5;
  Run(0.5f);
  EXPECT_FLOAT_EQ(close.damage, 10);
  EXPECT_EQ(close.heard, std::vector<std::string>{"stun 20"});
  EXPECT_FLOAT_EQ(mid.damage, 5);
  EXPECT_EQ(mid.heard, std::vector<std::string>{"stun 10"});
  EXPECT_FLOAT_EQ(away.damage, 0);
  EXPECT_FLOAT_EQ(coming.damage, 10);
}

// A shot whose Crankel is gone while it flies lands with that Crankel's numbers and credits nobody.
TEST_F(CrankelWeapons, AShotOutlivingItsShooterLandsWithItsNumbersAndNoCredit) {
  Crankel& crankel = MakeCrankel(groundRight);
  crankel.weapon->damage = 7;
  FakeTarget& enemy = AddEnemy(1, 6);
  Laser* laser = nullptr;
  {
    World::Construction construction(world_);
    SceneObject& shot = world_.CreateObject("Shot");
    shot.transform().position = crankel.weapon->object().WorldPosition();
    laser = &shot.AddComponent<Laser>();
  }
  laser->projectileSpeed = 1;
  laser->weaponItWasShotFrom = Kept<Weapon>(crankel.weapon.get());
  laser->SetUp(&crankel, &enemy);
  laser->SetDestination(enemy.object().WorldPosition());
  world_.Frame(frame);
  crankel.DestroyObject();
  Run(0.5f);
  laser->enemyHit = &enemy;
  laser->hitEnemy = true;
  world_.Frame(frame);
  EXPECT_FLOAT_EQ(enemy.damage, 7);
  EXPECT_EQ(enemy.hits, 1);
  EXPECT_FALSE(enemy.creditedSomeone);
  EXPECT_FALSE(laser->object().activeSelf());
}

// A launcher variant throwing a grenade from a small pool: the grenade flies over the visitors on its way, bursts
// where it lands and hurts those near it a quarter second later, through the variant, which only damages; an ice
// wall on the way stops it, and then only the wall is hurt.
TEST_F(CrankelWeapons, AGrenadeFliesOverTheCrowdAndBurstsWhereItLands) {
  Crankel& crankel = Armed<ProjectileLauncherVariant>(groundRight);
  auto& launcher = static_cast<ProjectileLauncherVariant&>(*crankel.weapon);
  launcher.projectileTemplate.path = "grenade";
  launcher.projectileSpeed = 12;
  launcher.damage = 6;
  launcher.onHitStacks = 1;
  launcher.stunDuration = 2;
  launcher.timeBeforeStacksWearOff = 3;
  Grenade* grenade = nullptr;
  SceneObject* burstDrawing = nullptr;
  {
    World::Construction construction(world_);
    auto& pool = world_.CreateObject("Shots").AddComponent<ObjectPooler>();
    pool.SetEnabled(false);  // the pool is filled by hand, not from content
    stage_->projectilesPooler = &pool;
    SceneObject& shot = world_.CreateObject("Grenade", &pool.object());
    shot.SetLayer("Shots");
    shot.SetActive(false);
    shot.AddComponent<Parabolic>().parabolaHeight = 3;
    shot.AddComponent<SphereCollider>().isTrigger = true;
    grenade = &shot.AddComponent<Grenade>();
    grenade->explosionRadius = 1.5f;
    SceneObject& burst = world_.CreateObject("Burst", &shot);
    burstDrawing = &world_.CreateObject("Drawing", &burst);
    burstDrawing->SetActive(false);
    grenade->explosion = &burst.AddComponent<Explosion>();
    grenade->explosion->animatorContainer = burstDrawing;
    grenade->explosion->explosionLength = 0.5f;
    pool.poolDict["grenade"].pooledObjects.emplace_back(&shot);
  }
  FakeTarget& near = AddBodiedEnemy(1, 1);
  FakeTarget& target = AddBodiedEnemy(1, 6);
  FakeTarget& beside = AddBodiedEnemy(1, 7);
  FakeTarget& far = AddBodiedEnemy(1, 11);
  world_.Frame(frame);

  launcher.SetCurrentEnemy(&target);
  launcher.Shoot(&target);
  ASSERT_TRUE(grenade->object().activeSelf());
  ASSERT_TRUE(RunUntil([&] { return grenade->explosionTimer > 0; }, 3)) << "it lands";
  EXPECT_NEAR(grenade->object().WorldPosition().x, target.object().WorldPosition().x, 0.05f);
  EXPECT_FLOAT_EQ(near.damage, 0) << "passed over";
  EXPECT_FLOAT_EQ(target.damage, 0) << "the burst hurts a moment later";
  EXPECT_TRUE(burstDrawing->activeSelf()) << "the burst plays";
  Run(0.3125f);
  EXPECT_FLOAT_EQ(target.damage, 6);
  EXPECT_FLOAT_EQ(beside.damage, 6);
  EXPECT_FLOAT_EQ(near.damage + far.damage, 0);
  for (const FakeTarget* hurt : {&target, &beside}) {
    EXPECT_EQ(hurt->hits, 0) << "no stacks";
    EXPECT_FALSE(hurt->creditedSomeone) << "no kill credit";
    EXPECT_TRUE(hurt->heard.empty()) << "no crowd control";
  }
  Run(0.5f);
  EXPECT_FALSE(grenade->object().activeSelf()) << "back in its pool";
  EXPECT_FALSE(burstDrawing->activeSelf()) << "its burst switched off, to play from its start next time";

  // An ice wall between the Crankel and its target.
  FakeTarget& wall = AddBodiedEnemy(1, 3);
  wall.object().AddTag("Wall");
  auto* wallBody = wall.GetComponent<BoxCollider>();
  wallBody->size = {1, 8, 1};  // as tall as the room it stands in front of
  wallBody->center = {0, 4, 0};
  world_.Frame(frame);
  launcher.SetCurrentEnemy(&target);
  launcher.Shoot(&target);
  ASSERT_TRUE(grenade->object().activeSelf()) << "the same grenade again";
  ASSERT_TRUE(RunUntil([&] { return !grenade->object().activeSelf(); }, 4));
  EXPECT_FLOAT_EQ(wall.damage, 6);
  EXPECT_FLOAT_EQ(target.damage, 6) << "unhurt this time";
  EXPECT_FLOAT_EQ(near.damage, 0);
}

TEST_F(CrankelWeapons, AFarShotFliesFasterWithExponentialSpeed) {
  Crankel& crankel = MakeCrankel<Crankel, ProjectileLauncher>(groundRight);
  auto& launcher = static_cast<ProjectileLauncher&>(*crankel.weapon);
  launcher.projectileSpeed = 4;
  launcher.lastKnownEnemyPosition = launcher.object().WorldPosition() + glm::vec3(9, 0, 0);
  EXPECT_FLOAT_EQ(launcher.ExponentialSpeed(), 18);
}

TEST(CrankelMotion, AnArcMeetsItsTopAndHalvesItsWayIn) {
  World world;
  Parabolic* arc = nullptr;
  {
    World::Construction construction(world);
    arc = &world.CreateObject("Arc").AddComponent<Parabolic>();
  }
  arc->parabolaHeight = 5;
  arc->vertexThreshold = 0.1f;
  arc->SetParabolaParameters({0, 0, 0}, {10, 0, 0});
  EXPECT_NEAR(arc->vertex.x, 5, 1e-5);
  EXPECT_NEAR(arc->vertex.y, 5, 1e-5);
  EXPECT_NEAR(arc->vertex.z, 0.01f, 1e-6);
  EXPECT_NEAR(arc->parabolaShapeXBefore, -0.2f, 1e-5);
  EXPECT_NEAR(arc->parabolaShapeXAfter, -0.2f, 1e-5);
  const glm::vec3 step = arc->NextPositionIn({0, 0, 0}, {10, 0, 0}, 1, 1);
  EXPECT_NEAR(step.x, 0.5f, 1e-5);
  EXPECT_NEAR(step.y, 1.8f, 1e-4);
  EXPECT_NEAR(step.z, 0, 1e-6);
  EXPECT_TRUE(arc->V3Equal({0, 0, 0}, {0.009f, 0, 0}));
  EXPECT_FALSE(arc->V3Equal({0, 0, 0}, {0.011f, 0, 0}));

  // Straight up: no curve over x, yet every step is finite and the shot arrives.
  arc->SetParabolaParameters({2, 0, 0}, {2, 6, 0});
  glm::vec3 at{2, 0, 0};
  int frames = 0;
  while (!arc->V3Equal(at, {2, 6, 0}) && frames < 1000) {
    at = arc->NextPositionIn(at, {2, 6, 0}, 10, 1.0f / 30);
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    ++frames;
  }
  EXPECT_LT(frames, 1000);
}

TEST(CrankelMotion, APieceFallsPastItsLimitAndCountsEachTimeItIsListed) {
  World world;
  FractureRotation* fracture = nullptr;
  {
    World::Construction construction(world);
    SceneObject& wall = world.CreateObject("Wall");
    for (int i = 0; i < 7; ++i) world.CreateObject("Piece", &wall);
    fracture = &wall.AddComponent<FractureRotation>();
    fracture->SetUp();
  }
  world.Frame(frame);
  EXPECT_EQ(fracture->pieces.size(), 7u);
  fracture->fallingPieces = {0, 1, 2, 3, 4};
  EXPECT_TRUE(fracture->IsDestroyable());
  fracture->fallingPieces.push_back(0);
  EXPECT_FALSE(fracture->IsDestroyable()) << "six entries of seven pieces reach 0.8";
  fracture->minMaxVariation = 0;
  fracture->limitRotation = 30;
  fracture->pieces[1].transform->transform().rotation = glm::quat(glm::radians(glm::vec3(0, 0, 60)));
  fracture->fallingPieces.clear();
  fracture->Rotate();
  fracture->Rotate();
  EXPECT_EQ(fracture->fallingPieces, (std::vector<int>{1, 1}));
  world.Frame(0.1f);
  EXPECT_NEAR(fracture->pieces[1].transform->transform().position.y, -10, 1e-3) << "listed twice, it falls twice";
  fracture->Rollback();
  EXPECT_TRUE(fracture->fallingPieces.empty());
  EXPECT_EQ(fracture->pieces[1].transform->transform().position, glm::vec3(0));
}

}  // namespace
}  // namespace crankels::testing
