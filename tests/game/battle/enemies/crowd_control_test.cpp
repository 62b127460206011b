/*
 * Checks what hits do to an enemy besides plain damage: weaknesses, damage over time, stuns, fear,
 * speed changes, hit stacks and the health bar. All tests but the first call Start to bring their
 * enemies into play, then alternate between calls on an enemy and Run, which advances the world in
 * frames of 1/16 s. Values expected after a Run therefore depend on whole frames as well as on the
 * durations passed in. Results are read from the enemy's fields, from its attack mode or from what
 * its driver recorded.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/enemies/filling_bar.h"

namespace crankels::testing {
namespace {

TEST_F(EnemyTest, WeaknessDoublesStrengthHalvesAndBothCancel) {
  struct Case {
    std::vector<WeaponType> weak, strong;
    float lost;
    DamageIndicator shown;
  };
  const std::vector<Case> cases = {
      {{}, {}, 4, DamageIndicator::Normal},
      {{WeaponType::Fire}, {}, 8, DamageIndicator::Weak},
      {{}, {WeaponType::Fire}, 2, DamageIndicator::Strong},
      {{WeaponType::Fire}, {WeaponType::Fire}, 4, DamageIndicator::Normal},
      {{WeaponType::Ice}, {WeaponType::Poison}, 4, DamageIndicator::Normal},
  };
  for (const Case& c : cases) {
    Enemy& enemy = MakeEnemy(5);
    SceneObject& barObject = world_.CreateObject("Bar", &enemy.object());
    FillingBar& bar = barObject.AddComponent<FillingBar>();
    SceneObject& damagePart = world_.CreateObject("Damage", &barObject);
    auto& damageSprite = damagePart.AddComponent<SpriteRenderer>();
    bar.damageSprite = &damageSprite;
    bar.weakColor = {1, 0, 0, 1};
    bar.strongColor = {0, 0, 1, 1};
    bar.normalColor = {1, 1, 1, 1};
    enemy.healthBar = &bar;
    enemy.weaknesses = c.weak;
    enemy.strengths = c.strong;
    enemy.health = 20;
    enemy.maxHealth = 20;
    // No frame runs in this test, so the loss read below is the direct hit alone: 4 doubled to 8
    // for a weakness, halved to 2 for a strength, and 4 * 2 / 2 = 4 for both.
    enemy.TakeDamage(4, WeaponType::Fire, 0);
    EXPECT_FLOAT_EQ(20 - enemy.health, c.lost);
    const Color expected = c.shown == DamageIndicator::Weak     ? bar.weakColor
                           : c.shown == DamageIndicator::Strong ? bar.strongColor
                                                                : bar.normalColor;
    EXPECT_EQ(damageSprite.color, expected);
    // damageTaken holds the share of health that is left, not the loss: a weak hit of 8 leaves 12
    // of 20, so 0.6.
    EXPECT_FLOAT_EQ(bar.damageTaken, enemy.health / 20);
  }
}

TEST_F(EnemyTest, AStrongerDamageOverTimeHitRenewsTheOneStackOfItsType) {
  Enemy& enemy = MakeEnemy(5);
  Start();
  enemy.health = 100;
  enemy.TakeDamage(2, WeaponType::Poison, 3);
  Run(0.5f);
  enemy.TakeDamage(3, WeaponType::Poison, 2);
  ASSERT_EQ(enemy.overtimeStacks.size(), 1u);
  // The stronger hit replaces both values, so the duration falls to 2 although 2.5 s of the first
  // stack were left.
  EXPECT_FLOAT_EQ(enemy.overtimeStacks.front().duration, 2);
  EXPECT_FLOAT_EQ(enemy.overtimeStacks.front().damage, 3);
  enemy.TakeDamage(1, WeaponType::Poison, 9);  // weaker: changes nothing
  EXPECT_FLOAT_EQ(enemy.overtimeStacks.front().duration, 2);
  // 4 s outlast the 2 s left on the renewed stack, so its ticks are complete and the list is empty
  // when the sum is read.
  Run(4);
  // 2 + 3 from the hits, then two ticks of 3 on the first hit's timer; the weaker hit's 1 only once.
  EXPECT_FLOAT_EQ(100 - enemy.health, 2 + 3 + 1 + 2 * 3);
  EXPECT_TRUE(enemy.overtimeStacks.empty());
  enemy.TakeDamage(0, WeaponType::Fire, 2);  // no damage still makes a stack of 0
  EXPECT_EQ(enemy.overtimeStacks.size(), 1u);
}

TEST_F(EnemyTest, StunAndFearExcludeEachOtherAndAStunIsRenewedEvenShorter) {
  Enemy& stunned = MakeEnemy(5);
  Enemy& scared = MakeEnemy(5);
  Enemy& immune = MakeEnemy(5);
  immune.immuneToFear = true;
  Start();
  // Whichever effect comes first holds: the stun blocks the fear here, and further down the fear
  // blocks the stun.
  stunned.GetStunned(2);
  stunned.GetScared(2);
  EXPECT_TRUE(stunned.stunApplied);
  EXPECT_FALSE(stunned.fearApplied);
  // A second stun replaces the first whatever its length, so 2 s are cut to 0.5 s. A slow differs:
  // there a weaker one is dropped.
  stunned.GetStunned(0.5f);
  EXPECT_FLOAT_EQ(stunned.stunApplied->duration, 0.5f);
  scared.GetScared(1);
  scared.GetStunned(2);
  EXPECT_FALSE(scared.stunApplied);
  // The refused fear must leave nothing behind that would block the stun after it.
  immune.GetScared(1);
  immune.GetStunned(1);
  EXPECT_FALSE(immune.fearApplied);
  EXPECT_TRUE(immune.stunApplied);
  // Edge inputs: a stun of negative length, a slow of 0 percent and an attack slow of 0 seconds.
  // The 0 percent slow must not install a modifier, so the type read below is still None.
  for (Enemy* enemy : {&stunned, &scared, &immune}) {
    enemy->GetStunned(-1);
    enemy->ReduceMovementSpeed(0, 3);
    enemy->ReduceAttackSpeed(10, 0);
  }
  EXPECT_EQ(stunned.movSpeed.type, CharacterModifier::ModifierType::None);
}

TEST_F(EnemyTest, AStunBeforeTheHitStartsANewAttackAfterItAndOneAfterTheHitKeepsTheCycle) {
  // With a clip of 1 s, a share of 100 puts the hit at the clip's end and a share of 0 at its
  // start, so the same stun finds this enemy before its hit and the other one after it.
  Enemy& early = MakeEnemy(0.5f, 2);
  early.animCompletionBeforeDamage = 100;
  // MakeEnemy overwrites driver_, so each driver is saved before the next enemy is made.
  RecordingDriver* earlyDriver = driver_;
  Enemy& late = MakeEnemy(0.5f, 2);
  late.animCompletionBeforeDamage = 0;
  RecordingDriver* lateDriver = driver_;
  Start();
  world_.Frame(frame);
  world_.Frame(frame);  // both begin an attack
  early.GetStunned(0.5f);
  late.GetStunned(0.5f);
  EXPECT_EQ(earlyDriver->heard.back(), "Stunned");
  // 0.75 s is 12 frames, more than the 8 of the stun but well inside the 2 s between attacks, so a
  // second Attack cannot come from the normal cycle.
  Run(0.75f);  // into the stun, through it and back to Attacking
  EXPECT_EQ(StateOf(early), EnemyStateMachine::State::Attacking);
  world_.Frame(frame);
  EXPECT_EQ(earlyDriver->count("Attack"), 2);  // a new attack at once
  EXPECT_EQ(lateDriver->count("Attack"), 1);   // the interrupted cycle runs on
  EXPECT_FALSE(early.stunApplied);
}

TEST_F(EnemyTest, AFearShocksThenWalksBackAlongThePathThenTurnsToTheRoomAgain) {
  Enemy& enemy = MakeEnemy(10);
  Start();
  // Half-way leaves lane on both sides: some to be driven back along, towards x = 10, and some to
  // walk on towards the room.
  PutOnLane(enemy, 0.5f);
  world_.Frame(frame);
  const float x = enemy.object().WorldPosition().x;
  enemy.GetScared(1);
  Run(0.25f);
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Scared);
  EXPECT_NEAR(enemy.object().WorldPosition().x, x, 1e-4f);  // shocked in place
  // 1.25 s after GetScared(1) the enemy still faces back, so the shock is added to the second of
  // fear rather than taken from it.
  Run(1);
  EXPECT_GT(enemy.object().WorldPosition().x, x + 0.8f);  // walked back, away from the room
  EXPECT_EQ(enemy.enemyFacingSide, -1);
  Run(0.25f);
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Moving);
  EXPECT_EQ(enemy.enemyFacingSide, 1);
  const float back = enemy.object().WorldPosition().x;
  Run(0.5f);
  EXPECT_LT(enemy.object().WorldPosition().x, back);
}

TEST_F(EnemyTest, ASlowTakesOnlyAStrongerSlowAndWearsOff) {
  Enemy& enemy = MakeEnemy(5);
  Start();
  world_.Frame(frame);
  enemy.ReduceMovementSpeed(50, 1);
  // The percentage comes off the base speed at once, without waiting for a frame: 10 * (1 - 0.5) =
  // 5.
  EXPECT_FLOAT_EQ(enemy.speed, 5);
  enemy.ReduceMovementSpeed(20, 5);  // weaker: ignored, its duration too
  EXPECT_FLOAT_EQ(enemy.movSpeed.modifier, 50);
  Run(0.5f);
  enemy.ReduceMovementSpeed(60, 1);
  // This Run reaches the end of the first slow's 1 s, so a speed of 10 * (1 - 0.6) = 4 shows that
  // the stronger slow brought its own duration too.
  Run(0.5f);
  EXPECT_FLOAT_EQ(enemy.speed, 4);
  Run(0.6f);
  EXPECT_FLOAT_EQ(enemy.speed, 10);
  EXPECT_EQ(enemy.movSpeed.type, CharacterModifier::ModifierType::None);
}

TEST_F(EnemyTest, AReductionOverridesAnIncreaseButNotTheOtherWayRound) {
  Enemy& enemy = MakeEnemy(5, 2);
  Enemy& persistent = MakeEnemy(5, 2);
  persistent.persistentAttacks = true;
  Start();
  world_.Frame(frame);
  enemy.IncreaseAttackSpeed(50, 1);
  world_.Frame(frame);
  // rateOfFire is the time between attacks, so a faster attacker has a smaller value: 2 / (1 +
  // 0.5) = 1.3333.
  EXPECT_NEAR(enemy.attackMode->rateOfFire, 1.3333f, 1e-3f);
  enemy.ReduceAttackSpeed(50, 1);
  world_.Frame(frame);
  // A reduction divides by what is left, 2 / (1 - 0.5) = 4. It works from the base of 2, not from
  // the 1.3333 of the increase it replaces.
  EXPECT_FLOAT_EQ(enemy.attackMode->rateOfFire, 4);
  // Refused while the reduction runs, even though it is larger and longer.
  enemy.IncreaseAttackSpeed(90, 5);
  EXPECT_EQ(enemy.attackSpeed.type, CharacterModifier::ModifierType::Reduce);
  Run(1.1f);
  EXPECT_FLOAT_EQ(enemy.attackMode->rateOfFire, 2);
  // An enemy with persistent attacks takes no attack speed change in either direction.
  persistent.ReduceAttackSpeed(50, 1);
  persistent.IncreaseAttackSpeed(50, 1);
  EXPECT_EQ(persistent.attackSpeed.type, CharacterModifier::ModifierType::None);
}

TEST_F(EnemyTest, HitStacksCountOneCrankelTypeInARowAndWearOff) {
  Enemy& enemy = MakeEnemy(5);
  TypedCrankel& laser = world_.CreateObject("Laser").AddComponent<TypedCrankel>();
  TypedCrankel& other = world_.CreateObject("Laser2").AddComponent<TypedCrankel>();
  TypedCrankel& golfer = world_.CreateObject("Golfer").AddComponent<TypedCrankel>();
  golfer.type = CrankelTypeID::Golfer;
  Start();
  enemy.HitByCrankel(&laser, 1);
  enemy.HitByCrankel(&other, 1);  // two Crankels of one type add to one count
  EXPECT_EQ(enemy.TimesHitByCrankel(), 2);
  enemy.HitByCrankel(&golfer, 1);
  // The Golfer's hit broke the row, so the Laser starts again at 1 and does not go on to 3.
  enemy.HitByCrankel(&laser, 1);
  EXPECT_EQ(enemy.TimesHitByCrankel(), 1);
  EXPECT_EQ(enemy.lastCrankelHit.get(), &laser);
  // A null Crankel does not break the row as another type would, so the Laser's 1 becomes 2.
  enemy.HitByCrankel(nullptr, 1);  // a shot whose Crankel is gone: counted, but no one to credit
  EXPECT_EQ(enemy.TimesHitByCrankel(), 2);
  EXPECT_FALSE(enemy.lastCrankelHit);
  Run(1.2f);
  EXPECT_EQ(enemy.TimesHitByCrankel(), 0);
  enemy.HitByCrankel(&laser, 1);
  enemy.ConsumeStacks();
  EXPECT_EQ(enemy.TimesHitByCrankel(), 0);
}

TEST_F(EnemyTest, TheHealthBarShowsTheLostHealthUntilTheDelayAfterTheLastHit) {
  Enemy& enemy = MakeEnemy(5);
  SceneObject& barObject = world_.CreateObject("Bar", &enemy.object());
  FillingBar& bar = barObject.AddComponent<FillingBar>();
  SceneObject& fill = world_.CreateObject("Fill", &barObject);
  SceneObject& damage = world_.CreateObject("Damage", &barObject);
  bar.bar = &fill;
  bar.damageBar = &damage;
  bar.damageDelay = 0.5f;
  enemy.healthBar = &bar;
  Start();
  world_.Frame(frame);
  EXPECT_FALSE(barObject.activeSelf());  // hidden until the first hit
  enemy.TakeDamage(5, WeaponType::Normal, 0);
  EXPECT_TRUE(barObject.activeSelf());
  Run(0.125f);
  // The second hit falls inside the first one's delay. The fill drops at once to 10 / 20, while
  // the damage bar shows the share before this last hit, 15 / 20.
  enemy.TakeDamage(5, WeaponType::Normal, 0);
  EXPECT_FLOAT_EQ(fill.transform().scale.x, 0.5f);
  EXPECT_FLOAT_EQ(damage.transform().scale.x, 0.75f);
  // Now 7 frames, 0.4375 s, have passed since the second hit, under the delay of 0.5 s, but 0.5625
  // s since the first: a new hit restarts the delay. The two frames of the next Run pass it.
  Run(0.4375f);
  EXPECT_FLOAT_EQ(damage.transform().scale.x, 0.75f);
  Run(0.125f);
  EXPECT_FLOAT_EQ(damage.transform().scale.x, 0.5f);
  // Values outside the range are clamped: 30 of 20 fills the bar to 1 and -3 empties it to 0.
  bar.ChangeValue(30, 20, DamageIndicator::Normal);
  EXPECT_FLOAT_EQ(fill.transform().scale.x, 1);
  bar.ChangeValue(-3, 20, DamageIndicator::Normal);
  EXPECT_FLOAT_EQ(fill.transform().scale.x, 0);
}

}  // namespace
}  // namespace crankels::testing
