/*
 * Strikes blows by calling the attack modes directly instead of waiting for their timers, then
 * reads what reached the room, the Crankel and the stage. Direct damage lands within the call;
 * smoke and volleys finish over later frames, and shots travel as pooled objects. The ice wall
 * tests work on a wall made from its template: one builds it through its cart's hits, the other
 * damages it through the room.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "enemy_fixture.h"
#include "engine/content/library.h"
#include "engine/physics/physics_components.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/enemies/enemy_projectile.h"
#include "game/battle/enemies/ice_wall.h"

namespace crankels::testing {
namespace {

// The attack modes need pooled shots, smoke and walls: a content folder of small templates.
class AttackModeTest : public EnemyTest {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_attack_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "templates");
    std::ofstream(root_ / "templates/sting.jsonc")
        << R"({ "active": false, "components": { "BasicEP": {}, "SphereCollider": { "isTrigger": true, "radius": 0.2 } } })";
    std::ofstream(root_ / "templates/smoke.jsonc") << R"({ "active": false })";
    std::ofstream(root_ / "templates/wall.jsonc") << R"({ "layer": "Walls", "components": { "IceWall": { "health": 10,
        "iceBlocks": ["Blocks/A", "Blocks/B", "Blocks/C", "Blocks/D", "Blocks/E", "Blocks/F", "Blocks/G", "Blocks/H",
        "Blocks/I", "Blocks/J"], "timeBeforeMelting": 2 } },
        "children": { "Blocks": { "children": { "A": {}, "B": {}, "C": {}, "D": {}, "E": {}, "F": {}, "G": {}, "H": {},
                                                "I": {}, "J": {} } } } })";
    RegisterPhysicsComponents(types_);
    RegisterEnemyComponents(types_);
    library_ = std::make_unique<ContentLibrary>(root_, types_);
    world_.SetService<ContentLibrary>(library_.get());
    EnemyTest::SetUp();
  }
  void TearDown() override {
    EnemyTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  // Shots that have left may stay under the pooler as inactive children, so only the active ones
  // are counted.
  int ShotsInPlay() const {
    int count = 0;
    for (const auto& shot : stage_->projectilesPooler->object().children()) count += shot->activeSelf() ? 1 : 0;
    return count;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
};

TEST_F(AttackModeTest, EveryThirdBlowSlowsTheCrankelAndEveryBlowBurnsTheRoom) {
  Enemy& enemy = MakeEnemy(0.5f);
  auto& mode = static_cast<Direct&>(*enemy.attackMode);
  mode.onHitStacks = 3;
  mode.atkSpdReduction = 30;
  mode.atkSpdRedDuration = 4;
  mode.damageOvertimeDuration = 3;
  SceneObject& crankelObject = world_.CreateObject("Crankel");
  FakeCrankel& crankel = crankelObject.AddComponent<FakeCrankel>();
  Start();
  house_->OccupyRoom(room_->nodeNumber, &crankel);
  // Six blows with a stack limit of 3 slow the Crankel at the third and the sixth, giving two
  // entries; at 4 damage a blow the stage takes 24.
  for (int hit = 1; hit <= 6; ++hit) mode.DealDamage(*room_, enemy);
  EXPECT_EQ(crankel.heard, (std::vector<std::string>{"slow 30 4", "slow 30 4"}));
  EXPECT_FLOAT_EQ(stage_->damage, 24);
  EXPECT_TRUE(room_->burning());
}

TEST_F(AttackModeTest, ABurstOfThreeRunsAtTheNormalRateThenPausesForTheInterval) {
  Enemy& enemy = MakeEnemy<DirectConsecutive>(0.5f, 0.5f);
  auto& mode = static_cast<DirectConsecutive&>(*enemy.attackMode);
  mode.consecutiveAttacks = 3;
  mode.attackIntervalDuration = 2;
  Start();
  world_.Frame(frame);
  // The rate is read after each hit: the third ends the burst and leaves the 2 s interval, the
  // fourth opens a new burst and puts back 0.5.
  std::vector<float> rates;
  for (int hit = 0; hit < 4; ++hit) {
    mode.DealDamage(*room_, enemy);
    rates.push_back(mode.rateOfFire);
  }
  EXPECT_EQ(rates, (std::vector<float>{0.5f, 0.5f, 2, 0.5f}));
  EXPECT_EQ(driver_->count("Keep"), 2);  // at the first hit of each burst
  EXPECT_EQ(driver_->count("Stop"), 1);  // at its second
  EXPECT_FLOAT_EQ(stage_->damage, 16);
}

TEST_F(AttackModeTest, SmokeComesAfterItsDelayUnlessTheRoomWasSmokedOrShieldedMeanwhile) {
  Enemy& enemy = MakeEnemy<Blind>(0.5f);
  auto& mode = static_cast<Blind&>(*enemy.attackMode);
  mode.onHitStacks = 1;
  mode.smoke = {"smoke"};
  mode.blindDuration = 2;
  mode.smokeOnCrankelDelay = 0.5f;
  Start();
  mode.DealDamage(*room_, enemy);
  EXPECT_FALSE(room_->Obscured);
  // 0.625 s passes the 0.5 s delay. The smoke then lasts 2 s, so the further 2.5 s outlive it.
  Run(0.625f);
  ASSERT_TRUE(room_->Obscured);
  EXPECT_TRUE(room_->smoky());
  Run(2.5f);
  EXPECT_FALSE(room_->Obscured);

  mode.DealDamage(*room_, enemy);
  SceneObject& shield = world_.CreateObject("Shield");
  room_->Shielded = &shield;  // a shield comes up before the smoke does
  // The room is looked at again when the delay ends, not only at the blow, so a shield raised in
  // between keeps the smoke out.
  Run(0.625f);
  EXPECT_FALSE(room_->Obscured);
  EXPECT_EQ(mode.stacksCounter, 0);
}

TEST_F(AttackModeTest, AVolleyFiresAllItsShotsThoughItsEnemyIsStunnedAndTheyHitTheRoom) {
  Enemy& enemy = MakeEnemy<MultiProjectileMode>(6);
  auto& mode = static_cast<MultiProjectileMode&>(*enemy.attackMode);
  mode.projectile = {"sting"};
  mode.quantity = 5;
  mode.timeBetweenSpawns = 0.2f;
  mode.projectileSpeed = 20;
  mode.minMaxVariation = 0.3f;
  Start();
  world_.Frame(frame);
  mode.DealDamage(*room_, enemy);
  // A 3 s stun outlasts the 2.25 s the test runs, so the later shots leave while the enemy is
  // still stunned.
  enemy.GetStunned(3);
  Run(0.25f);
  // Shots leave at 0 and 0.2 s. At speed 20 a distance of 6 takes about 0.3 s, so neither has
  // landed yet.
  EXPECT_EQ(ShotsInPlay(), 2);
  Run(2);
  EXPECT_FLOAT_EQ(stage_->damage, 5 * 4);  // each shot hits the room's box once and leaves
  EXPECT_EQ(ShotsInPlay(), 0);
}

TEST_F(AttackModeTest, AShotWhoseEnemyIsGoneLandsWithItsNumbers) {
  Enemy& enemy = MakeEnemy<ProjectileMode>(6);
  auto& mode = static_cast<ProjectileMode&>(*enemy.attackMode);
  mode.projectile = {"sting"};
  mode.projectileSpeed = 4;
  mode.damage = 7;
  mode.onHitStacks = 1;
  Start();
  world_.Frame(frame);
  mode.DealDamage(*room_, enemy);
  // The shot needs about 6 / 4 = 1.5 s, so its enemy is gone long before it lands and the damage
  // of 7 must travel with the shot. From here on the test reads only the stage and the pool, not
  // the enemy or its mode.
  enemy.object().Destroy();
  world_.Frame(frame);
  Run(2);
  EXPECT_FLOAT_EQ(stage_->damage, 7);
  EXPECT_EQ(ShotsInPlay(), 0);
}

TEST_F(AttackModeTest, AShotLeavesWhenTheStageStopsRunning) {
  Enemy& enemy = MakeEnemy<ProjectileMode>(6);
  auto& mode = static_cast<ProjectileMode&>(*enemy.attackMode);
  mode.projectile = {"sting"};
  // At this speed the flight would take about 12 s, so within these few frames only the change of
  // state can remove the shot.
  mode.projectileSpeed = 0.5f;
  Start();
  world_.Frame(frame);
  mode.DealDamage(*room_, enemy);
  world_.Frame(frame);
  EXPECT_EQ(ShotsInPlay(), 1);
  stage_->gameState = GameManager::GameState::Finished;
  world_.Frame(frame);
  EXPECT_EQ(ShotsInPlay(), 0);
}

// A wall of ten blocks: built in steps of ceil(10 / steps), targetable once whole, melting without refreshing hits.
TEST_F(AttackModeTest, AnIceWallShowsItsBlocksInSharesAndMeltsWithoutRefreshment) {
  Enemy& cart = MakeEnemy<IceCart>(0.5f);
  auto& mode = static_cast<IceCart&>(*cart.attackMode);
  mode.iceWallTemplate = {"wall"};
  mode.projectile = {"sting"};  // no cube: the throw is left out
  mode.hitStacks = 4;
  Start();
  world_.Frame(frame);
  mode.DealDamage(*room_, cart);
  EXPECT_FALSE(room_->Blocked);  // no cube, no wall

  SceneObject* made = TemplateRef{"wall"}.Instantiate(world_, spawner_->enemyContainer.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->layer(), 0);  // untargetable while it is being built
  IceWall& wall = *made->GetComponent<IceWall>();
  // A handle, because the wall is gone by the end and the plain reference could no longer be
  // asked.
  Handle<IceWall> kept(&wall);
  spawner_->AddExtraEnemy(&wall, room_->roomId);
  // Ties wall, room and cart to one another: the cart finds its wall for the hits below, and the
  // wall knows which cart may build and refresh it.
  wall.iceCart = &mode;
  wall.targetRoom = room_;
  room_->Blocked = made;
  mode.iceWall = &wall;
  auto shown = [&] {
    int count = 0;
    for (const auto& block : wall.iceBlocks) count += block->activeSelf() ? 1 : 0;
    return count;
  };
  std::vector<int> counts;
  // ceil(10 / 4) is 3 blocks a hit; the fourth hit would make 12 and stops at the 10 there are.
  for (int hit = 0; hit < 4; ++hit) {
    mode.DamageTarget(*room_);
    counts.push_back(shown());
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 6, 9, 10}));
  EXPECT_TRUE(wall.built);
  wall.BuildWall(*room_, 4, nullptr);  // not its cart: ignored, no refreshment either
  Run(1.5f);
  // The melting time is 2 s. Without this hit the wall would have stood 3 s unrefreshed at the
  // next check; with it only 1.5 s have passed.
  mode.DamageTarget(*room_);  // its own cart refreshes it
  Run(1.5f);
  EXPECT_FALSE(wall.melting);
  EXPECT_EQ(made->layer(), Layers::Index("Walls"));  // whole: targetable again
  Run(0.75f);  // two seconds since its cart's last cube: it melts (it has no melters) and leaves
  EXPECT_FALSE(kept);
  EXPECT_TRUE(spawner_->GetEnemiesInLane(0).empty());
}

TEST_F(AttackModeTest, AWallWeakToFireTakesDoubleFromTheRoomWithoutBurning) {
  SceneObject* made = TemplateRef{"wall"}.Instantiate(world_, spawner_->enemyContainer.get());
  ASSERT_NE(made, nullptr);
  IceWall& wall = *made->GetComponent<IceWall>();
  wall.weaknesses = {WeaponType::Fire};
  room_->Blocked = made;
  Start();
  // Damage from the room counts as fire here: 3 doubled is 6, and the template's 10 health less 6
  // leaves 4.
  room_->DamageObstacle(3);
  EXPECT_FLOAT_EQ(wall.health, 4);
  EXPECT_TRUE(wall.overtimeStacks.empty());
  wall.TakeDamage(1, WeaponType::Normal, 3);  // not a weakness: no stack
  EXPECT_TRUE(wall.overtimeStacks.empty());
  // A wall takes neither stun nor fear; the calls leave both flags unset.
  wall.GetStunned(5);
  wall.GetScared(5);
  EXPECT_FALSE(wall.stunApplied || wall.fearApplied);
}

}  // namespace
}  // namespace crankels::testing
