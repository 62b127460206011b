/*
 * Turns a shot into damage, status effects and visuals for the battle's weapons. A subclass's
 * Shoot either strikes at once, starts a routine that strikes after a delay, or launches a pooled
 * projectile that carries the weapon with it. Weapon::HitWith is the common way to land a hit: it
 * deals the damage, counts the hit on the enemy and applies the status effects once enough hits
 * have gathered. Delayed weapons hold the damaging flag from Shoot until their routine has dealt
 * its damage. Bolts, effects and projectiles come from the stage's poolers, so without a stage or
 * pooler they are skipped.
 */
#include "game/battle/crankels/weapons.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/motion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/crankels/crankel_sound.h"
#include "game/battle/crankels/projectiles.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_enemy.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/targetable.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {
namespace {

// Every enemy on the layers whose collider meets a query, once each, in the order the query gives them.
std::vector<HouseEnemy*> EnemiesOf(const std::vector<Collider*>& colliders) {
  std::vector<HouseEnemy*> found;
  for (Collider* collider : colliders) {
    auto* enemy = collider->object().GetComponentInParent<HouseEnemy>();
    // An enemy may carry several colliders; without the search it would be struck once for each of
    // them.
    if (enemy && std::find(found.begin(), found.end(), enemy) == found.end()) found.push_back(enemy);
  }
  return found;
}

}  // namespace

// Snapshots the configured stats so that SetOriginalValues can undo later changes to them, and
// folds the layer names into the bit mask that OnLayers and the overlap query use. Stats changed
// before this runs become the originals.
void Weapon::OnCreate() {
  originalValues.range = range;
  originalValues.damage = damage;
  originalValues.rateOfFire = rateOfFire;
  originalValues.damageOvertimeDuration = damageOvertimeDuration;
  enemyLayerMask = 0;
  for (const std::string& layer : enemyLayers) enemyLayerMask |= Layers::Mask(layer);
}

void Weapon::SetOriginalValues() {
  range = originalValues.range.stat;
  damage = originalValues.damage.stat;
  rateOfFire = originalValues.rateOfFire.stat;
  damageOvertimeDuration = originalValues.damageOvertimeDuration.stat;
}

void Weapon::SetCrankel(Crankel* crankel) { relatedCrankel = crankel; }

bool Weapon::OnLayers(const SceneObject& target) const {
  const int layer = target.layer();
  // The range test comes first because shifting by a negative or too large count is undefined;
  // layer 9 tests bit 9.
  return layer >= 0 && layer < 32 && ((enemyLayerMask >> layer) & 1u) != 0;
}

void Weapon::SetCurrentEnemy(HouseEnemy* enemy) {
  currentEnemy = enemy;
  // Clearing the enemy keeps the last position, so effects and projectiles still have a point to
  // aim at.
  if (enemy) lastKnownEnemyPosition = enemy->object().WorldPosition();
}

void Weapon::Hit(HouseEnemy* enemy, float damageMultiplier) const {
  HitWith(enemy, relatedCrankel.get(), damageMultiplier, 1.0f);
}

// Damage lands on every hit, while fear, slows and stun wait for the hit counter. With onHitStacks
// at 3, a count of 1 or 2 ends here with damage alone; a count of 3 spends the stacks and applies
// the effects. The match is exact, and an enemy that is no Targetable takes only the damage.
void Weapon::HitWith(HouseEnemy* enemy, HouseCrankel* credited, float damageMultiplier, float stunMultiplier) const {
  if (!enemy) return;
  enemy->TakeDamage(damage * damageMultiplier, weaponType, damageOvertimeDuration);
  auto* target = dynamic_cast<Targetable*>(enemy);
  if (!target) return;
  target->HitByCrankel(credited, timeBeforeStacksWearOff);
  // An enemy that this hit killed keeps its stacks and gets no status effects.
  if (target->CheckIfDead()) return;
  if (target->TimesHitByCrankel() != onHitStacks) return;
  target->ConsumeStacks();
  target->GetScared(fearDuration);
  target->ReduceMovementSpeed(slow, slowDuration);
  target->ReduceAttackSpeed(attackSpeedSlow, attackSpeedSlowDuration);
  target->GetStunned(stunDuration * stunMultiplier);
}

// Counts a hit without dealing damage or applying effects.
void Weapon::HitEnemy(HouseEnemy* enemy) const {
  if (auto* target = dynamic_cast<Targetable*>(enemy))
    target->HitByCrankel(relatedCrankel.get(), timeBeforeStacksWearOff);
}

// Null when the Crankel, the stage or its house is gone, so callers need their own fallback.
Room* Weapon::CrankelRoom() const {
  const Crankel* crankel = relatedCrankel.get();
  const GameManager* stage = GameManager::Instance();
  if (!crankel || !stage || !stage->house) return nullptr;
  return stage->house->RoomAtNode(crankel->info.currentNode);
}

float Weapon::Facing() const { return object().WorldScale().x < 0 ? -1.0f : 1.0f; }

void Weapon::PlayShotSound() const {
  if (!audioClips.empty()) PlayOneOf(audioClips, world().random().Range(0, static_cast<int>(audioClips.size()) - 1));
}

SceneObject* Weapon::SpawnEffect(const TemplateRef& effect, const glm::vec3& at, float facing) const {
  GameManager* stage = GameManager::Instance();
  if (!stage || !stage->specialEffectsPooler || effect.empty()) return nullptr;
  SceneObject* copy = stage->specialEffectsPooler->GetPooledObject(effect);
  if (!copy) return nullptr;
  copy->SetWorldPosition(at);
  copy->transform().rotation = glm::quat(1, 0, 0, 0);
  glm::vec3& scale = copy->transform().scale;
  // A pooled copy may still be mirrored from its last use, so the sign is rebuilt from the
  // magnitude: a scale of -2 facing right becomes 2.
  scale.x = facing < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
  copy->SetActive(true);
  return copy;
}

// The electric gun.

void ElectricGun::Shoot(HouseEnemy* target) {
  if (!target) return;
  // Read before the damage, which may end the enemy, so the bolt still has its end point.
  const glm::vec3 end = target->object().WorldPosition();
  DamageEnemy(target);
  PlayShotSound();
  CreateBolt(end);
  ShowEffect();
}

void ElectricGun::ShowEffect() { SpawnEffect(particlesEffect, lastKnownEnemyPosition, 1); }

// The last entry whose threshold exceeds the distance wins, so the order of the list matters. With
// thresholds 10 then 5 giving 4 then 2 generations, distance 7 gives 4 and distance 3 gives 2. A
// distance beyond all thresholds takes the last entry's value.
int ElectricGun::GenerationsFor(float distance) const {
  if (generationsThresholds.empty()) return 0;
  int generations = generationsThresholds.back().generations;
  for (const GenerationsThreshold& entry : generationsThresholds)
    if (distance < entry.threshold) generations = entry.generations;
  return generations;
}

// Roughens a straight line by midpoint displacement: each generation splits every segment and
// pushes its middle sideways in the xy plane by a random amount. The limit halves each time, 1,
// 0.5, 0.25, so later kinks are finer. The segments double, so 3 generations give 8 segments and 9
// points.
std::vector<glm::vec3> ElectricGun::BoltPoints(const glm::vec3& from, const glm::vec3& to) {
  std::vector<glm::vec3> points{from, to};
  const int generations = GenerationsFor(glm::distance(from, to));
  float offset = 1;
  for (int g = 0; g < generations; ++g) {
    // The insertion below puts the midpoint at i + 1, so a step of 2 lands on the start of the
    // next unsplit segment.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      const glm::vec3 a = points[i];
      const glm::vec3 b = points[i + 1];
      const float length = glm::distance(a, b);
      // Coinciding points have no direction; a zero vector avoids dividing by zero and leaves the
      // midpoint in place.
      const glm::vec3 n = length > 0.00001f ? (b - a) / length : glm::vec3(0.0f);
      const glm::vec3 m = (a + b) * 0.5f;
      const float r = world().random().Range(-offset, offset);
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, glm::vec3(m.x - n.y * r, m.y + n.x * r, m.z));
    }
    offset *= 0.5f;
  }
  return points;
}

void ElectricGun::CreateBolt(const glm::vec3& end) {
  const std::vector<glm::vec3> points = BoltPoints(object().WorldPosition(), end);
  GameManager* stage = GameManager::Instance();
  if (!stage || !stage->specialEffectsPooler || boltTemplate.empty()) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    SceneObject* segment = stage->specialEffectsPooler->GetPooledObject(boltTemplate);
    if (!segment) continue;
    const glm::vec3 p = points[i];
    const glm::vec3 q = points[i + 1];
    segment->SetWorldPosition(p);
    // The segment is drawn along its x axis: turn it about z toward the next point.
    const float angle = std::atan2(q.y - p.y, q.x - p.x);
    segment->transform().rotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
    // Stretches the drawing to span the gap: points 2 apart with a boltSize of 0.5 give a length
    // factor of 4.
    const float length = glm::distance(p, q) / (boltSize > 0 ? boltSize : 1.0f);
    segment->transform().scale = glm::vec3(scaleMultiplier * length, scaleMultiplier, scaleMultiplier);
    segment->SetActive(true);
  }
}

// The flame thrower.

void FlameThrower::Shoot(HouseEnemy*) {
  damaging = true;
  const Room* room = CrankelRoom();
  // The edge is fixed at the moment of firing, so the burned area does not follow a Crankel that
  // moves during the delay.
  const glm::vec3 edge = room && room->edgeCenter ? room->edgeCenter->WorldPosition() : object().WorldPosition();
  StartRoutine(DisplayFlames(edge));
  PlayShotSound();
}

// Takes the edge by value because the routine outlives the caller's local variable.
Routine FlameThrower::DisplayFlames(glm::vec3 edge) {
  SpawnEffect(effect, object().WorldPosition(), Facing());
  co_await Seconds(flameSeconds);
  DamageNearbyEnemies(edge);
  damaging = false;
}

void FlameThrower::DamageNearbyEnemies(const glm::vec3& p) {
  // A wall as current enemy takes the whole shot, and nothing else is burned.
  if (HouseEnemy* wall = currentEnemy.get(); wall && wall->object().HasTag("Wall")) {
    Hit(wall, iceWallMultiplier);
    return;
  }
  const float dir = Facing();
  // The box starts at p and reaches forward by range: from x = 2 with range 4 facing left, the
  // centre is 0 and the half width 2, covering -2 to 2.
  const glm::vec3 centre{p.x + range * dir * 0.5f, p.y, p.z};
  const glm::vec3 half{range * 0.5f, reachUpAndDown, zRange};
  for (HouseEnemy* enemy : EnemiesOf(
           Physics::Of(world()).OverlapBox(centre, half, glm::quat(1, 0, 0, 0), enemyLayerMask, Triggers::Include)))
    DamageEnemy(enemy);
}

// The ice beam.

void IceBeam::Shoot(HouseEnemy*) {
  damaging = true;
  StartRoutine(DisplayEffect());
  PlayShotSound();
}

Routine IceBeam::DisplayEffect() {
  SpawnEffect(beamEffectTemplate, object().WorldPosition(), Facing());
  co_await Seconds(iceDelay);
  if (const Room* room = CrankelRoom()) {
    // Kept across the second wait, so the damage falls in the same lane as the ice on the floor
    // even if the Crankel moves meanwhile.
    const int roomId = room->roomId;
    if (GameManager* stage = GameManager::Instance())
      if (ScenarioSFXHelper* floors = stage->scenarioSFX.get()) floors->DisplayIceEffect(roomId);
    co_await Seconds(damageDelay);
    DamageEnemies(roomId);
  }
  damaging = false;
}

void IceBeam::DamageEnemies(int roomId) {
  const EnemyManager* spawner = EnemyManager::Instance();
  if (!spawner) return;
  // A hit may end an enemy and change the lane: hit a copy of the list.
  const std::vector<Handle<LaneEnemy>> lane = spawner->GetEnemiesInLane(roomId);
  for (const Handle<LaneEnemy>& handle : lane) {
    LaneEnemy* enemy = handle.get();
    if (!enemy || !OnLayers(enemy->object())) continue;
    const auto* target = dynamic_cast<const Targetable*>(enemy);
    Hit(enemy, target && target->IsWeakTo(WeaponType::Ice) ? iceMultiplier : 1.0f);
  }
}

// The launchers.

float ProjectileLauncher::ExponentialSpeed() const {
  const glm::vec3 gap = lastKnownEnemyPosition - object().WorldPosition();
  // Equals the distance times the root of projectileSpeed, so speed grows in step with the gap:
  // with projectileSpeed 4, a gap of 3 gives 6 and a gap of 6 gives 12.
  return std::sqrt(projectileSpeed * glm::dot(gap, gap));
}

void ProjectileLauncher::Shoot(HouseEnemy* target) {
  GameManager* stage = GameManager::Instance();
  if (!stage || !stage->projectilesPooler || projectileTemplate.empty()) return;
  SceneObject* copy = stage->projectilesPooler->GetPooledObject(projectileTemplate);
  if (!copy) return;
  copy->SetWorldPosition(object().WorldPosition());
  copy->transform().rotation = glm::quat(1, 0, 0, 0);
  copy->SetActive(true);
  auto* shot = copy->GetComponent<Projectile>();
  if (!shot) return;
  // Speed and weapon are stored before SetUp, SetDirection and SetDestination, so overrides of
  // those can rely on them.
  shot->projectileSpeed = exponentialSpeed ? ExponentialSpeed() : projectileSpeed;
  shot->weaponItWasShotFrom = Kept<Weapon>(this);
  shot->SetUp(relatedCrankel.get(), target);
  shot->SetDirection();
  shot->SetDestination(lastKnownEnemyPosition);
  shot->ShowEffect();
  PlayShotSound();
}

// Deals damage only: no hit is counted or credited, so the stack effects of Weapon::HitWith do not
// follow.
void ProjectileLauncherVariant::HitWith(HouseEnemy* enemy, HouseCrankel*, float damageMultiplier, float) const {
  if (enemy) enemy->TakeDamage(damage * damageMultiplier, weaponType, damageOvertimeDuration);
}

// The shock wave.

void WaveImpact::Shoot(HouseEnemy*) {
  damaging = true;
  // Targets are chosen at the moment of firing and held as handles, since some may be gone when
  // the impact comes.
  std::vector<Handle<HouseEnemy>> caught;
  float edgeX = object().WorldPosition().x;
  if (const Room* room = CrankelRoom()) {
    if (room->edgeCenter) edgeX = room->edgeCenter->WorldPosition().x;
    if (const EnemyManager* spawner = EnemyManager::Instance())
      for (const Handle<LaneEnemy>& handle : spawner->GetEnemiesInLane(room->roomId))
        if (LaneEnemy* enemy = handle.get();
            enemy && OnLayers(enemy->object()) && std::fabs(enemy->object().WorldPosition().x - edgeX) <= range)
          caught.emplace_back(enemy);
  }
  StartRoutine(DamageAfterImpact(std::move(caught), edgeX));
  ShowEffect();
}

void WaveImpact::ShowEffect() {
  SpawnEffect(wave, object().WorldPosition(), Facing());
  StartRoutine(Effects());
}

Routine WaveImpact::Effects() {
  co_await Seconds(effectDelay);
  PlayShotSound();
  if (GameManager* stage = GameManager::Instance(); stage && stage->cameraMovement) stage->cameraMovement->Shake();
}

// Who is hit was settled at firing, but the distance is measured again after the delay, so an
// enemy that walked may change tier. With damage 10, epicenterDamageMultiplier 2 and
// wallMultiplier 3, a wall takes 60 at any distance, an enemy within epicenterRange 20, and the
// others 10 with half the stun.
Routine WaveImpact::DamageAfterImpact(std::vector<Handle<HouseEnemy>> enemies, float edgeX) {
  co_await Seconds(impactDelay);
  for (const Handle<HouseEnemy>& handle : enemies) {
    HouseEnemy* enemy = handle.get();
    if (!enemy) continue;
    if (enemy->object().HasTag("Wall"))
      HitWith(enemy, relatedCrankel.get(), wallMultiplier * epicenterDamageMultiplier, 1);
    else if (std::fabs(enemy->object().WorldPosition().x - edgeX) <= epicenterRange)
      HitWith(enemy, relatedCrankel.get(), epicenterDamageMultiplier, 1);
    else
      HitWith(enemy, relatedCrankel.get(), 1, 0.5f);
  }
  damaging = false;
}

}  // namespace crankels
