/*
 * Carries out the effect of each power-up once its object stands in the room. The knob sets the
 * Crankel and room first; OnFirstFrame then does the work or starts it, and OnFrame, where there
 * is one, runs the remaining time. Some power-ups tick on a room, some hold a shield or a picture
 * for a while, and others call Done at once and act in the same method. They reach Crankels and
 * the roster through interfaces looked up with FindOn, and a failed lookup means that step is
 * skipped.
 */
#include "game/battle/powerups/power_ups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_projectiles.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {

// A negative or outdated index gives none, and so does an entry whose handle is empty.
HouseCrankel* SelectedCrankel(const GameManager& stage) {
  if (stage.selectedCrankel < 0 || stage.selectedCrankel >= static_cast<int>(stage.crankels.size())) return nullptr;
  return stage.crankels[static_cast<std::size_t>(stage.selectedCrankel)].get();
}

// Goes from the Crankel's node number to the house's node list; the cast turns any node that is
// not a room, such as a ladder, into none.
Room* RoomOf(const GameManager& stage, HouseCrankel* crankel) {
  const House* house = stage.house.get();
  const PowerUpCrankel* seam = crankel ? FindOn<PowerUpCrankel>(crankel->object()) : nullptr;
  if (!house || !seam) return nullptr;
  const int node = seam->CurrentNode();
  if (node < 0 || node >= house->nodeCount()) return nullptr;
  return dynamic_cast<Room*>(house->nodes[static_cast<std::size_t>(node)].get());
}

// Searches only the stage object's own components, not its children or parents.
CrankelRoster* RosterOf(const GameManager& stage) { return FindOn<CrankelRoster>(stage.object()); }

namespace {

PowerUpCrankel* SeamOf(const Handle<HouseCrankel>& crankel) {
  return crankel ? FindOn<PowerUpCrankel>(crankel->object()) : nullptr;
}

// The Crankel may mutate now and is still the stage's selected one.
bool MayMutate(const Handle<HouseCrankel>& crankel, const GameManager* stage) {
  // Callers rely on a true result to mean that the stage and the Crankel's seam both exist, and
  // use them without another test.
  const PowerUpCrankel* seam = SeamOf(crankel);
  return seam && stage && seam->CanTransform() && SelectedCrankel(*stage) == crankel.get();
}

void Mirror(SceneObject* body) {
  if (!body) return;
  body->transform().scale.x = -body->transform().scale.x;
}

}  // namespace

void PowerUp::SetRoomVariables(HouseCrankel* selected, Room* where) {
  crankel = selected;
  room = where;
}

// The effect is made beside this object, not under it, so it does not depend on the power-up's
// object staying.
void PowerUp::ShowEffect(const glm::vec3& at) const {
  if (effect.empty()) return;
  if (SceneObject* made = effect.Instantiate(world(), object().parent())) made->SetWorldPosition(at);
}

void PowerUpEffect::OnFrame() {
  // The start is taken on the first frame because ShowEffect places the object only after creating
  // it.
  if (!started_) {
    started_ = true;
    start_ = object().transform().position;
    scale_ = object().transform().scale;
  }
  timer += world().clock().delta();
  // A lifetime of 0 counts as fully elapsed and ends the effect on its first frame.
  const float share = lifetime > 0 ? std::min(1.0f, timer / lifetime) : 1.0f;
  // Grows to full size in the first quarter, then shrinks to 0.7. With a lifetime of 2, the scale
  // is 0.5 at 0.25 s and 0.85 at 1.25 s. The floor of 0.05 below keeps it from starting at zero
  // size.
  const float grow = share < 0.25f ? share / 0.25f : 1.0f - 0.3f * (share - 0.25f) / 0.75f;
  object().transform().scale = scale_ * std::max(0.05f, grow);
  object().transform().position = start_ + glm::vec3(0, rise * share, 0);
  if (share >= 1) DestroyObject();
}

// Allows one power-up of a kind per room, tracked in the room's field that Slot returns. A second
// one passes on its duration and leaves: with 2 left and a new 5, the first continues with 5. The
// slot is claimed last, once the object is in place.
void RoomPowerUp::OnFirstFrame() {
  timer = 0;
  Room* where = room.get();
  if (!where) {
    Done();
    return;
  }
  Handle<SceneObject>& slot = Slot(*where);
  if (SceneObject* working = slot.get(); working && working != &object()) {
    // A refresh, not a sum: the one at work starts its ticks again.
    if (auto* other = working->GetComponent<RoomPowerUp>()) other->duration = duration;
    Done();
    return;
  }
  // An index outside the list, or an empty point, leaves the object where the knob put it.
  if (roomCustomPosition >= 0 && roomCustomPosition < static_cast<int>(where->customPositions.size()))
    if (const SceneObject* point = where->customPositions[static_cast<std::size_t>(roomCustomPosition)].get()) {
      object().SetWorldPosition(point->WorldPosition());
      if (TakesRotation()) object().transform().rotation = point->transform().rotation;
    }
  if (where->facingSide == Room::FacingSide::Right) Mirror(body.get());
  slot = Handle<SceneObject>(&object());
}

// Acts about once a second and lowers the duration by 1 each time, so 2.5 gives three acts (2.5,
// 1.5, 0.5) before it ends. The timer restarts at 0 and drops the excess: frames of 0.3 s act
// every 1.2 s. Time runs down even if the room is gone.
void RoomPowerUp::OnFrame() {
  if (duration <= 0) {
    Done();
    return;
  }
  timer += world().clock().delta();
  if (timer <= 1) return;
  if (Room* where = room.get()) Act(*where);
  timer = 0;
  duration -= 1;
}

// The three kinds differ only in their slot and their act. Separate slots let different kinds work
// in one room side by side.
Handle<SceneObject>& PutOutFire::Slot(Room& where) const { return where.PutOutFirePU; }
void PutOutFire::Act(Room& where) { where.RemoveDamageOvertime(); }
Handle<SceneObject>& ClearSmoke::Slot(Room& where) const { return where.ClearSmokePU; }
void ClearSmoke::Act(Room& where) { where.ClearSmoke(); }
Handle<SceneObject>& MeltFrozenWall::Slot(Room& where) const { return where.MeltFrozenWallPU; }
void MeltFrozenWall::Act(Room& where) { where.DamageObstacle(damage); }

// Hands the whole duration to the Crankel, so this object need not stay to count it.
void IncreaseCrankelAttackSpeed::OnFirstFrame() {
  if (PowerUpCrankel* seam = SeamOf(crankel)) {
    seam->IncreaseAttackSpeed(speedPercentage, duration);
    ShowEffect(crankel->object().WorldPosition());
  }
  Done();
}

void PowerUpProjectileLauncher::OnFirstFrame() {
  // Called first so that every early return below still ends the power-up.
  Done();
  const Room* where = room.get();
  const EnemyManager* spawner = EnemyManager::Instance();
  const GameManager* stage = GameManager::Instance();
  if (!where || !spawner || !stage || objectTemplate.empty()) return;
  // The room's id doubles as the lane number.
  const std::vector<Handle<LaneEnemy>>& lane = spawner->GetEnemiesInLane(where->roomId);
  if (lane.empty()) return;
  ObjectPooler* pool = stage->projectilesPooler.get();
  SceneObject* made = pool ? pool->GetPooledObject(objectTemplate) : nullptr;
  PowerUpProjectile* projectile = made ? made->GetComponent<PowerUpProjectile>() : nullptr;
  if (!projectile) return;
  const SceneObject* edge = where->edgeCenter.get();
  const glm::vec3 from = edge ? edge->WorldPosition() : where->object().WorldPosition();
  made->SetWorldPosition(from);
  made->transform().rotation = glm::quat(1, 0, 0, 0);
  // Picks the enemy nearest to the launch point along x; on a tie the earlier one in the lane
  // stays. The layer test uses the projectile's own mask, which is why the shot is fetched before
  // the search.
  LaneEnemy* target = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  for (const Handle<LaneEnemy>& enemy : lane) {
    if (!enemy) continue;
    const SceneObject& body = enemy->object();
    if (!InMask(projectile->enemyLayerMask, body.layer()) || body.HasTag("Wall")) continue;
    const float distance = std::abs(body.WorldPosition().x - from.x);
    if (distance < nearest) {
      nearest = distance;
      target = enemy.get();
    }
  }
  if (!target) return;
  // The target must be set before activation: the shot's first frame already works from the stored
  // path or destination.
  projectile->SetUp(target, duration);
  made->SetActive(true);
  ShowEffect(from);
}

// Gives the health in one go; the duration only decides how long the object stays at the house.
void FixRoom::OnFirstFrame() {
  if (!room) return;
  GameManager* stage = GameManager::Instance();
  if (!stage) return;
  stage->IncreaseHealth(health);
  if (const House* house = stage->house.get()) object().SetWorldPosition(house->object().WorldPosition() + offset);
}

void FixRoom::OnFrame() {
  if (duration > 0) {
    duration -= world().clock().delta();
    return;
  }
  Done();
}

// A room that already has a shield refuses a second, with no added time. Otherwise the house's own
// shield for this room is shown, if it has one.
void ShieldRoom::OnFirstFrame() {
  Room* where = room.get();
  if (!where || where->shielded()) {
    Done();
    return;
  }
  SceneObject* shield = nullptr;
  if (const House* house = where->parentHouse.get(); house && house->physicalHouse)
    if (const PhysicalHouse::PhysicalRooms* entry = house->physicalHouse->RecordOf(where->roomId))
      shield = entry->shield.get();
  // Without a drawn shield of the house's own, this object's picture is the shield.
  if (!shield) shield = &object();
  shield->SetActive(true);
  where->Shielded = Handle<SceneObject>(shield);
  // Marks that this object raised the shield, so a refused one cannot take down another's in
  // OnFrame.
  shielding_ = true;
}

void ShieldRoom::OnFrame() {
  if (duration > 0) {
    duration -= world().clock().delta();
    return;
  }
  if (Room* where = room.get(); where && shielding_) where->DisableShield();
  Done();
}

// Here the duration is the mutation time given back, while effectTime sets how long this object
// stays.
void IncreaseCrankelTransformation::OnFirstFrame() {
  timer = 0;
  if (PowerUpCrankel* seam = SeamOf(crankel)) {
    seam->ResetSelectedMaterial();
    seam->IncreaseTransformationDuration(duration);
    ShowEffect(crankel->object().WorldPosition());
  }
}

void IncreaseCrankelTransformation::OnFrame() {
  timer += world().clock().delta();
  if (timer >= effectTime) Done();
}

void RevertCrankel::OnFirstFrame() {
  Done();
  GameManager* stage = GameManager::Instance();
  if (!MayMutate(crankel, stage)) return;
  CrankelRoster* roster = RosterOf(*stage);
  // Read before the change, because afterwards CurrentType would no longer name the mutation whose
  // cost is returned. Roster and data are both checked before anything happens: a mutation that
  // cost 150 turns back for 0 and pays 150.
  const CharacterData* data =
      stage->dataContainer ? stage->dataContainer->GetCrankelData(SeamOf(crankel)->CurrentType()) : nullptr;
  if (!roster || !data) return;
  ShowEffect(crankel->object().WorldPosition());
  roster->TransformCrankel(*crankel, baseCrankel, 0, -1);
  stage->AddCurrency(data->cost);
}

void TransformToCrankel::OnFirstFrame() {
  Done();
  GameManager* stage = GameManager::Instance();
  if (!MayMutate(crankel, stage)) return;
  CrankelRoster* roster = RosterOf(*stage);
  if (!roster) return;
  // The first matching card in panel order is linked; with none on offer the mutation still
  // happens, unlinked. It costs 0 either way.
  int card = -1;
  for (const CrankelRoster::Card& offered : roster->MutationCards())
    if (offered.crankelType == crankelType) {
      card = offered.cardNumber;
      break;
    }
  ShowEffect(crankel->object().WorldPosition());
  roster->TransformCrankel(*crankel, crankelType, 0, card);
}

// Works on the house as a whole: neither the selected Crankel nor its room plays a part, and the
// new one goes to a random unoccupied room.
void CloneCrankel::OnFirstFrame() {
  Done();
  GameManager* stage = GameManager::Instance();
  const House* house = stage ? stage->house.get() : nullptr;
  CrankelRoster* roster = stage ? RosterOf(*stage) : nullptr;
  if (!house || !roster) return;
  std::vector<Room*> free;
  for (const Handle<Room>& each : house->rooms)
    if (each && !house->IsRoomOccupied(each->nodeNumber)) free.push_back(each.get());
  if (free.empty()) return;
  // The list is not empty here, so the upper bound is at least 0.
  Room* chosen = free[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(free.size()) - 1))];
  ShowEffect(chosen->object().WorldPosition());
  // The current count is the index just past the last entry, so the new Crankel takes the next
  // number.
  HouseCrankel* made = roster->AddCrankel(*chosen, static_cast<int>(stage->crankels.size()));
  if (PowerUpCrankel* seam = made ? FindOn<PowerUpCrankel>(made->object()) : nullptr) seam->StartAsJustTransformed();
}

}  // namespace crankels
