/*
 * Flies the enemies' pooled shots and applies their hits. Activation clears the last flight's hit,
 * OnContact records the first valid room, and the next Step deals the damage and deactivates the
 * shot, at once or after a burst. The subclasses share the flight and hit helpers of the base and
 * differ in what Step does on a hit. The shot needs its attack mode set beforehand, because target
 * layers, facing and damage are read through it.
 */
#include "game/battle/enemies/enemy_projectile.h"

#include <cmath>

#include "engine/animation/motion.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {
namespace {

// Null without a stage or without an effects pool; callers then skip the effect and still finish
// the shot.
ObjectPooler* Effects() {
  GameManager* stage = GameManager::Instance();
  return stage ? stage->specialEffectsPooler.get() : nullptr;
}

void ShowSprite(SpriteRenderer* sprite, bool shown) {
  if (sprite) sprite->SetEnabled(shown);
}

}  // namespace

// A shot is used again after it deactivates. Were hitTarget still true from the last flight, the
// first Step would strike the old room straight away.
void EnemyProjectile::OnEnable() {
  hitTarget = false;
  targetHit = nullptr;
}

SpriteRenderer* EnemyProjectile::BodySprite() const {
  SceneObject* shown = body ? body.get() : &object();
  return shown->GetComponentInChildren<SpriteRenderer>(true);
}

// Taking the absolute value first makes repeated calls harmless: a body at x scale 1.5 goes to
// -1.5 for a mode facing left and stays there on the next call. Without a mode the shot counts as
// facing right.
bool EnemyProjectile::CheckDirection() {
  const AttackMode* mode = attackModeUsed.fields();
  const bool left = mode && mode->object().transform().scale.x < 0;
  if (SceneObject* shown = body.get()) {
    float& x = shown->transform().scale.x;
    x = left ? -std::fabs(x) : std::fabs(x);
  }
  return left;
}

void EnemyProjectile::DisableProjectile() { object().SetActive(false); }

void EnemyProjectile::BaseStep() {
  const GameManager* stage = GameManager::Instance();
  if (!stage || !stage->IsGameRunning()) DisableProjectile();
}

// Step is called even in the frame where BaseStep has just deactivated the shot, which is why a
// Step with longer effects tests activeSelf first.
void EnemyProjectile::OnFrame() {
  BaseStep();
  Step();
}

// Records the hit and does no damage itself. Later contacts are ignored once one is kept, so a
// shot touching two rooms strikes the first. A collider may sit below its room, hence the search
// through the parents.
void EnemyProjectile::OnContact(const Contact& contact) {
  if (hitTarget || contact.phase == ContactPhase::Exit || !contact.otherObject) return;
  const AttackMode* mode = attackModeUsed.fields();
  if (!mode || !mode->Targets(contact.otherObject->layer())) return;
  Room* room = contact.otherObject->GetComponentInParent<Room>();
  if (!room) return;
  targetHit = room;
  hitTarget = true;
}

bool EnemyProjectile::AtDestination() const { return Arrived(object().WorldPosition(), destination); }

bool EnemyProjectile::Fly() {
  if (AtDestination()) return false;
  object().SetWorldPosition(
      MoveTowards(object().WorldPosition(), destination, projectileSpeed * world().clock().delta()));
  return true;
}

// live() gives nothing once the mode's enemy is gone, while fields() can still supply its numbers,
// so the order of the two tests decides whether a shooter is involved.
void EnemyProjectile::HitRoom(Room& room) const {
  if (AttackMode* mode = attackModeUsed.live()) {
    mode->DamageTarget(room);
    return;
  }
  if (const AttackMode* numbers = attackModeUsed.fields()) numbers->LandWithoutShooter(room);
}

// Plain shot.

void BasicEP::OnEnable() {
  EnemyProjectile::OnEnable();
  ShowSprite(BodySprite(), true);
}

void BasicEP::Step() {
  Fly();
  if (!hitTarget) return;
  // The room may have gone since the contact; the shot then leaves without doing damage.
  if (Room* room = targetHit.get()) HitRoom(*room);
  DisableProjectile();
}

// Cookie.

void CookieBullet::OnEnable() {
  EnemyProjectile::OnEnable();
  explosionTimer = 0;
  ShowSprite(BodySprite(), true);
}

// Reads the mode's facing, so attackModeUsed must be set before this call. The particle containers
// are mirrored for a mode facing right and put back to scale 1 otherwise, which also undoes an
// earlier flight's mirroring.
void CookieBullet::SetDestination(const glm::vec3& point) {
  destination = point;
  const AttackMode* mode = attackModeUsed.fields();
  const bool facingRight = mode && mode->object().transform().scale.x > 0;
  for (const auto& container : particlesContainers)
    if (SceneObject* part = container.get()) part->transform().scale = facingRight ? glm::vec3(-1, 1, 1) : glm::vec3(1);
}

void CookieBullet::Step() {
  if (!object().activeSelf()) return;
  if (!hitTarget) {
    if (AtDestination()) {
      DisableProjectile();
      return;
    }
    Fly();
    return;
  }
  // A timer of 0 marks the frame of the hit. The frame time added at the end of Step moves it on,
  // so damage and burst are not repeated.
  if (explosionTimer == 0) {
    if (Room* room = targetHit.get()) HitRoom(*room);
    ShowSprite(BodySprite(), false);
    if (Explosion* burst = explosion.get()) burst->Explode();
  }
  const Explosion* burst = explosion.get();
  // The test is strict: with a burst of 0.5 seconds and frames of 0.25, the timer reads 0, 0.25,
  // 0.5 and 0.75, and the shot leaves on the fourth. Without a burst the length is 0.
  if (explosionTimer > (burst ? burst->explosionLength : 0.0f)) {
    if (Explosion* shown = explosion.get()) shown->ResetAnimator();
    DisableProjectile();
  }
  explosionTimer += world().clock().delta();
}

// Fireball.

void Fireball::OnEnable() {
  EnemyProjectile::OnEnable();
  ShowSprite(BodySprite(), true);
}

void Fireball::Step() {
  Fly();
  if (!hitTarget) return;
  if (Room* room = targetHit.get()) {
    HitRoom(*room);
    // Burned may still refer to flames that have since been switched off, so it counts as burning
    // only while they are active.
    const bool burning = room->Burned && room->Burned->activeSelf();
    if (!burning && !room->shielded()) {
      ObjectPooler* pool = Effects();
      SceneObject* flames = pool ? pool->GetPooledObject(fire) : nullptr;
      // A negative position turns into a huge unsigned number, fails the size test below and falls
      // back to the room's own position, as does one past the end.
      const auto slot = static_cast<std::size_t>(roomCustomPosition);
      SceneObject* place = slot < room->customPositions.size() ? room->customPositions[slot].get() : nullptr;
      if (flames) {
        flames->SetWorldPosition(place ? place->WorldPosition() : room->object().WorldPosition());
        flames->transform().rotation = place ? place->transform().rotation : glm::quat(1, 0, 0, 0);
        flames->SetActive(true);
        // Kept on the room so that the next fireball finds it burning and adds no second flames.
        room->Burned = flames;
      }
    }
  }
  ShowSprite(BodySprite(), false);
  DisableProjectile();
}

// Mucus.

void Mucus::Step() {
  Fly();
  if (!hitTarget) return;
  AttackMode* mode = attackModeUsed.live();
  Room* room = targetHit.get();
  if (mode && room) {
    if (GameManager* stage = GameManager::Instance()) stage->ActivateCameraParticles("Mucus");
    mode->DamageTarget(*room);
    // The Crankel is found through the house by the room's node number. With no house or nobody in
    // the room, the hit stands but no slime is placed.
    const House* house = room->parentHouse.get();
    if (HouseCrankel* crankel = house ? house->GetCrankelInRoom(room->nodeNumber) : nullptr) {
      ObjectPooler* pool = Effects();
      if (SceneObject* slime = pool ? pool->GetPooledObject(mucusOnCrankelEffect) : nullptr) {
        slime->SetWorldPosition(crankel->object().WorldPosition() + effectOffset);
        slime->transform().rotation = glm::quat(1, 0, 0, 0);
        slime->SetActive(true);
      }
    }
  }
  DisableProjectile();
}

}  // namespace crankels
