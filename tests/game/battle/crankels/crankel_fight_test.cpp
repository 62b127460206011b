#include <gtest/gtest.h>

#include <vector>

#include "crankel_fixture.h"
#include "game/battle/crankels/crankel_status.h"

namespace crankels::testing {
namespace {

using State = CrankelStateMachine::State;
using Status = CrankelStatus::Status;

class CrankelFight : public CrankelHouse {};

// The nearest enemy within range is taken, the first of equals in lane order, one exactly at the range included;
// flyers are on a layer the weapon does not see.
TEST_F(CrankelFight, TargetsTheNearestEnemyOnItsLayersWithinRange) {
  Crankel& crankel = MakeCrankel(groundRight);
  FakeTarget& far = AddEnemy(1, 8);
  FakeTarget& flyer = AddEnemy(1, 2, "Flyers");
  FakeTarget& first = AddEnemy(1, 9);
  FakeTarget& second = AddEnemy(1, 9);
  world_.Frame(frame);
  ASSERT_TRUE(crankel.SearchForNearbyEnemies());
  EXPECT_EQ(crankel.currentEnemy.get(), &far);
  far.DestroyObject();
  world_.Frame(frame);
  ASSERT_TRUE(crankel.SearchForNearbyEnemies());
  EXPECT_EQ(crankel.currentEnemy.get(), &first);
  (void)second;
  (void)flyer;
}

// Beyond range: InRange when the weapon outreaches the enemy's attack, OutOfRange when the enemy outreaches it.
TEST_F(CrankelFight, SaysWhetherAnEnemyBeyondReachWillComeWithinIt) {
  struct Case {
    float attackRange;
    Status expected;
  };
  for (const Case& c : {Case{4, Status::InRange}, Case{12, Status::OutOfRange}}) {
    Crankel& crankel = MakeCrankel(groundLeft);
    FakeTarget& enemy = AddEnemy(0, 15);
    enemy.attackRange = c.attackRange;
    world_.Frame(frame);
    EXPECT_FALSE(crankel.SearchForNearbyEnemies());
    EXPECT_EQ(crankel.status->current, c.expected);
    crankel.DestroyObject();
    enemy.DestroyObject();
    world_.Frame(frame);
  }
}

TEST_F(CrankelFight, TheSearchVariantsPickTheFirstOrTheFarthest) {
  auto& all = MakeCrankel<CrankelAllLaneSearch>(groundRight, 0);
  FakeTarget& distant = AddEnemy(1, 30);
  AddEnemy(1, 1);
  world_.Frame(frame);
  ASSERT_TRUE(all.SearchForNearbyEnemies());
  EXPECT_EQ(all.currentEnemy.get(), &distant);

  auto& reverse = MakeCrankel<CrankelReverseSearch>(groundLeft, 1);
  reverse.weapon->range = 5;
  AddEnemy(0, 1);
  FakeTarget& four = AddEnemy(0, 4);
  AddEnemy(0, 7);
  world_.Frame(frame);
  ASSERT_TRUE(reverse.SearchForNearbyEnemies());
  EXPECT_EQ(reverse.currentEnemy.get(), &four);

  spawner_->enemiesPerRoom[0].clear();
  AddEnemy(0, 0);
  world_.Frame(frame);
  EXPECT_FALSE(reverse.SearchForNearbyEnemies());
  EXPECT_EQ(reverse.status->current, Status::InRange);
}

// A room whose type the Crankel may not fight in: it says so and never targets anything there.
TEST_F(CrankelFight, CannotAttackInAForbiddenRoom) {
  Crankel& crankel = MakeCrankel(roof);
  crankel.roomType = Room::RoomType::Ground;
  AddEnemy(2, 1);
  Run(1);
  EXPECT_EQ(crankel.State(), static_cast<int>(State::Searching));
  EXPECT_EQ(crankel.status->current, Status::CantAttack);
  EXPECT_TRUE(static_cast<CountingWeapon*>(crankel.weapon.get())->shotAt.empty());
}

// Rate 0.5 s against a 1 s clip fired at half of it: the clip plays twice as fast, the weapon fires 0.25 s into
// each shot, and shots begin every 0.5 s plus up to a frame.
TEST_F(CrankelFight, FiresAtTheFiringPointOfAShotClipFittedToTheRate) {
  Crankel& crankel = MakeCrankel(groundRight);
  crankel.shootAnimationLength = 1;
  auto& weapon = static_cast<CountingWeapon&>(*crankel.weapon);
  AddEnemy(1, 3).health = 1000;
  Run(3);
  ASSERT_GE(weapon.shotAt.size(), 4u);
  EXPECT_FLOAT_EQ(crankel.shootAnimMinLength, 0.5f);
  for (std::size_t i = 1; i < weapon.shotAt.size(); ++i) {
    const float gap = weapon.shotAt[i] - weapon.shotAt[i - 1];
    EXPECT_GE(gap, 0.5f);
    EXPECT_LE(gap, 0.5f + frame + 1e-4f);
  }
  // Slower than its clip: normal speed, idling between shots.
  weapon.rateOfFire = 2;
  crankel.CheckAnimationSpeed(true);
  EXPECT_FLOAT_EQ(crankel.shootAnimMinLength, 1.0f);
}

// The target gone between the start of a shot and its firing point: the weapon fires at nothing, and at the next
// due shot the Crankel goes back to searching.
TEST_F(CrankelFight, ATargetDestroyedMidShotEndsTheAttack) {
  Crankel& crankel = MakeCrankel(groundRight);
  auto& weapon = static_cast<CountingWeapon&>(*crankel.weapon);
  FakeTarget& enemy = AddEnemy(1, 3);
  world_.Frame(frame);
  world_.Frame(frame);
  ASSERT_EQ(crankel.State(), static_cast<int>(State::Attacking));
  world_.Frame(frame);
  enemy.DestroyObject();
  Run(1);
  ASSERT_FALSE(weapon.withTarget.empty());
  EXPECT_FALSE(weapon.withTarget.back());
  EXPECT_EQ(crankel.State(), static_cast<int>(State::Searching));
  EXPECT_EQ(crankel.status->current, Status::Sleeping);
}

// Smoke in the middle of a shot, before its firing point: that shot never fires, and a new one begins on the
// first Attacking frame after the smoke clears.
TEST_F(CrankelFight, BlindnessDropsTheShotInProgress) {
  Crankel& crankel = MakeCrankel(groundRight);
  crankel.shootAnimationLength = 1;
  crankel.weapon->rateOfFire = 2;
  auto& weapon = static_cast<CountingWeapon&>(*crankel.weapon);
  AddEnemy(1, 3).health = 1000;
  world_.Frame(frame);
  world_.Frame(frame);
  ASSERT_EQ(crankel.State(), static_cast<int>(State::Attacking));
  ASSERT_FALSE(crankel.projectileShot);
  crankel.Blinded();
  for (int i = 0; i < 20; ++i) {
    crankel.Blinded();
    world_.Frame(frame);
  }
  EXPECT_EQ(crankel.State(), static_cast<int>(State::Blind));
  EXPECT_TRUE(weapon.shotAt.empty());
  crankel.Sighted();
  world_.Frame(frame);
  EXPECT_EQ(crankel.State(), static_cast<int>(State::Attacking));
  world_.Frame(frame);
  EXPECT_FALSE(crankel.projectileShot) << "a new shot began at once";
  Run(0.6f);
  EXPECT_EQ(weapon.shotAt.size(), 1u);
}

// The order of timed attack-speed changes: a weaker reduction is ignored, an equal one restarts, a speed-up wins
// over a reduction and is not undone by one; when it ends the rate is the level's again.
TEST_F(CrankelFight, AttackSpeedChangesFollowTheirOrder) {
  Crankel& crankel = MakeCrankel(groundRight);
  world_.Frame(frame);
  crankel.ReduceAttackSpeed(30, 2);
  crankel.ReduceAttackSpeed(20, 9);
  EXPECT_FLOAT_EQ(crankel.attackSpeed.modifier, 30);
  EXPECT_GT(crankel.attackSpeed.duration, 1.9f);
  EXPECT_LE(crankel.attackSpeed.duration, 2.0f);
  crankel.ReduceAttackSpeed(30, 3);
  EXPECT_FLOAT_EQ(crankel.attackSpeed.duration, 3);
  world_.Frame(frame);
  EXPECT_NEAR(crankel.weapon->rateOfFire, 1 / (2 - 0.6f), 1e-4);
  crankel.IncreaseAttackSpeed(10, 1);
  crankel.ReduceAttackSpeed(90, 5);
  EXPECT_EQ(crankel.attackSpeed.type, CharacterModifier::Type::Increase);
  world_.Frame(frame);
  EXPECT_NEAR(crankel.weapon->rateOfFire, 1 / 2.2f, 1e-4);
  Run(1.5f);
  EXPECT_EQ(crankel.attackSpeed.type, CharacterModifier::Type::None);
  EXPECT_FLOAT_EQ(crankel.weapon->rateOfFire, 0.5f);
}

// Weapon hits: the crowd control comes on the counter's full stack and not on a killing hit.
TEST_F(CrankelFight, CrowdControlComesOnAFullStackUnlessTheHitKills) {
  Crankel& crankel = MakeCrankel(groundRight);
  Weapon& weapon = *crankel.weapon;
  weapon.onHitStacks = 3;
  weapon.timeBeforeStacksWearOff = 2;
  weapon.stunDuration = 1;
  weapon.fearDuration = 2;
  FakeTarget& enemy = AddEnemy(1, 3);
  weapon.DamageEnemy(&enemy);
  weapon.DamageEnemy(&enemy);
  EXPECT_TRUE(enemy.heard.empty());
  weapon.DamageEnemy(&enemy);
  EXPECT_EQ(enemy.heard, (std::vector<std::string>{"fear 20", "stun 10"}));
  EXPECT_EQ(enemy.counter, 0);
  EXPECT_EQ(enemy.lastCrankel, &crankel);

  FakeTarget& weak = AddEnemy(1, 4);
  weak.health = 12;
  weapon.DamageEnemy(&weak);
  weapon.DamageEnemy(&weak);
  weapon.DamageEnemy(&weak);
  EXPECT_TRUE(weak.heard.empty());
}

// Which status may follow which.
TEST(CrankelStatusRules, SomeStatusesOnlyGiveWayToOthers) {
  struct Case {
    Status now, next;
    bool accepted;
  };
  const Case cases[] = {
      {Status::Sleeping, Status::Sighted, false},          {Status::Sleeping, Status::Attack, true},
      {Status::CantAttack, Status::Sleeping, false},       {Status::CantAttack, Status::None, true},
      {Status::AttackSpeedReduced, Status::Attack, false}, {Status::AttackSpeedReduced, Status::Blinded, true},
      {Status::Blinded, Status::Sleeping, false},          {Status::Blinded, Status::Sighted, true},
      {Status::OutOfRange, Status::InRange, true},         {Status::OutOfRange, Status::CantAttack, false},
      {Status::Attack, Status::CantAttack, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrankelStatus::Accepts(c.now, c.next), c.accepted)
        << static_cast<int>(c.now) << " -> " << static_cast<int>(c.next);
}

}  // namespace
}  // namespace crankels::testing
