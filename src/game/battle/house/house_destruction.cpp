/*
 * Turns changes in the house's health into broken or rebuilt rooms. splitsDone counts down from
 * ten: ShatterHouse lowers it by one, while the healing and restoring calls set it afresh. The
 * rooms do the breaking themselves; this code chooses them and hands each its parts in parts_,
 * which is refilled for every room.
 */
#include "game/battle/house/house_destruction.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/house/breakable_part.h"
#include "game/battle/house/house.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/house/room.h"

namespace crankels {

void HouseDestructionManager::OnFirstFrame() {
  splitsDone = DEFAULT_SPLITS;
  // The kept list of parts takes the room of the largest room's now, not at the first break.
  if (house)
    for (const Handle<Room>& room : house->rooms)
      if (room) PartsOf(*room, parts_);
}

void HouseDestructionManager::PartsOf(const Room& room, std::vector<BreakablePart*>& parts) const {
  parts.clear();
  const House* home = house.get();
  const PhysicalHouse* picture = home ? home->physicalHouse.get() : nullptr;
  if (!picture) return;
  const PhysicalHouse::PhysicalRooms* entry = picture->RecordOf(room.roomId);
  if (!entry) return;
  for (const Handle<SceneObject>& piece : entry->roomPieces) {
    if (!piece) continue;
    for (const auto& component : piece->components())
      if (auto* part = dynamic_cast<BreakablePart*>(component.get()); part && !component->destroyed())
        parts.push_back(part);
  }
}

// A room's break or rebuild is done with its parts before the next room's are listed, so one list serves them all.
const std::vector<BreakablePart*>& HouseDestructionManager::KeptPartsOf(const Room& room) {
  PartsOf(room, parts_);
  return parts_;
}

void HouseDestructionManager::ShatterHouse(float currentHealth, float maxHealth) {
  if (splitsDone <= 0 || !house || !(maxHealth > 0)) return;
  // With a maximum of 1000 a step is 100: the first break comes below 900, the next below 800.
  if (!(currentHealth < Step(maxHealth) * static_cast<float>(splitsDone - 1))) return;
  --splitsDone;
  const float step = Step(maxHealth);
  for (const Handle<Room>& room : house->rooms) {
    if (!room) continue;
    // ShatterRoom also answers true for a room that took too little damage, so a random room
    // stands in only for one that was due but had nothing to drop.
    if (!room->ShatterRoom(step, KeptPartsOf(*room))) ShatterRandomRoom();
  }
}

void HouseDestructionManager::ShatterRandomRoom() {
  if (!house || house->rooms.empty()) return;
  for (int attempt = 0; attempt < randomTries; ++attempt) {
    const int pick = world().random().Range(0, static_cast<int>(house->rooms.size()) - 1);
    Room* room = house->rooms[static_cast<std::size_t>(pick)].get();
    // A threshold of 0 lets an undamaged room break too; a try that drops nothing still counts in
    // that room's timesDamaged.
    if (room && room->ShatterRoom(0, KeptPartsOf(*room))) return;
  }
}

void HouseDestructionManager::FixRooms(float currentHealth, float maxHealth) {
  if (!house) return;
  Room* worst = nullptr;
  // Strictly greater, so the first of equals wins and a room that never broke is not picked.
  for (const Handle<Room>& room : house->rooms)
    if (room && room->timesDamaged > (worst ? worst->timesDamaged : 0)) worst = room.get();
  if (worst) worst->RebuildRoom(KeptPartsOf(*worst));
  // 450 of 1000 gives 5, so the next break comes below 400.
  if (maxHealth > 0) splitsDone = static_cast<int>(std::ceil(currentHealth / Step(maxHealth)));
}

void HouseDestructionManager::Rollback() {
  splitsDone = DEFAULT_SPLITS;
  if (!house) return;
  for (const Handle<Room>& room : house->rooms)
    if (room) room->RebuildRoom(KeptPartsOf(*room));
}

void HouseDestructionManager::ShatterHouseTo(float currentHealth, float maxHealth) {
  if (!(maxHealth > 0)) return;
  splitsDone = static_cast<int>(std::ceil(currentHealth / Step(maxHealth)));
  // At 650 of 1000 the step becomes 7, so three random breaks follow, possibly of the same room.
  for (int missing = DEFAULT_SPLITS - splitsDone; missing > 0; --missing) ShatterRandomRoom();
}

}  // namespace crankels
