/*
 * Carries out what happens to a single room: damage goes on to the stage's health, smoke and
 * slowing to the Crankel that the house records at this node. Fire and smoke share one pattern: a
 * public call writes a duration, a routine counts it down, and putting the effect out means
 * zeroing the duration and letting the routine clean up. receivedDamage gathers direct hits and
 * fire ticks until ShatterRoom or RebuildRoom resets it.
 */
#include "game/battle/house/room.h"

#include "engine/scene/world.h"
#include "game/battle/house/breakable_part.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/house_enemy.h"
#include "game/battle/house/stage_controller.h"

namespace crankels {
namespace {

void DamageHouse(float amount) {
  if (StageController* stage = StageController::Instance()) stage->ReduceHealth(amount);
}

void Clear(Handle<SceneObject>& slot) {
  // The object is hidden before the slot is emptied, as the slot no longer leads to it afterwards.
  if (SceneObject* shown = slot.get()) shown->SetActive(false);
  slot = nullptr;
}

}  // namespace

void Room::OnFirstFrame() {
  hovered = false;
  Shielded = nullptr;
  damageStack = {};
  blindStack = {};
  receivedDamage = 0;
  timesDamaged = 0;
  markerColor = normalPointColor;
}

HouseCrankel* Room::CrankelInRoom() const {
  const House* house = parentHouse.get();
  return house ? house->GetCrankelInRoom(nodeNumber) : nullptr;
}

void Room::TakeDamage(float damage) {
  if (shielded()) return;
  DamageHouse(damage);
  receivedDamage += damage;
}

void Room::DamageOvertime(float damage, float duration) {
  if (!(damage > 0) || !(duration > 0) || shielded()) return;
  const bool wasBurning = damageStack.duration > 0;
  damageStack.duration = duration;
  damageStack.amount = damage;
  // A running routine reads damageStack afresh at each step, so a renewed fire needs no second
  // one, which would double the ticks.
  if (!wasBurning) StartRoutine(TakeDamageOvertime());
}

// Ticks once a little over every second; the shield is not asked, so a fire that was burning when a shield came
// burns on.
Routine Room::TakeDamageOvertime() {
  float count = 0;
  for (bool first = true;; first = false) {
    // At 0.4 seconds a frame the count first passes 1 at 1.2, so the tick comes then and the
    // excess is dropped. Each tick takes 1 off the duration, so 2.5 gives three ticks.
    if (!first && count > 1) {
      DamageHouse(damageStack.amount);
      receivedDamage += damageStack.amount;
      count = 0;
      damageStack.duration -= 1;
    }
    if (!(damageStack.duration > 0)) {
      Clear(Burned);
      co_return;
    }
    count += world().clock().delta();
    co_await NextFrame();
  }
}

void Room::ObscureRoom(float duration) {
  if (!(duration > 0) || shielded()) return;
  const bool wasSmoky = blindStack.duration > 0;
  blindStack.duration = duration;
  if (!wasSmoky) StartRoutine(Obscure());
}

// The Crankel is looked up afresh at every step, so one dragged into the smoke is blinded too.
Routine Room::Obscure() {
  for (bool first = true;; first = false) {
    if (!first)
      if (HouseCrankel* crankel = CrankelInRoom()) crankel->Blinded();
    if (blindStack.duration > 0) {
      blindStack.duration -= world().clock().delta();
      co_await NextFrame();
      continue;
    }
    // Blinded may already have been called in this pass, so Sighted must come after it to have the
    // last word.
    if (HouseCrankel* crankel = CrankelInRoom()) crankel->Sighted();
    Clear(Obscured);
    co_return;
  }
}

void Room::ReduceCrankelAttackSpeed(float reduction, float duration) {
  if (!(reduction > 0) || !(duration > 0) || shielded()) return;
  if (HouseCrankel* crankel = CrankelInRoom()) crankel->ReduceAttackSpeed(reduction, duration);
}

void Room::MakeCrankelHitObstacle() {
  SceneObject* wall = Blocked.get();
  HouseEnemy* enemy = wall ? wall->GetComponent<HouseEnemy>() : nullptr;
  if (!enemy) return;
  if (HouseCrankel* crankel = CrankelInRoom()) crankel->SwitchTarget(enemy);
}

void Room::RemoveDamageOvertime() {
  // Only the duration is touched; the routine sees it at its next step and clears the slot.
  if (Burned) damageStack.duration = 0;
}

void Room::ClearSmoke() {
  if (Obscured) blindStack.duration = 0;
}

void Room::DamageObstacle(float damage) {
  SceneObject* wall = Blocked.get();
  if (HouseEnemy* enemy = wall ? wall->GetComponent<HouseEnemy>() : nullptr)
    enemy->TakeDamage(damage, WeaponType::Fire, 0);
}

void Room::DisableShield() {
  if (Shielded) Clear(Shielded);
}

bool Room::ShatterRoom(float threshold, const std::vector<BreakablePart*>& parts) {
  // True here means that no other room has to break instead, not that pieces fell. With a step of
  // 100, a room with less than 20 damage stops here.
  if (receivedDamage < threshold * THRESHOLD_PERCENT) return true;
  ++timesDamaged;
  bool rotated = false;
  for (BreakablePart* part : parts)
    if (part && part->IsDestroyable()) {
      part->Rotate();
      rotated = true;
    }
  receivedDamage = 0;
  return rotated;
}

void Room::RebuildRoom(const std::vector<BreakablePart*>& parts) {
  for (BreakablePart* part : parts)
    if (part) part->Rollback();
  receivedDamage = 0;
  timesDamaged = 0;
}

// These three only set the colour, so the last call wins.
void Room::HighlightRoom() { markerColor = selectedPointColor; }
void Room::HighlightSwapRoom() { markerColor = swapPointColor; }
void Room::TurnOffHighlight() { markerColor = normalPointColor; }

void Room::PointerEntered() {
  // The hovered flag is shared by all rooms; the stage's number tells which room it is.
  if (StageController* stage = StageController::Instance()) stage->roomBeingHoveredNumber = nodeNumber;
  hovered = true;
}

void Room::PointerExited() {
  StageController* stage = StageController::Instance();
  if (!stage) {
    hovered = false;
    return;
  }
  if (stage->roomBeingHoveredNumber == nodeNumber || stage->roomBeingHoveredNumber < 0) {
    stage->roomBeingHoveredNumber = -1;
    hovered = false;
  } else {
    stage->roomBeingHoveredNumber = nodeNumber;
  }
}

}  // namespace crankels
