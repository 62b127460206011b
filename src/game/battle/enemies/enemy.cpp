/*
 * Runs one enemy from its walk along the spline to its death. The state machine at the end asks it
 * once a frame about death, stun and fear before letting it walk or attack; a hit, stun or fright
 * from outside just changes the enemy's data and animation, and the change of state waits for the
 * machine. Movement progress, attackTimer and damageDone carry the walk and the attack cycle from
 * frame to frame. Effects that outlast a call, such as damage over time, slow and haste, run as
 * routines whose numbers later calls refresh.
 */
#include "game/battle/enemies/enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/motion.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/enemy_anim_controller.h"
#include "game/battle/enemies/sprite_swapper_helper.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/data_between_scenes.h"
#include "game/shell/audio_manager.h"

namespace crankels {
namespace {

bool Contains(const std::vector<WeaponType>& types, WeaponType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

void Play(ParticleSystem* particles) {
  if (particles && !particles->isPlaying()) particles->Play();
}

void Stop(ParticleSystem* particles) {
  if (particles && particles->isPlaying()) particles->Stop();
}

bool TapMode() { return DataBetweenScenes::Mode == GameMode::Tap || DataBetweenScenes::Mode == GameMode::TapInfinite; }

}  // namespace

// Creation and set-up.

void Enemy::OnCreate() {
  enemyFacingSide = 1;
  movement.direction = Direction::Positive;
  timesHitByCrankel = {0, 0};
  movSpeed = {};
  attackSpeed = {};
  movSpeed.normalValue = speed;
  // attackSpeed counts attacks per second while rateOfFire is seconds per attack, so the normal
  // value is the inverse: a rateOfFire of 2 gives 0.5. A rate of 0 gives 0, which
  // AttackSpeedModifier takes as nothing to restore.
  attackSpeed.normalValue = rateOfFire() > 0 ? 1 / rateOfFire() : 0;
}

void Enemy::OnFirstFrame() {
  damageDone = true;
  attackAnimMinLength = ClipLength();
  if (EnemyAnimController* driver = animController.get()) {
    if (persistentAttacks) driver->KeepAttacking();
    driver->Move();
  }
  overtimeStacks.clear();
  stunApplied.reset();
  fearApplied.reset();
  // Taken again after OnCreate, so that values written through LevelTunables before the first
  // frame become the normal ones. For the same reason maxHealth is read here.
  movSpeed.normalValue = speed;
  attackSpeed.normalValue = rateOfFire() > 0 ? 1 / rateOfFire() : 0;
  if (FillingBar* bar = healthBar.get()) bar->object().SetActive(false);
  maxHealth = health;
}

float Enemy::ClipLength() const {
  const EnemyAnimController* driver = animController.get();
  return driver ? driver->ClipLength(attackAnimation) : 0;
}

Room* Enemy::room() const { return targetRoom.get(); }

float Enemy::rateOfFire() const {
  const AttackMode* mode = attackMode.get();
  return mode ? mode->rateOfFire : 0;
}

// Going right, the body and the attack point are both mirrored, the latter because
// AttackMode::facing reads its scale. Mirroring flips what is there, so a second call would turn
// the parts back while enemyFacingSide stayed -1.
void Enemy::SetUpMovement(bool goingRight, BezierSpline* spline, const glm::vec3& offset) {
  movement.spline = spline;
  movement.offset = offset;
  if (!goingRight) return;
  ChangeFacingSide(bodyContainer.get());
  if (AttackMode* mode = attackMode.get()) ChangeFacingSide(&mode->object());
  enemyFacingSide = -1;
}

void Enemy::MoveAhead(float progress) {
  if (!movement.spline) return;
  movement.progress = progress;
  object().SetWorldPosition(PathPoint(progress) + movement.offset);
}

LaneEnemy::Tunables Enemy::LevelTunables() {
  Tunables values;
  values.speed = &speed;
  values.currencyValue = &currencyValue;
  values.health = &health;
  if (AttackMode* mode = attackMode.get()) {
    values.damage = &mode->damage;
    values.damageOvertimeDuration = &mode->damageOvertimeDuration;
    values.range = &mode->range;
    values.rateOfFire = &mode->rateOfFire;
  }
  return values;
}

void Enemy::OnPlaced(const glm::vec3& sortReference) {
  if (SpriteSorter* sorter = spriteSorter.get()) sorter->Sort(sortReference);
  if (const SpriteSwapperHelper* skin = SpriteSwapperHelper::Instance()) skin->SwapEnemySprite(*this);
}

// Walking.

glm::vec3 Enemy::PathPoint(float progress) const {
  const BezierSpline* spline = movement.spline.get();
  return spline ? spline->PointAt(progress) : glm::vec3(0.0f);
}

namespace {

// The turn of a walker heading along `direction` with its face toward `facing` along the depth axis.
glm::quat TurnAlong(const glm::vec3& direction, float facing) {
  // The result is (0, 1, 0), meaning no turn, for a walker heading to -x with facing 1 and also
  // for one heading to +x with facing -1. If direction and facing changed apart, it would point
  // down and the enemy would stand on its head, which is why TurnAround flips both.
  const glm::vec3 f = glm::vec3(0, 0, 1) * facing;
  const glm::vec3 up = glm::cross(direction, f);
  // A path that runs along the depth axis gives no up: the enemy keeps no turn then.
  return glm::length(up) <= 0.00001f ? glm::quat(1, 0, 0, 0) : glm::quat(glm::vec3(0, 1, 0), glm::normalize(up));
}

}  // namespace

void Enemy::WalkTo(const BezierSpline& spline, float progress) {
  const std::size_t index = spline.IndexAt(progress);
  const glm::vec3 point = spline.path.empty() ? glm::vec3(0.0f) : spline.path[index];
  const glm::vec3 direction = index < spline.pathDirections.size() ? spline.pathDirections[index] : glm::vec3(0.0f);
  object().SetWorldPosition(point + movement.offset);
  object().transform().rotation =
      TurnAlong(direction * static_cast<float>(movement.direction), static_cast<float>(enemyFacingSide));
}

void Enemy::ChangeFacingSide(SceneObject* part) const {
  if (part) Mirror(part->transform());
}

// True means the room is within reach and attacking can begin. Without a room, a mode or a
// matching layer the enemy stands still. Reach is measured along x alone: with the edge at 3 and a
// range of 1.5, an enemy coming from the right stops once its x is 4.5 or less.
bool Enemy::Move() {
  const Room* target = room();
  const AttackMode* mode = attackMode.get();
  if (!target || !mode || !mode->Targets(target->object().layer())) return false;
  const SceneObject* edge = target->edgeCenter.get();
  const float edgeX = edge ? edge->WorldPosition().x : target->object().WorldPosition().x;
  if (std::fabs(object().WorldPosition().x - edgeX) <= mode->range) {
    // Puts the timer past the rate of fire, so the first Attack starts a cycle without waiting.
    attackTimer = std::numeric_limits<float>::max();
    if (EnemyAnimController* driver = animController.get()) driver->Idle();
    return true;
  }
  const BezierSpline* spline = movement.spline.get();
  if (!spline) return false;
  movement.progress += world().clock().delta() * static_cast<float>(movement.direction) * speed * MOV_SPEED_NORMALIZER;
  WalkTo(*spline, movement.progress);
  return false;
}

// Attacking.

void Enemy::CheckAnimationSpeed(bool attacking) {
  EnemyAnimController* driver = animController.get();
  const float clip = ClipLength();
  const float rate = rateOfFire();
  if (!attacking || persistentAttacks) {
    if (driver) driver->ChangeAnimSpeed(1);
    attackAnimMinLength = clip;
    return;
  }
  if (rate == attackAnimMinLength) return;
  // attackAnimMinLength is the real time the clip takes at its current speed. A clip of 1.2
  // seconds with a rate of 0.8 is played 1.5 times as fast and takes 0.8; with a rate of 2 it runs
  // at normal speed and takes 1.2.
  if (rate > 0 && (rate < attackAnimMinLength || rate < clip)) {
    if (driver) driver->ChangeAnimSpeed(clip / rate);
    attackAnimMinLength = rate;
  } else {
    if (driver) driver->ChangeAnimSpeed(1);
    attackAnimMinLength = clip;
  }
}

// attackTimer runs from the start of a cycle. With a rate of 2, a clip of 1 second and
// animCompletionBeforeDamage at 50, the hit lands at 0.5, the enemy idles from 1 and the next
// cycle starts once the timer is past 2. damageDone keeps a new cycle from starting before the
// last one's hit.
void Enemy::Attack() {
  AttackMode* mode = attackMode.get();
  if (!mode) return;
  if (attackTimer > mode->rateOfFire && damageDone) {
    CheckAnimationSpeed(true);
    if (EnemyAnimController* driver = animController.get()) driver->Attack();
    attackTimer = 0;
    damageDone = false;
    mode->HideEffect();
  }
  if (!damageDone && attackTimer >= attackAnimMinLength * static_cast<float>(animCompletionBeforeDamage) / 100.0f) {
    // The room may be gone (a scene being torn down): the hit then lands nowhere, but the cycle goes on.
    if (Room* target = room()) mode->DealDamage(*target, *this);
    damageDone = true;
    // Set at the hit, not at the start of the swing, so an enemy with
    // dontInterruptAttackAnimationOnStun holds a stun off from its hit to the end of the clip, but
    // can still be stunned before the hit.
    runningAttackAnimation = true;
  }
  if (!persistentAttacks && attackTimer >= attackAnimMinLength) {
    CheckAnimationSpeed(false);
    if (EnemyAnimController* driver = animController.get()) driver->Idle();
    runningAttackAnimation = false;
  }
  attackTimer += world().clock().delta();
}

void Enemy::DealDamage(Room* target) {
  AttackMode* mode = attackMode.get();
  if (mode && target) mode->DealDamage(*target, *this);
}

void Enemy::EnablePersistentAttacks() {
  if (EnemyAnimController* driver = animController.get()) driver->KeepAttacking();
}

void Enemy::StopPersistentAttacks() {
  if (EnemyAnimController* driver = animController.get()) driver->StopAttacking();
}

// Damage.

bool Enemy::CheckIfDead() const { return health < 0 || std::fabs(health) < DEAD_TOLERANCE; }

float Enemy::CheckDamageModifiers(WeaponType type, float value) const {
  float result = value;
  if (Contains(weaknesses, type)) result *= 2;
  if (Contains(strengths, type)) result *= 0.5f;
  return result;
}

void Enemy::TakeDamage(float value, WeaponType type, float damageOvertimeDuration) {
  const float dealt = CheckDamageModifiers(type, value);
  health -= dealt;
  // The indicator speaks of the enemy, not of the blow: of 10 damage, 5 dealt shows Strong and 20
  // dealt shows Weak. A type in both lists is doubled and halved, and shows Normal.
  const DamageIndicator indicator = dealt < value   ? DamageIndicator::Strong
                                    : dealt > value ? DamageIndicator::Weak
                                                    : DamageIndicator::Normal;
  ReceivingDamageIndicator(indicator);
  PlaySoundOf(takeDmgSounds, static_cast<int>(AudioManager::Prio::Low));
  if (!(damageOvertimeDuration > 0)) return;
  if (Overtime* stack = FindStack(type)) {
    // There is one stack per weapon type. An equal or stronger hit replaces it, even with a
    // shorter duration, and a weaker one adds no stack. The routine already running finds the
    // entry by type and goes on with the new numbers, so none is started.
    if (dealt >= stack->damage) *stack = {damageOvertimeDuration, dealt, indicator, type};
    return;
  }
  overtimeStacks.push_back({damageOvertimeDuration, dealt, indicator, type});
  StartOvertime(type);
}

void Enemy::ReceivingDamageIndicator(DamageIndicator indicator) {
  if (indicator == DamageIndicator::None) return;
  if (FillingBar* bar = healthBar.get()) bar->ChangeValue(health, maxHealth, indicator);
}

Enemy::Overtime* Enemy::FindStack(WeaponType type) {
  for (Overtime& stack : overtimeStacks)
    if (stack.weaponType == type) return &stack;
  return nullptr;
}

void Enemy::StartOvertime(WeaponType type) { StartRoutine(OvertimeTicks(type)); }

// Ticks come a little over a second apart, as the timer must pass 1 and restarts from 0. Each tick
// takes 1 off the duration, so 2.5 goes to 1.5, 0.5 and -0.5 and gives three ticks. The stack is
// looked up again each frame because the list may have been cleared during the wait. Its damage
// already includes the weakness or strength.
Routine Enemy::OvertimeTicks(WeaponType type) {
  float timer = 0;
  for (;;) {
    Overtime* stack = FindStack(type);
    if (!stack) co_return;
    if (timer > 1) {
      health -= stack->damage;
      ReceivingDamageIndicator(stack->damageIndicator);
      timer = 0;
      stack->duration -= 1;
    }
    if (!(stack->duration > 0)) {
      overtimeStacks.remove_if([type](const Overtime& at) { return at.weaponType == type; });
      co_return;
    }
    timer += world().clock().delta();
    co_await NextFrame();
  }
}

void Enemy::PlaySoundOf(const std::vector<std::string>& sounds, int priority) const {
  if (sounds.empty()) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const int index = world().random().Range(0, static_cast<int>(sounds.size()) - 1);
  audio->AddAudioClip(sounds[static_cast<std::size_t>(index)], static_cast<AudioManager::Prio>(priority));
}

// Crankel hits.

float Enemy::AttackRange() const {
  const AttackMode* mode = attackMode.get();
  return mode ? mode->range : 0;
}

bool Enemy::IsWeakTo(WeaponType type) const { return Contains(weaknesses, type); }

// Counts hits in a row by one Crankel type: two by the same type and then one by another give 1,
// 2, 1, and each counted hit renews the time left. A null crankel counts as the type that hit
// last. With seconds at 0 nothing is counted, yet the hitter is still remembered for the kill
// count in Die.
void Enemy::HitByCrankel(HouseCrankel* crankel, float seconds) {
  const CrankelTypeID crankelType = crankel ? crankel->CrankelType() : lastCrankelTypeAttack;
  if (seconds > 0) {
    timesHitByCrankel.duration = seconds;
    if (timesHitByCrankel.value > 0) {
      timesHitByCrankel.value = crankelType == lastCrankelTypeAttack ? timesHitByCrankel.value + 1 : 1;
    } else {
      timesHitByCrankel.value = 1;
      StartRoutine(WearOffHits());
    }
  }
  lastCrankelHit = crankel;
  lastCrankelTypeAttack = crankelType;
}

Routine Enemy::WearOffHits() {
  for (;;) {
    if (!(timesHitByCrankel.duration > 0)) {
      timesHitByCrankel = {0, 0};
      co_return;
    }
    timesHitByCrankel.duration -= world().clock().delta();
    co_await NextFrame();
  }
}

void Enemy::ConsumeStacks(CrowdControl& stacks) { stacks = {0, 0}; }

// Stun.

bool Enemy::WasStunned() const {
  // A stun held back by the attack animation stays in stunApplied and loses no time meanwhile,
  // since Stunned counts it down and the machine calls that in its stunned state alone.
  return stunApplied.has_value() && !(dontInterruptAttackAnimationOnStun && runningAttackAnimation);
}

bool Enemy::WasScared() const { return fearApplied.has_value(); }

void Enemy::GetStunned(float seconds) {
  if (!(seconds > 0) || fearApplied || immuneToStun) return;
  if (stunApplied) {
    stunApplied->duration = seconds;
    return;
  }
  if (!(dontInterruptAttackAnimationOnStun && runningAttackAnimation)) {
    if (EnemyAnimController* driver = animController.get()) {
      driver->Idle();
      driver->Stunned();
    }
    CheckAnimationSpeed(false);
    if (AttackMode* mode = attackMode.get()) mode->HideEffect();
  }
  // The current state is stored as the stun's value, so that recovery leads back to walking or
  // attacking as before.
  const EnemyStateMachine* machine = stateMachine.get();
  const auto state = machine ? machine->currentState : EnemyStateMachine::State::Moving;
  stunApplied = CrowdControl{seconds, static_cast<float>(state)};
  Play(stunParticles.get());
}

int Enemy::Stunned() {
  if (!stunApplied) return static_cast<int>(EnemyStateMachine::State::Moving);
  int result = -1;
  if (stunApplied->duration <= 0) {
    if (EnemyAnimController* driver = animController.get()) driver->Idle();
    result = static_cast<int>(stunApplied->value);
  }
  stunApplied->duration -= world().clock().delta();
  return result;
}

void Enemy::RecoverFromStun(int state) {
  stunApplied.reset();
  if (state == static_cast<int>(EnemyStateMachine::State::Moving))
    if (EnemyAnimController* driver = animController.get()) driver->Move();
  // An attack cut off before its hit is begun anew. The timer is put just past the rate because
  // Attack asks for more than rateOfFire, and damageDone is set below so that a fresh cycle starts
  // instead of the old hit landing.
  if (!damageDone) attackTimer = rateOfFire() + 0.001f;
  if (dontInterruptAttackAnimationOnStun && runningAttackAnimation) attackTimer = 0;
  damageDone = true;
  Stop(stunParticles.get());
}

// Fear.

void Enemy::GetScared(float seconds) {
  if (!(seconds > 0) || WasStunned() || immuneToFear) return;
  if (fearApplied) {
    fearApplied->duration = seconds;
    return;
  }
  // The value is the phase: 0 during the shock, when Scared does nothing, and 1 once FearShock
  // turns the enemy. The duration runs down in the second phase alone, so the fear lasts about
  // FEAR_SHOCK_SECONDS plus seconds.
  fearApplied = CrowdControl{seconds, 0};
  if (EnemyAnimController* driver = animController.get()) {
    driver->ResetAttack();
    driver->Stunned();
  }
  CheckAnimationSpeed(false);
  if (AttackMode* mode = attackMode.get()) mode->HideEffect();
  StartRoutine(FearShock());
}

// Direction, side and body change together, as TurnAlong needs. A second call undoes the first,
// which is how Scared sends the enemy back toward its room.
void Enemy::TurnAround() {
  movement.direction = movement.direction == Direction::Positive ? Direction::Negative : Direction::Positive;
  enemyFacingSide = -enemyFacingSide;
  ChangeFacingSide(bodyContainer.get());
}

Routine Enemy::FearShock() {
  float elapsed = 0;
  co_await NextFrame();
  for (;;) {
    elapsed += world().clock().delta();
    if (elapsed >= FEAR_SHOCK_SECONDS) break;
    co_await NextFrame();
  }
  // The fear may have been cleared during the wait; the enemy must not turn then, since no Scared
  // call would turn it back.
  if (!fearApplied) co_return;
  fearApplied->value = 1;
  if (EnemyAnimController* driver = animController.get()) {
    driver->Idle();
    driver->Move();
  }
  TurnAround();
}

bool Enemy::Scared() {
  if (!fearApplied || fearApplied->value != 1) return false;
  if (fearApplied->duration <= 0) {
    TurnAround();
    fearApplied.reset();
    // The fright may have cut an attack off before its hit. Without this the leftover hit would
    // land, with no swing, as soon as the enemy was back in range.
    damageDone = true;
    return true;
  }
  if (const BezierSpline* spline = movement.spline.get()) {
    movement.progress +=
        world().clock().delta() * static_cast<float>(movement.direction) * speed * MOV_SPEED_NORMALIZER;
    WalkTo(*spline, movement.progress);
  }
  fearApplied->duration -= world().clock().delta();
  return false;
}

// Slow and haste.

void Enemy::ReduceMovementSpeed(float percent, float seconds) {
  if (!(percent > 0) || !(seconds > 0)) return;
  // A slow at least as strong as the running one takes over, time and all; a weaker one is
  // ignored, however long. The routine is started from None alone, so a running one picks up the
  // new numbers.
  switch (movSpeed.type) {
    case CharacterModifier::ModifierType::None:
      movSpeed.type = CharacterModifier::ModifierType::Reduce;
      movSpeed.modifier = percent;
      movSpeed.duration = seconds;
      StartRoutine(MovementModifier());
      break;
    case CharacterModifier::ModifierType::Reduce:
      if (percent >= movSpeed.modifier) {
        movSpeed.modifier = percent;
        movSpeed.duration = seconds;
      }
      break;
    case CharacterModifier::ModifierType::Increase:
      break;
  }
}

Routine Enemy::MovementModifier() {
  for (;;) {
    if (!(movSpeed.duration > 0)) {
      speed = movSpeed.normalValue;
      movSpeed.type = CharacterModifier::ModifierType::None;
      co_return;
    }
    // Computed from movSpeed and not from speed itself, so the slow doesn't pile up frame after
    // frame. Anything else written to speed meanwhile is overwritten, and at the end normalValue
    // comes back.
    speed = movSpeed.Modified();
    movSpeed.duration -= world().clock().delta();
    co_await NextFrame();
  }
}

void Enemy::ReduceAttackSpeed(float percent, float seconds) {
  if (!(percent > 0) || !(seconds > 0) || persistentAttacks) return;
  using Type = CharacterModifier::ModifierType;
  const Type was = attackSpeed.type;
  // A slow replaces haste of whatever strength, while IncreaseAttackSpeed never replaces a slow.
  // Over a running haste the same routine goes on with the new numbers.
  if (was == Type::Reduce && percent < attackSpeed.modifier) return;
  attackSpeed.type = Type::Reduce;
  attackSpeed.modifier = percent;
  attackSpeed.duration = seconds;
  Stop(attackSpeedUpParticles.get());
  if (was == Type::None) StartRoutine(AttackSpeedModifier());
}

void Enemy::IncreaseAttackSpeed(float percent, float seconds) {
  if (!(percent > 0) || !(seconds > 0) || persistentAttacks) return;
  using Type = CharacterModifier::ModifierType;
  if (attackSpeed.type == Type::Reduce) return;
  if (attackSpeed.type == Type::Increase) {
    if (percent >= attackSpeed.modifier) {
      attackSpeed.modifier = percent;
      attackSpeed.duration = seconds;
    }
    return;
  }
  attackSpeed.type = Type::Increase;
  attackSpeed.modifier = percent;
  attackSpeed.duration = seconds;
  StartRoutine(AttackSpeedModifier());
}

Routine Enemy::AttackSpeedModifier() {
  using Type = CharacterModifier::ModifierType;
  for (;;) {
    AttackMode* mode = attackMode.get();
    if (!(attackSpeed.duration > 0)) {
      if (mode && attackSpeed.normalValue > 0) mode->rateOfFire = 1 / attackSpeed.normalValue;
      attackSpeed.type = Type::None;
      Stop(attackSpeedUpParticles.get());
      Stop(attackSpeedDownParticles.get());
      co_return;
    }
    const float perSecond = attackSpeed.Modified();
    // Turns attacks per second back into seconds per attack: 0.25 becomes 4. At 0 or less the last
    // rate stays, which avoids a division by zero.
    if (mode && perSecond > 0) mode->rateOfFire = 1 / perSecond;
    Play(attackSpeed.type == Type::Reduce ? attackSpeedDownParticles.get() : attackSpeedUpParticles.get());
    attackSpeed.duration -= world().clock().delta();
    co_await NextFrame();
  }
}

// Death and taps.

void Enemy::Die() {
  if (HouseCrankel* crankel = lastCrankelHit.get()) ++crankel->killCount;
  PlaySoundOf(deadSounds, static_cast<int>(AudioManager::Prio::Medium));
  GameManager* stage = GameManager::Instance();
  if (stage) stage->AddKill(currencyValue);
  if (ObjectPooler* effects = stage ? stage->specialEffectsPooler.get() : nullptr)
    if (SceneObject* puff = effects->GetPooledObject(deathEffect)) {
      puff->SetWorldPosition(object().WorldPosition());
      puff->transform().rotation = glm::quat(1, 0, 0, 0);
      puff->SetActive(true);
    }
  // The manager is told before the object is destroyed; -1 stands for a room that is already gone.
  if (EnemyManager* spawner = EnemyManager::Instance()) {
    const Room* target = room();
    spawner->RemoveEnemy(this, target ? target->roomId : -1);
  }
  DestroyObject();
}

void Enemy::OnClicked() {
  const GameManager* stage = GameManager::Instance();
  if (!stage || !stage->IsGameRunning()) return;
  // The tap game deals its damage through its own controller.
  if (TapMode()) {
    TappedInTapGame.Raise(*this);
    return;
  }
  if (InGameCanvasHelper* display = stage->canvas.get())
    if (EnemyOnTap* panel = display->enemyOnTap.get()) {
      panel->SetEnemyInfo(strengths, weaknesses, type);
      panel->Show();
    }
  Tapped.Raise(*this);
}

// The state machine.

void EnemyStateMachine::OnFirstFrame() {
  currentState = State::Moving;
  enemy = GetComponent<Enemy>();
}

// The state changes at most once a frame, and the new state acts from the next frame on. Death is
// asked about first, so a stunned or scared enemy that has lost its health dies without
// recovering.
void EnemyStateMachine::OnFrame() {
  Enemy* own = enemy.get();
  if (!own) return;
  switch (currentState) {
    case State::Moving:
      if (own->CheckIfDead())
        currentState = State::Dying;
      else if (own->WasStunned())
        currentState = State::Stunned;
      else if (own->WasScared())
        currentState = State::Scared;
      else if (own->Move())
        currentState = State::Attacking;
      break;
    case State::Attacking:
      if (own->CheckIfDead())
        currentState = State::Dying;
      else if (own->WasStunned())
        currentState = State::Stunned;
      else if (own->WasScared())
        currentState = State::Scared;
      else
        own->Attack();
      break;
    case State::Stunned: {
      if (own->CheckIfDead()) {
        currentState = State::Dying;
        break;
      }
      const int next = own->Stunned();
      if (next < 0) break;
      own->RecoverFromStun(next);
      currentState = static_cast<State>(next);
      break;
    }
    case State::Scared:
      // Stun isn't asked about here, because GetStunned turns a new one away while fear is on.
      if (own->CheckIfDead())
        currentState = State::Dying;
      else if (own->Scared())
        currentState = State::Moving;
      break;
    case State::Dying:
      own->Die();
      break;
  }
}

PowerUpEnemy::Walk Enemy::CurrentWalk() const { return {movement.spline.get(), movement.offset, movement.progress}; }

}  // namespace crankels
