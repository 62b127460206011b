/*
 * Follows an enemy through its life: walking the lane, stopping in range, attacking in time with
 * its clip, dying and paying out, plus the tap that shows its details. The tests count frames
 * closely, because the state machine changes state in one frame and the enemy acts on the new
 * state in the next. An enemy made in range thus needs one frame to reach Attacking and a second
 * to begin its attack.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "engine/ui/graphic.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"

namespace crankels::testing {
namespace {

TEST_F(EnemyTest, WalksToItsRoomStopsWithinRangeAndHitsOnTheClipsShare) {
  Enemy& enemy = MakeEnemy(10, /*rateOfFire=*/1, /*range=*/1);
  Start();
  PutOnLane(enemy, 0);
  world_.Frame(frame);
  EXPECT_EQ(driver_->heard.front(), "Move");
  // The walk takes about 9 s, so the last second leaves time for the first hit, half-way through
  // the 1 s clip.
  Run(10);  // 9 units at 0.1 of the 10-unit lane a second
  const float x = enemy.object().WorldPosition().x;
  EXPECT_LE(x, 1.0f);
  EXPECT_GT(x, 0.8f);  // it stopped at the range, not at the lane's end
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Attacking);
  EXPECT_GT(stage_->damage, 0);
  // One hit of 4 an attack; an attack begins once more than its second has passed, 17 frames of 1/16 s.
  const float before = stage_->damage;
  Run(10 * 17 * frame);
  EXPECT_FLOAT_EQ(stage_->damage - before, 40);
}

struct HitShare {
  int share;
  int framesToHit;  // counted from the first Attacking frame
};
class EnemyHitShare : public EnemyTest, public ::testing::WithParamInterface<HitShare> {};

// With a 1 s clip and 1 s between attacks: 0 hits as the attack starts, 50 half-way, 100 when the attack time is
// reached.
TEST_P(EnemyHitShare, SpawnedInRangeAttacksOnItsSecondFrameAndHitsAtTheShare) {
  Enemy& enemy = MakeEnemy(0.5f);
  enemy.animCompletionBeforeDamage = GetParam().share;
  Start();
  world_.Frame(frame);  // first frame: Moving, and already in range
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Attacking);
  int frames = 0;
  // The limit of 40 frames, 2.5 s, ends the loop when no hit comes; the frame count then fails the
  // check instead of the test hanging.
  while (stage_->damage == 0 && frames < 40) {
    world_.Frame(frame);
    ++frames;
  }
  EXPECT_EQ(frames, GetParam().framesToHit);
  EXPECT_EQ(driver_->count("Attack"), 1);
}
// The first Attacking frame starts the clip at 0 s and each later one adds 1/16 s. A share of 50
// needs 0.5 s, 8 more frames, so 9; a share of 100 needs 16 more, so 17.
INSTANTIATE_TEST_SUITE_P(Shares, EnemyHitShare, ::testing::Values(HitShare{0, 1}, HitShare{50, 9}, HitShare{100, 17}));

TEST_F(EnemyTest, AFastAttackerPlaysItsClipFasterAndASlowOneIdlesBetweenAttacks) {
  Enemy& fast = MakeEnemy(0.5f, 0.5f);
  RecordingDriver* fastDriver = driver_;
  Enemy& slow = MakeEnemy(0.5f, 2);
  RecordingDriver* slowDriver = driver_;
  Start();
  world_.Frame(frame);
  world_.Frame(frame);
  // A 1 s clip has to fit into 0.5 s, so it plays at 1 / 0.5 = 2. The slow attacker has 2 s to
  // fill, but its clip is not stretched: the speed stays 1.
  EXPECT_FLOAT_EQ(fastDriver->speed, 2);
  EXPECT_FLOAT_EQ(fast.attackAnimMinLength, 0.5f);
  EXPECT_FLOAT_EQ(slowDriver->speed, 1);
  EXPECT_FLOAT_EQ(slow.attackAnimMinLength, 1);
  // 18 frames end the slow attacker's 1 s clip but not its 2 s cycle, so the second Idle comes
  // before a second Attack.
  Run(1.1f);
  EXPECT_GE(slowDriver->count("Idle"), 2);  // on arrival and at the clip's end
  EXPECT_EQ(slowDriver->count("Attack"), 1);
}

TEST_F(EnemyTest, APersistentAttackerNeverIdlesBetweenAttacks) {
  Enemy& enemy = MakeEnemy(0.5f);
  enemy.persistentAttacks = true;
  Start();
  // 4 s hold at least three attacks of 17 frames each, so an Idle between two of them would show
  // in the count.
  Run(4);
  EXPECT_EQ(driver_->count("Keep"), 1);
  EXPECT_EQ(driver_->count("Idle"), 1);  // only on arrival
  EXPECT_GE(driver_->count("Attack"), 3);
  EXPECT_TRUE(enemy.runningAttackAnimation);
}

TEST_F(EnemyTest, CountsAsDeadWithinTheTolerance) {
  Enemy& enemy = MakeEnemy(5);
  // The tolerance lies between 0.00005 and 0.0002 above zero; below zero the enemy is dead however
  // small the amount.
  for (auto [health, dead] : {std::pair{0.00005f, true}, {0.0002f, false}, {-0.0002f, true}, {0.0f, true}}) {
    enemy.health = health;
    EXPECT_EQ(enemy.CheckIfDead(), dead) << health;
  }
}

TEST_F(EnemyTest, ABeatenEnemyDiesOnTheStepAfterItsStateMachineNoticesAndPaysOnce) {
  Enemy& enemy = MakeEnemy(0.5f);
  Start();
  PutOnLane(enemy, 1);
  FakeCrankel& crankel = world_.CreateObject("Crankel").AddComponent<FakeCrankel>();
  world_.Frame(frame);
  world_.Frame(frame);
  // 20 is the enemy's whole health. The next frame changes its state, the one after reports the
  // kill, and by the third the object has left the container.
  enemy.TakeDamage(20, WeaponType::Normal, 0);
  // This call, not TakeDamage, names the Crankel that gets the kill.
  enemy.HitByCrankel(&crankel, 1);
  const float damage = stage_->damage;
  world_.Frame(frame);
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Dying);
  EXPECT_FLOAT_EQ(stage_->damage, damage);  // no attack in the frame that notices
  EXPECT_TRUE(stage_->kills.empty());
  world_.Frame(frame);
  EXPECT_EQ(stage_->kills, std::vector<int>{2});
  EXPECT_EQ(crankel.killCount, 1);
  EXPECT_TRUE(spawner_->GetEnemiesInLane(0).empty());
  world_.Frame(frame);
  EXPECT_EQ(spawner_->enemyContainer->children().size(), 0u);
}

TEST_F(EnemyTest, ARoomThatIsGoneMidAttackTakesNothingAndStopsNothing) {
  Enemy& enemy = MakeEnemy(0.5f);
  enemy.animCompletionBeforeDamage = 100;
  Start();
  world_.Frame(frame);
  world_.Frame(frame);  // the attack has begun
  // The hit is due at the end of the 1 s clip, so the room goes while the attack is under way.
  // room_ is a plain pointer and must not be used after this.
  room_->object().Destroy();
  Run(2);
  EXPECT_FLOAT_EQ(stage_->damage, 0);
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Attacking);
}

TEST_F(EnemyTest, AWalkerWaitsWhileItsRoomIsOnNoLayerItMayAttack) {
  Enemy& enemy = MakeEnemy(10);
  // The room is on GroundRoom, so it is no target here. The enemy does not even set out: 2 s of
  // walking would have taken it about 2 units from x = 10.
  enemy.attackMode->targetLayer = {"AerialRoom"};
  Start();
  PutOnLane(enemy, 0);
  Run(2);
  EXPECT_FLOAT_EQ(enemy.object().WorldPosition().x, 10);
  EXPECT_EQ(StateOf(enemy), EnemyStateMachine::State::Moving);
}

TEST_F(EnemyTest, ATapShowsTheEnemyOnlyWhileAStoryLevelRuns) {
  Enemy& enemy = MakeEnemy(5);
  enemy.weaknesses = {WeaponType::Fire};
  auto& display = world_.CreateObject("Display").AddComponent<InGameCanvasHelper>();
  auto& panel = world_.CreateObject("EnemyPanel").AddComponent<EnemyOnTap>();
  SceneObject& shownPanel = world_.CreateObject("Panel");
  panel.panel = &shownPanel;
  SceneObject& weakIcon = world_.CreateObject("Weak", &shownPanel);
  SceneObject& noWeakness = world_.CreateObject("NoWeakness", &shownPanel);
  panel.weaknessesIcons = {&weakIcon.AddComponent<Image>()};
  panel.notAvailableIconWeaknesses = &noWeakness;
  display.enemyOnTap = &panel;
  stage_->canvas = &display;
  Start();
  world_.Frame(frame);
  EXPECT_FALSE(shownPanel.activeSelf());
  // Declared before the subscription, whose callback refers to it, so it outlives that callback.
  std::vector<Enemy*> shown;
  const Subscription listening = Enemy::Tapped.Subscribe([&](Enemy& tapped) { shown.push_back(&tapped); });
  enemy.OnPointerClick({});
  EXPECT_EQ(shown, std::vector<Enemy*>{&enemy});
  EXPECT_TRUE(shownPanel.activeSelf());
  EXPECT_TRUE(weakIcon.activeSelf());
  EXPECT_FALSE(noWeakness.activeSelf());
  stage_->gameState = GameManager::GameState::Finished;
  enemy.OnClicked();
  // Back to a running level, so that the next tap is refused because of the game mode alone.
  stage_->gameState = GameManager::GameState::OnCourse;
  DataBetweenScenes::Mode = GameMode::Tap;  // the tap game deals damage instead
  enemy.OnClicked();
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace crankels::testing
