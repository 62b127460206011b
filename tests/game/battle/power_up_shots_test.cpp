/*
 * Checks the power-ups that strike visitors in a lane: a missile, a slowing strike and a blast.
 * The fixture lays a straight lane along x, and its visitors record the hits, stuns and slows they
 * receive. Missile and strike are made inactive, given their numbers and SetUp, and then switched
 * on. Each test runs equal frames to just before an expected moment and then just past it, so
 * changing a duration means working out the run lengths again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/battle/powerups/massive_weapon.h"
#include "game/battle/powerups/power_up_projectiles.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {
namespace {

// One sixteenth of a second is exact in binary, so adding up frames brings no rounding drift near
// the moments under test.
constexpr float frame = 0.0625f;

class Visitor : public LaneEnemy, public PowerUpEnemy {
  CRANKELS_COMPONENT(Visitor)
 public:
  float health = 100;
  float stunned = 0;
  // Percent times seconds, overwritten by each call: 50 percent for 4 seconds reads 200. A
  // repeated slow would not show here, while stunned and hits do add up.
  float slowedMoving = 0;
  float slowedAttacking = 0;
  int hits = 0;
  const BezierSpline* lane = nullptr;
  float progress = 0;

  void TakeDamage(float value, WeaponType, float) override {
    health -= value;
    ++hits;
  }
  void SetUpMovement(bool, BezierSpline*, const glm::vec3&) override {}
  void MoveAhead(float) override {}
  Tunables LevelTunables() override { return {}; }
  bool CheckIfDead() const override { return health < 0.0001f; }
  void ReduceAttackSpeed(float percent, float seconds) override { slowedAttacking = percent * seconds; }
  void ReduceMovementSpeed(float percent, float seconds) override { slowedMoving = percent * seconds; }
  void GetStunned(float seconds) override { stunned += seconds; }
  Walk CurrentWalk() const override { return {lane, glm::vec3(0.0f), progress}; }
};

class Stage : public GameManager {
  CRANKELS_COMPONENT(Stage)
 protected:
  bool PlayerDataReady() const override { return false; }
};

// A lane from x = -20 to the house at x = 0, with visitors on it.
class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Construction construction(world_);
    stage_ = &world_.CreateObject("Stage").AddComponent<Stage>();
    SceneObject& laneObject = world_.CreateObject("Lane");
    lane_ = &laneObject.AddComponent<BezierSpline>();
    lane_->_points = {{-20, 0, 0}, {-13, 0, 0}, {-7, 0, 0}, {0, 0, 0}};
    lane_->distanceBetweenPoints = 0.05f;
  }
  // Position and lane progress are not linked, so the caller must pass values that match. On this
  // curve progress 0.5 is (-20 - 39 - 21 + 0) / 8 = -10. Every collider sits on its own child
  // object, which lets an area hit meet one visitor several times.
  Visitor& Place(float x, float progress, int colliders = 1) {
    World::Construction construction(world_);
    SceneObject& body = world_.CreateObject("Visitor");
    body.transform().position = {x, 0, 0};
    auto& visitor = body.AddComponent<Visitor>();
    visitor.lane = lane_;
    visitor.progress = progress;
    for (int i = 0; i < colliders; ++i) {
      auto& collider = world_.CreateObject("Body", &body).AddComponent<SphereCollider>();
      collider.radius = 0.3f;
      collider.isTrigger = true;
    }
    return visitor;
  }
  template <typename T>
  T& MakeShot() {
    World::Construction construction(world_);
    SceneObject& shot = world_.CreateObject("Shot");
    // Switched off before the component is added, so that the shot does not start until the test
    // has filled in its numbers.
    shot.SetActive(false);
    shot.transform().position = {0, 0, 0};
    return shot.AddComponent<T>();
  }
  void Run(float seconds) {
    // Runs whole frames and rounds up: 0.9 seconds becomes 15 frames, or 0.9375 seconds, while 1
    // second is exactly 16.
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }

  World world_;
  Stage* stage_ = nullptr;
  BezierSpline* lane_ = nullptr;
};

TEST_F(Shots, TheMissileFliesBackAlongTheLaneAndBurstsWhereItsTargetStoodAtLaunch) {
  world_.Frame(frame);
  Visitor& target = Place(-10, 0.5f);
  // 0.8 from the target's place at launch, so inside the burst radius of 1.2.
  Visitor& beside = Place(-9.2f, 0.5f);
  Visitor& far = Place(-16, 0.2f);
  auto& missile = MakeShot<PowerUpMissile>();
  missile.projectileSpeed = 50;  // half the lane a second
  missile.radius = 1.2f;
  missile.damage = 40;
  {
    World::Construction construction(world_);
    missile.explosion = &world_.CreateObject("Burst", &missile.object()).AddComponent<Explosion>();
    missile.explosion->explosionLength = 0.5f;
  }
  missile.SetUp(&target, 0);
  missile.object().SetActive(true);
  EXPECT_GT(missile.object().WorldPosition().x, -0.5f);  // it starts at the house end
  // Moved 4 units away after launch. A missile that followed its target would hit it here and miss
  // the visitor beside it.
  target.object().transform().position.x = -14;          // the target walks on
  Run(0.9f);
  EXPECT_EQ(target.hits + beside.hits, 0);
  Run(0.75f);  // reached after a second, damage a quarter second into the burst
  EXPECT_NEAR(missile.object().WorldPosition().x, -10, 0.2f);
  EXPECT_EQ(beside.hits, 1);
  EXPECT_EQ(target.hits, 0);  // it had walked out of the burst
  EXPECT_EQ(far.hits, 0);
  Run(1);
  EXPECT_FALSE(missile.object().activeSelf());  // back to its pool
  EXPECT_EQ(beside.hits, 1);
}

TEST_F(Shots, TheSlowingStrikeHurtsAndSlowsOnceAndStaysForItsDuration) {
  world_.Frame(frame);
  Visitor& near = Place(-10, 0.5f);
  // 5 units from the strike's centre. Its collider of 0.3 begins at 4.7, still outside the radius
  // of 4.
  Visitor& far = Place(-5, 0.7f);
  auto& strike = MakeShot<SlowASMov>();
  strike.radius = 4;
  strike.height = 1;
  strike.zRange = 1;
  strike.damage = 10;
  strike.movSpeedReduction = 50;
  strike.attSpeedReduction = 25;
  strike.SetUp(&near, 4);
  strike.object().SetActive(true);
  Run(1);
  EXPECT_EQ(near.hits, 1);
  EXPECT_FLOAT_EQ(near.slowedMoving, 50 * 4);
  EXPECT_FLOAT_EQ(near.slowedAttacking, 25 * 4);
  EXPECT_EQ(far.hits, 0);
  // Brings the total to 3.8125 seconds, just short of the duration of 4; the next run ends at
  // 4.3125.
  Run(2.8f);
  EXPECT_TRUE(strike.object().activeSelf());
  Run(0.5f);
  EXPECT_FALSE(strike.object().activeSelf());
  EXPECT_EQ(near.hits, 1);
}

TEST_F(Shots, ThePanicBlastHitsAtItsShareOfTheEffectAndBlocksKillCurrencyUntilItEnds) {
  MassiveWeapon* blast = nullptr;
  {
    World::Construction construction(world_);
    blast = &world_.CreateObject("Blast").AddComponent<MassiveWeapon>();
    blast->radius = 8;
    blast->visualEffectLength = 2;
    // A share of the effect's length, not seconds: 0.25 of 2 puts the impact at 0.5 seconds. The
    // checks stand at 0.4375 and 0.5625.
    blast->waitBeforeImpact = 0.25f;
    blast->damage = 30;
    blast->stunDuration = 3;
  }
  world_.Frame(frame);
  Visitor& twice = Place(-3, 0.8f, 2);
  // Well within reach but with no health left, so the blast has to pass it over.
  Visitor& dead = Place(-2, 0.9f);
  dead.health = 0;
  Visitor& outside = Place(-15, 0.2f);
  blast->TurnOn();
  Run(0.4375f);
  EXPECT_EQ(twice.hits, 0);
  EXPECT_FALSE(stage_->blockCurrency);
  Run(0.125f);
  EXPECT_TRUE(stage_->blockCurrency);
  EXPECT_EQ(twice.hits, 2);  // once per collider in reach
  EXPECT_FLOAT_EQ(twice.stunned, 6);
  EXPECT_EQ(dead.hits, 0);
  EXPECT_EQ(outside.hits, 0);
  blast->TurnOn();  // refused while it runs
  // Ends at 1.9375 seconds, and the next run at 2.0625. Had the second TurnOn started the effect
  // again, currency would still be blocked then.
  Run(1.375f);
  EXPECT_TRUE(stage_->blockCurrency);
  Run(0.125f);
  EXPECT_FALSE(stage_->blockCurrency);
  EXPECT_FALSE(blast->blasting());
  EXPECT_EQ(twice.hits, 2);
}

}  // namespace
}  // namespace crankels
