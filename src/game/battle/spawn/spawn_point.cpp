/*
 * Gives spawn points their world position and their ids. A list set in the scene keeps its order,
 * an empty one is filled from the objects below, and each id is then the point's index.
 */
#include "game/battle/spawn/spawn_point.h"

#include "engine/scene/scene_object.h"

namespace crankels {

void SpawnPoint::OnCreate() { position = object().WorldPosition(); }

void SpawnPointsManager::OnCreate() {
  if (spawnPoints.empty()) SetUp();
  NumberPoints();
}

void SpawnPointsManager::SetUp() {
  std::vector<SpawnPoint*> found;
  (container ? container.get() : &object())->GetComponentsInChildren(found, true);
  spawnPoints.clear();
  for (SpawnPoint* point : found) spawnPoints.emplace_back(point);
  NumberPoints();
}

void SpawnPointsManager::NumberPoints() {
  for (std::size_t i = 0; i < spawnPoints.size(); ++i)
    if (SpawnPoint* point = spawnPoints[i].get()) point->id = static_cast<int>(i);
}

SpawnPoint* SpawnPointsManager::At(int id) const {
  // The sign is tested before the cast, because -1 as a size_t would be a huge number.
  if (id < 0 || static_cast<std::size_t>(id) >= spawnPoints.size()) return nullptr;
  return spawnPoints[static_cast<std::size_t>(id)].get();
}

}  // namespace crankels
