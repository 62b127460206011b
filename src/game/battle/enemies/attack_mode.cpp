/*
 * Carries an enemy's attack to its room, either as a blow that hurts at once or as a shot, cube or
 * volley taken from the stage's pools. The enemy starts both through DealDamage; blows go straight
 * on to the room, while thrown things take their mode along so that the damage can follow when
 * they land. Counters kept in the mode decide which hits also bring a slow, smoke or haste. Where
 * the stage, a pool or a copy can't be had, the step ends quietly with no shot or effect.
 */
#include "game/battle/enemies/attack_mode.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/motion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_anim_controller.h"
#include "game/battle/enemies/enemy_projectile.h"
#include "game/battle/enemies/ice_cube.h"
#include "game/battle/enemies/ice_wall.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/data_between_scenes.h"

namespace crankels {
namespace {

ObjectPooler* Projectiles() {
  GameManager* stage = GameManager::Instance();
  return stage ? stage->projectilesPooler.get() : nullptr;
}

ObjectPooler* Effects() {
  GameManager* stage = GameManager::Instance();
  return stage ? stage->specialEffectsPooler.get() : nullptr;
}

// Repeated names do no harm, as their bits are or-ed together. An empty list gives 0, which
// matches no layer, and Enemy::Move then leaves the enemy standing.
LayerMask MaskOf(const std::vector<std::string>& names) {
  LayerMask mask = 0;
  for (const std::string& name : names) mask |= Layers::Mask(name);
  return mask;
}

// Gives a placed copy the x scale sign of the point it comes from.
void MatchFacing(SceneObject& copy, float facing) {
  float& x = copy.transform().scale.x;
  // Sets the sign instead of flipping it, because a pooled copy may still carry the sign of its
  // last use: an x of -2 with facing 1 becomes 2, and stays 2 when asked again.
  x = facing < 0 ? -std::fabs(x) : std::fabs(x);
}

// A shot from the projectiles pool, placed and activated, with its mode and speed set.
EnemyProjectile* Fire(const TemplateRef& projectile, const glm::vec3& at, AttackMode& mode, float speed) {
  ObjectPooler* pool = Projectiles();
  SceneObject* shot = pool ? pool->GetPooledObject(projectile) : nullptr;
  if (!shot) return nullptr;
  shot->SetWorldPosition(at);
  shot->transform().rotation = glm::quat(1, 0, 0, 0);
  shot->SetActive(true);
  auto* flying = shot->GetComponent<EnemyProjectile>();
  if (!flying) return nullptr;
  flying->projectileSpeed = speed;
  flying->attackModeUsed = Kept<AttackMode>(&mode);
  return flying;
}

}  // namespace

LayerMask AttackMode::targetMask() const {
  if (!targetMaskKnown_) {
    targetMask_ = MaskOf(targetLayer);
    targetMaskKnown_ = true;
  }
  return targetMask_;
}

float AttackMode::facing() const { return object().transform().scale.x < 0 ? -1.0f : 1.0f; }

SceneObject* AttackMode::SpawnEffect(const TemplateRef& effect, bool activate) const {
  ObjectPooler* pool = Effects();
  SceneObject* copy = pool ? pool->GetPooledObject(effect) : nullptr;
  if (!copy) return nullptr;
  copy->SetWorldPosition(object().WorldPosition());
  copy->transform().rotation = glm::quat(1, 0, 0, 0);
  MatchFacing(*copy, facing());
  if (activate) copy->SetActive(true);
  return copy;
}

// With onHitStacks at 3, two hits are merely counted and the third slows the Crankel and puts the
// counter back to 0, so the slow comes on hits 3, 6 and 9.
void AttackMode::CountHit(Room& room) {
  ++stacksCounter;
  if (stacksCounter == onHitStacks) {
    room.ReduceCrankelAttackSpeed(atkSpdReduction, atkSpdRedDuration);
    stacksCounter = 0;
  }
}

void AttackMode::DamageTarget(Room& room) {
  CountHit(room);
  room.TakeDamage(damage);
  room.DamageOvertime(damage, damageOvertimeDuration);
}

void AttackMode::LandWithoutShooter(Room& room) const {
  room.TakeDamage(damage);
  room.DamageOvertime(damage, damageOvertimeDuration);
}

void Direct::DealDamage(Room& room, Enemy&) { DamageTarget(room); }

void DirectConsecutive::OnFirstFrame() {
  hits = consecutiveAttacks;
  normalAttackSpeed = rateOfFire;
}

// With consecutiveAttacks at 3, hits goes 3, 2, 1. The first blow restores the normal rate and
// tells the animation to keep attacking, the second tells it to stop, and the third puts the pause
// into rateOfFire and refills hits. The pause therefore stays in force until the next burst's
// first blow.
void DirectConsecutive::DealDamage(Room& room, Enemy& enemy) {
  EnemyAnimController* driver = enemy.animController.get();
  if (hits == consecutiveAttacks) {
    rateOfFire = normalAttackSpeed;
    if (driver) driver->KeepAttacking();
  }
  const int before = hits--;
  if (before == 2 && driver) driver->StopAttacking();
  if (hits <= 0) {
    rateOfFire = attackIntervalDuration;
    hits = consecutiveAttacks;
  }
  DamageTarget(room);
}

// Smoke.

void Blind::DealDamage(Room& room, Enemy&) {
  ShowEffect();
  DamageTarget(room);
}

// Doesn't go through CountHit, so a stink neither slows the Crankel nor does damage over time. The
// counter returns to 0 even when smoke or a shield keeps the cloud out; the next try is
// onHitStacks hits away.
void Blind::DamageTarget(Room& room) {
  ++stacksCounter;
  if (stacksCounter == onHitStacks) {
    if (!room.Obscured && !room.shielded()) StartRoutine(SmokeRoom(Handle<Room>(&room)));
    stacksCounter = 0;
  }
  room.TakeDamage(damage);
}

void Blind::LandWithoutShooter(Room& room) const { room.TakeDamage(damage); }

Routine Blind::SmokeRoom(Handle<Room> target) {
  co_await Seconds(smokeOnCrankelDelay);
  const GameManager* stage = GameManager::Instance();
  const bool tap = DataBetweenScenes::Mode == GameMode::Tap || DataBetweenScenes::Mode == GameMode::TapInfinite;
  Room* room = target.get();
  if (!room || !stage || !stage->IsGameRunning() || tap) co_return;
  // The room is asked again after the wait: smoke or a shield that came meanwhile keeps this smoke out, so no
  // second cloud is left behind with nothing to clear it.
  if (room->Obscured || room->shielded()) co_return;
  ObjectPooler* pool = Effects();
  SceneObject* cloud = pool ? pool->GetPooledObject(smoke) : nullptr;
  if (!cloud) co_return;
  cloud->SetWorldPosition(room->object().WorldPosition());
  cloud->transform().rotation = glm::quat(1, 0, 0, 0);
  cloud->SetActive(true);
  room->Obscured = cloud;
  room->ObscureRoom(blindDuration);
}

void Blind::ShowEffect() { SpawnEffect(smokeAttackEffect); }

// Shots.

void ProjectileMode::DealDamage(Room& room, Enemy&) {
  const glm::vec3 from = object().WorldPosition();
  EnemyProjectile* shot = Fire(projectile, from, *this, projectileSpeed);
  if (!shot) return;
  const glm::vec3 target = room.object().WorldPosition();
  // The room's height is replaced by the shot's own, which keeps the flight level: from height 2
  // to a room at (10, 5, 0) the destination is (10, 2, 0).
  shot->SetDestination({target.x, from.y, target.z});
  shot->CheckDirection();
  ShowEffect();
}

void ProjectileMode::ShowEffect() {
  if (ParticleSystem* burst = particles.get()) burst->Play();
}

void ProjectileModeSpecial::DealDamage(Room& room, Enemy&) {
  EnemyProjectile* shot = Fire(projectile, object().WorldPosition(), *this, projectileSpeed);
  if (!shot) return;
  shot->SetDestination(room.object().WorldPosition());
  effectDirection = shot->CheckDirection();
  ShowEffect();
}

void ProjectileModeSpecial::ShowEffect() {
  // Taken inactive, since SpawnEffect turns the copy as the attack point faces, and here it must
  // follow the shot's direction before it is seen.
  SceneObject* copy = SpawnEffect(effect, false);
  if (!copy) return;
  MatchFacing(*copy, effectDirection ? -1.0f : 1.0f);
  copy->SetActive(true);
  if (auto* burst = copy->GetComponentInChildren<ParticleSystem>()) burst->Play();
  if (resetAnimator)
    if (auto* played = copy->GetComponentInChildren<Animator>()) {
      played->Reset();
      played->Step(0);
    }
}

void MultiProjectileMode::DealDamage(Room& room, Enemy&) { StartRoutine(Volley(room.object().WorldPosition())); }

Routine MultiProjectileMode::Volley(glm::vec3 target) {
  for (int i = 0; i < quantity; ++i) {
    const glm::vec3 at = object().WorldPosition();
    const float y = at.y + world().random().Range(-minMaxVariation, minMaxVariation);
    if (EnemyProjectile* shot = Fire(projectile, {at.x, y, at.z}, *this, projectileSpeed)) {
      shot->SetDestination({target.x, y, target.z});
      shot->CheckDirection();
    }
    // The wait comes whether or not a shot was had, so the rhythm holds: 3 shots 0.2 seconds apart
    // leave at about 0, 0.2 and 0.4. The target was fixed when the volley began, while the attack
    // point is read anew for each shot.
    co_await Seconds(timeBetweenSpawns);
  }
}

// Haste for the neighbours.

void Inspire::OnCreate() { stacksCounter = onHitStacks - 1; }

void Inspire::ShowEffect() { SpawnEffect(effect); }

void Inspire::DealDamage(Room& room, Enemy& enemy) {
  ShowEffect();
  room.TakeDamage(damage);
  // The counter starts at onHitStacks - 1, so the first hit completes it: with 3 it goes from 2 to
  // 3 and hastens at once, then again on hits 4 and 7.
  ++stacksCounter;
  if (stacksCounter != onHitStacks) return;
  stacksCounter = 0;
  const glm::vec3 at = enemy.object().WorldPosition();
  // The box reaches forward from the enemy, and a side of 1 looks toward smaller x: at x 10 with
  // range 4 the centre is 8 and the half width 2, covering 6 to 10. Height and zRange go in whole
  // as half sizes.
  const glm::vec3 centre(at.x - static_cast<float>(enemy.enemyFacingSide) * range / 2, at.y, at.z);
  const glm::vec3 half(range / 2, height, zRange);
  const std::vector<Collider*> found =
      Physics::Of(world()).OverlapBox(centre, half, glm::quat(1, 0, 0, 0), MaskOf(enemyLayerMask), Triggers::Include);
  // An enemy with several colliders can be found several times; this list makes sure it is
  // hastened once.
  std::vector<Enemy*> hastened;
  for (Collider* collider : found) {
    Enemy* other = collider->object().GetComponentInParent<Enemy>();
    if (!other || other == &enemy || std::find(hastened.begin(), hastened.end(), other) != hastened.end()) continue;
    hastened.push_back(other);
    other->IncreaseAttackSpeed(attackSpeedBuff, buffDuration);
  }
}

// Ice.

void IceCart::ShowEffect() {
  if (ParticleSystem* burst = particles.get()) burst->Play();
}

void IceCart::DealDamage(Room& room, Enemy& enemy) {
  ObjectPooler* pool = Projectiles();
  SceneObject* shot = pool ? pool->GetPooledObject(projectile) : nullptr;
  auto* cube = shot ? shot->GetComponent<IceCube>() : nullptr;
  if (!cube) return;
  shot->SetWorldPosition(object().WorldPosition());
  shot->transform().rotation = glm::quat(1, 0, 0, 0);
  shot->SetActive(true);
  cube->projectileSpeed = projectileSpeed;
  cube->SetUp(enemy, jumpOffsetProgress, jumpSpeed, cubeOffset);
  cube->attackModeUsed = Kept<AttackMode>(this);
  cube->CheckDirection();
  ShowEffect();

  // The cube is already on its way; what follows concerns the wall. With nothing in front of the
  // room a wall is put up, and an ice wall without a cart is taken over. Anything else is left as
  // it stands.
  SceneObject* blocking = room.Blocked.get();
  if (blocking && blocking->destroyed()) blocking = nullptr;
  IceWall* standing = blocking ? blocking->GetComponent<IceWall>() : nullptr;
  if (!blocking) {
    if (room.customPositions.empty() || !room.customPositions.front()) return;
    EnemyManager* spawner = EnemyManager::Instance();
    SceneObject* parent = spawner ? spawner->enemyContainer.get() : nullptr;
    SceneObject* made = iceWallTemplate.Instantiate(world(), parent, &object().scene());
    IceWall* wall = made ? made->GetComponent<IceWall>() : nullptr;
    if (!wall) {
      if (made) made->Destroy();
      return;
    }
    made->SetWorldPosition(room.customPositions.front()->WorldPosition());
    made->transform().rotation = glm::quat(1, 0, 0, 0);
    // Room, cart and wall are tied together here: Blocked keeps a second wall from being put up,
    // and iceWall lets landing cubes build this one.
    room.Blocked = made;
    iceWall = wall;
    wall->iceCart = this;
    wall->targetRoom = &room;
    if (spawner) spawner->AddExtraEnemy(wall, room.roomId);
    if (facing() < 0)
      if (SceneObject* body = wall->bodyContainer.get()) Mirror(body->transform());
    return;
  }
  if (standing && !standing->iceCart) {
    iceWall = standing;
    standing->iceCart = this;
  }
}

void IceCart::DamageTarget(Room& room) {
  if (IceWall* wall = iceWall.get()) wall->BuildWall(room, hitStacks, this);
  room.TakeDamage(damage);
}

void IceCart::LandWithoutShooter(Room& room) const { room.TakeDamage(damage); }

void ClownGlove::Spawn() {
  GameManager* stage = GameManager::Instance();
  ObjectPooler* pool = stage ? stage->specialEffectsPooler.get() : nullptr;
  SceneObject* from = spawnPosition.get();
  SceneObject* copy = pool && from ? pool->GetPooledObject(glove) : nullptr;
  if (!copy) return;
  copy->SetWorldPosition(from->WorldPosition());
  copy->transform().rotation = from->transform().rotation;
  // Just the sign of the spawn point's x scale is taken over, so the glove keeps its own size.
  MatchFacing(*copy, from->transform().scale.x < 0 ? -1.0f : 1.0f);
  copy->SetActive(true);
}

}  // namespace crankels
