/*
 * Moves the Crankels' shots from launch to impact and deals their damage. OnContact records the
 * first enemy that the shot's Counts accepts in hitEnemy and enemyHit, and a later frame step acts
 * on it or keeps flying toward the destination. Damage goes through the weapon that fired, or
 * through its kept numbers once it is gone. Enabling a shot wipes the state of its last flight, so
 * SetUp has to come after it. A finished shot switches itself off.
 */
#include "game/battle/crankels/projectiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/motion.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/crankels/crankel_sound.h"
#include "game/battle/crankels/weapons.h"
#include "game/battle/house/house_enemy.h"
#include "game/battle/motion/parabolic.h"
#include "game/battle/spawn/targetable.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {
namespace {

// A shot without a burst leaves on the frame it lands.
float BurstLength(const Handle<Explosion>& explosion) {
  const Explosion* burst = explosion.get();
  return burst ? burst->explosionLength : 0.0f;
}

}  // namespace

// The base.

void Projectile::OnEnable() {
  hitEnemy = false;
  enemyHit = nullptr;
  shooter = nullptr;
}

float Projectile::delta() const { return world().clock().delta(); }

void Projectile::SetDestination(const glm::vec3& point) { destination = point; }

void Projectile::SetUp(Crankel* from, HouseEnemy*) { shooter = from; }

void Projectile::SetDirection() {
  const Weapon* weapon = weaponItWasShotFrom.fields();
  SceneObject* drawn = body.get();
  if (!weapon || !drawn) return;
  // The side comes from the weapon's sign in the world, which needs the live object; with the
  // weapon gone the shot is drawn facing right.
  const bool left = weaponItWasShotFrom.live() ? weapon->object().WorldScale().x < 0 : false;
  glm::vec3& scale = drawn->transform().scale;
  scale.x = left ? -std::fabs(scale.x) : std::fabs(scale.x);
}

void Projectile::DisableProjectile() {
  object().SetActive(false);
  HideEffect();
}

bool Projectile::OnWeaponLayers(const SceneObject& target) const {
  const Weapon* weapon = weaponItWasShotFrom.fields();
  if (!weapon) return false;
  const int layer = target.layer();
  // Bit n of the mask stands for layer n: with mask 40, layer 3 gives 40 >> 3 = 5, whose low bit
  // is set, while layer 4 gives 2 and is refused. The range test comes first because a negative
  // shift count is undefined.
  return layer >= 0 && layer < 32 && ((weapon->enemyLayerMask >> layer) & 1u) != 0;
}

void Projectile::OnContact(const Contact& contact) {
  // Once an enemy is recorded, later contacts are ignored, so a shot that touches two enemies
  // keeps the first.
  if (hitEnemy || contact.phase == ContactPhase::Exit || !contact.otherObject) return;
  if (!OnWeaponLayers(*contact.otherObject)) return;
  auto* enemy = contact.otherObject->GetComponentInParent<HouseEnemy>();
  if (!enemy || !Counts(enemy)) return;
  enemyHit = enemy;
  hitEnemy = true;
}

void Projectile::DamageThroughWeapon(HouseEnemy* enemy, float multiplier) const {
  if (!enemy) return;
  if (Weapon* weapon = weaponItWasShotFrom.live()) {
    weapon->Hit(enemy, multiplier);
  } else if (const Weapon* numbers = weaponItWasShotFrom.fields()) {
    // The Crankel that fired is gone: the shot lands with its numbers and nobody earns the kill.
    numbers->HitWith(enemy, nullptr, multiplier, 1);
  }
}

void Projectile::CountHit(HouseEnemy* enemy) const {
  if (Weapon* weapon = weaponItWasShotFrom.live()) weapon->HitEnemy(enemy);
}

std::vector<HouseEnemy*> Projectile::EnemiesInCapsule(const glm::vec3& c, float zRange, float radius) const {
  std::vector<HouseEnemy*> found;
  const Weapon* weapon = weaponItWasShotFrom.fields();
  if (!weapon) return found;
  for (Collider* collider : Physics::Of(world()).OverlapCapsule(c, c + glm::vec3(0, 0, zRange), radius,
                                                                weapon->enemyLayerMask, Triggers::Include)) {
    auto* enemy = collider->object().GetComponentInParent<HouseEnemy>();
    // An enemy with several colliders in the capsule turns up once for each; listing it once keeps
    // a burst from hurting it repeatedly.
    if (enemy && std::find(found.begin(), found.end(), enemy) == found.end()) found.push_back(enemy);
  }
  return found;
}

bool Projectile::FlyStraight() {
  glm::vec3 position = object().WorldPosition();
  // Tested before the move, so the frame that reaches the point still returns false and the next
  // one reports the arrival. A landed shot no longer moves and goes on returning true.
  if (Arrived(position, destination)) return true;
  object().SetWorldPosition(MoveTowards(position, destination, projectileSpeed * delta()));
  return false;
}

void Projectile::SpawnEffect(const TemplateRef& effect, const glm::vec3& at) const {
  GameManager* stage = GameManager::Instance();
  if (!stage || !stage->specialEffectsPooler || effect.empty()) return;
  if (SceneObject* copy = stage->specialEffectsPooler->GetPooledObject(effect)) {
    copy->SetWorldPosition(at);
    // A pooled copy may still carry the rotation of its last use, so it is reset to none before
    // the copy is shown.
    copy->transform().rotation = glm::quat(1, 0, 0, 0);
    copy->SetActive(true);
  }
}

// The laser.

void Laser::SetUp(Crankel*, HouseEnemy* target) {
  charging = true;
  chargeTimer_ = 0;
  if (animatorSprite) animatorSprite->SetActive(true);
  if (movingSprite) movingSprite->SetActive(false);
  targetEnemy = target;
}

void Laser::SetDestination(const glm::vec3& point) {
  destination = point;
  // The bolt is drawn along its x axis, pointing right: turn it about z toward the aim point.
  const glm::vec3 from = object().WorldPosition();
  // atan2 uses the signs of both differences, so points to the left work too: from (4, 0) to (2,
  // 0) it gets (0, -2) and gives half a turn.
  const float angle = std::atan2(point.y - from.y, point.x - from.x);
  object().transform().rotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
}

void Laser::DoneCharging() {
  charging = false;
  if (animatorSprite) animatorSprite->SetActive(false);
  if (movingSprite) movingSprite->SetActive(true);
}

// Other enemies in the way are passed through. If the target is gone, no enemy matches and the
// bolt flies on to its destination.
bool Laser::Counts(HouseEnemy* enemy) const { return enemy == targetEnemy.get(); }

bool Laser::StepCharge() {
  if (!charging) return false;
  chargeTimer_ += delta();
  if (chargeTimer_ >= chargeSeconds) DoneCharging();
  // True even on the frame the charge ends, so flight starts one frame later.
  return true;
}

void Laser::OnFrame() {
  if (StepCharge()) return;
  const bool there = !hitEnemy && FlyStraight();
  // An arrival without a hit also ends the bolt: enemyHit is empty then, so the effect plays but
  // nobody is hurt.
  if (!there && !hitEnemy) return;
  if (HouseEnemy* enemy = enemyHit.get()) DamageThroughWeapon(enemy);
  SpawnEffect(hitEffect, object().WorldPosition());
  DisableProjectile();
}

void CatLaser::OnFrame() {
  if (StepCharge()) return;
  const bool there = !hitEnemy && FlyStraight();
  if (!there && !hitEnemy) return;
  HouseEnemy* direct = hitEnemy ? enemyHit.get() : nullptr;
  if (direct) DamageThroughWeapon(direct, singleDamageMultiplier);
  const glm::vec3 c = direct ? direct->object().WorldPosition() : destination;
  // The area is centred on the enemy hit directly, which can take this damage on top of the direct
  // hit.
  for (HouseEnemy* enemy : EnemiesInCapsule(c, zRange, areaRadius)) DamageThroughWeapon(enemy);
  SpawnEffect(catFightEffect, c);
  DisableProjectile();
}

// The arc shots.

void ArcProjectile::OnCreate() { parabolicMotion = GetComponent<Parabolic>(); }

void ArcProjectile::SetDestination(const glm::vec3& point) {
  destination = point;
  // The arc starts from where the shot is now, so it must be placed before it gets its
  // destination.
  if (parabolicMotion) parabolicMotion->SetParabolaParameters(object().WorldPosition(), point);
}

void ArcProjectile::HideEffect() {
  if (trail) {
    // Switching the trail off and on restarts its object and leaves it active for the next flight.
    trail->SetActive(false);
    trail->SetActive(true);
  }
}

bool ArcProjectile::FlyArc() {
  const glm::vec3 position = object().WorldPosition();
  if (!parabolicMotion) return FlyStraight();
  if (parabolicMotion->V3Equal(position, destination)) return true;
  object().SetWorldPosition(parabolicMotion->NextPosition(position, destination, projectileSpeed));
  return false;
}

void Diaper::OnEnable() {
  Projectile::OnEnable();
  explosionTimer = 0;
  damageDone = false;
  if (flyingSprite) flyingSprite->SetActive(true);
}

void Diaper::ApplySlow(HouseEnemy* enemy) const {
  CountHit(enemy);
  auto* target = dynamic_cast<Targetable*>(enemy);
  const Weapon* weapon = weaponItWasShotFrom.fields();
  if (!target || !weapon || target->CheckIfDead()) return;
  // The slow comes only when the count equals onHitStacks: with 3, an enemy whose count reads 2 is
  // left alone, and one at 3 loses its stacks and is slowed. Counting the hit needs the live
  // weapon, the slow just its numbers.
  if (target->TimesHitByCrankel() != weapon->onHitStacks) return;
  target->ConsumeStacks();
  target->ReduceAttackSpeed(weapon->attackSpeedSlow, weapon->attackSpeedSlowDuration);
}

void Diaper::OnFrame() {
  // After landing, hitEnemy stays set or FlyArc goes on reporting arrival, so the steps below run
  // every frame until the shot leaves.
  if (!hitEnemy && !FlyArc()) return;
  if (explosionTimer == 0) {
    if (flyingSprite) flyingSprite->SetActive(false);
    if (Explosion* burst = explosion.get()) burst->Explode();
  }
  if (!damageDone) {
    if (GameManager* stage = GameManager::Instance()) stage->ActivateCameraParticles("Diaper");
    HouseEnemy* direct = hitEnemy ? enemyHit.get() : nullptr;
    if (direct) DamageThroughWeapon(direct, singleDamageMultiplier);
    // The timer keeps the shot alive for several frames, and this flag limits the damage to the
    // first of them.
    damageDone = true;
    const glm::vec3 c = direct ? direct->object().WorldPosition() : destination;
    for (HouseEnemy* enemy : EnemiesInCapsule(c, zRange, areaRadius)) {
      DamageThroughWeapon(enemy);
      ApplySlow(enemy);
    }
  }
  // Checked before the timer grows: with a burst of 0.5 s and frames of 0.2 s it reads 0, 0.2, 0.4
  // and 0.6, so the shot leaves on the fourth frame.
  if (explosionTimer > BurstLength(explosion)) {
    if (Explosion* burst = explosion.get()) burst->ResetAnimator();
    DisableProjectile();
    return;
  }
  explosionTimer += delta();
}

void GolfBall::OnEnable() {
  Projectile::OnEnable();
  targetEnemy = nullptr;
}

void GolfBall::SetUp(Crankel* from, HouseEnemy* target) {
  shooter = from;
  targetEnemy = target;
}

// A wall in the path stops the ball as its target does. If the target is gone, only walls count.
bool GolfBall::Counts(HouseEnemy* enemy) const { return enemy == targetEnemy.get() || enemy->object().HasTag("Wall"); }

void GolfBall::OnFrame() {
  if (hitEnemy) {
    if (HouseEnemy* enemy = enemyHit.get()) DamageThroughWeapon(enemy);
    DisableProjectile();
  } else if (FlyArc()) {
    DisableProjectile();
  }
}

void Grenade::OnEnable() {
  Projectile::OnEnable();
  explosionTimer = 0;
  damageDone = false;
  if (flyingSprite) flyingSprite->SetActive(true);
}

// Enemies in the path don't stop it; without a wall it flies on to its destination and bursts
// there.
bool Grenade::Counts(HouseEnemy* enemy) const { return enemy->object().HasTag("Wall"); }

void Grenade::OnFrame() {
  if (!hitEnemy && !FlyArc()) return;
  const glm::vec3 p = object().WorldPosition();
  if (explosionTimer == 0) {
    if (flyingSprite) flyingSprite->SetActive(false);
    if (Explosion* burst = explosion.get()) burst->Explode();
  }
  // The blast lags behind the start of the burst: with frames of 0.1 s the timer reads 0, 0.1, 0.2
  // and 0.3, so damage falls on the fourth frame. A grenade stopped by a wall hurts that wall
  // alone, and one that lands hurts everyone in range.
  if (!damageDone && explosionTimer > 0.25f) {
    if (hitEnemy) {
      DamageThroughWeapon(enemyHit.get());
    } else {
      for (HouseEnemy* enemy : EnemiesInCapsule(p, zRange, explosionRadius)) DamageThroughWeapon(enemy);
    }
    damageDone = true;
  }
  // It leaves once its burst has played, and never before its blast has hit.
  if (damageDone && explosionTimer > BurstLength(explosion)) {
    if (Explosion* burst = explosion.get()) burst->ResetAnimator();
    DisableProjectile();
    return;
  }
  explosionTimer += delta();
}

void Teeth::OnEnable() {
  Projectile::OnEnable();
  attached = false;
}

void Teeth::OnFrame() {
  // From here on Attach moves the shot and switches it off, so the frame step must not fly it as
  // well.
  if (attached) return;
  if (hitEnemy) {
    if (HouseEnemy* enemy = enemyHit.get()) DamageThroughWeapon(enemy);
    StartRoutine(Attach());
    attached = true;
    PlayCrankelSound(impactSound);
  } else if (FlyArc()) {
    DisableProjectile();
  }
}

Routine Teeth::Attach() {
  HideEffect();
  float timer = 0;
  const Weapon* weapon = weaponItWasShotFrom.fields();
  // Read once at the start, so the time to cling stays fixed even if the weapon goes away
  // meanwhile.
  const float clingSeconds = weapon ? weapon->fearDuration : 0.0f;
  while (true) {
    HouseEnemy* enemy = enemyHit.get();
    // The enemy is looked up anew on each pass, as it may vanish between frames; the shot then
    // leaves early.
    if (!enemy || timer > clingSeconds) {
      DisableProjectile();
      break;
    }
    object().SetWorldPosition(
        MoveTowards(object().WorldPosition(), enemy->object().WorldPosition(), attachSpeed * delta()));
    timer += delta();
    co_await NextFrame();
  }
}

}  // namespace crankels
