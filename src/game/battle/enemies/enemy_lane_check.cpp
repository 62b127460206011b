/*
 * Looks for enemy types that a spawn table sends to a room they cannot attack, and adds one line
 * of text to the faults for each such pair of type and spawn point. CheckEnemyLanes finds the
 * stage's components in the scene, fills the room and spawn point lists if they are still empty,
 * and hands the tables to one LaneChecker. The checker builds each type's template to read its
 * attack mode, then follows spawn point to room to layer.
 */
#include "game/battle/enemies/enemy_lane_check.h"

#include <boost/describe/enum_to_string.hpp>
#include <set>

#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/house/stage_controller.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/in_game_level_manager.h"

namespace crankels {
namespace {

// Gathers the matches under all roots before taking the first, so root order decides between
// several; null when there is none.
template <typename T>
T* FindFirst(const Scene& scene) {
  std::vector<T*> found;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren(found, true);
  return found.empty() ? nullptr : found.front();
}

// Lives for one CheckEnemyLanes call, since it holds references to that call's arguments. The set
// of checked names spans its tables, so a table shared by several levels is reported once.
struct LaneChecker {
  World& world;
  ContentLibrary& library;
  const GameInfoDataContainer& tables;
  const House& house;
  const SpawnPointsManager& registry;
  std::vector<std::string>& faults;
  std::set<std::string> checked;

  // Builds a new object in the world on each call. The mode returned belongs to that object, so
  // the pointer is good for as long as the object lives.
  const AttackMode* ModeOf(EnemyTypeID type) {
    const CharacterData* data = tables.GetEnemyData(type);
    if (!data || data->objectTemplate.empty() || !library.HasTemplate(data->objectTemplate.path)) return nullptr;
    SceneObject* made = library.Instantiate(world, data->objectTemplate.path);
    return made ? made->GetComponentInChildren<AttackMode>(true) : nullptr;
  }

  void Check(const std::string& tableName, const SpawnCorrelation& table) {
    if (!checked.insert(tableName).second) return;
    for (const auto& [type, ids] : table.correlation) {
      const AttackMode* mode = ModeOf(type);
      if (!mode) continue;  // the game data check names a type without a template
      const std::string typeName = boost::describe::enum_to_string(type, "?");
      for (int id : ids) {
        // The id must be known and its room number must index the house's list: with 5 rooms, 0 to
        // 4 pass, while -1 and 5 are skipped.
        const SpawnPoint* point = registry.At(id);
        if (!point || point->targetRoomId < 0 || point->targetRoomId >= static_cast<int>(house.rooms.size()))
          continue;  // the scene check names these
        const Room* room = house.rooms[static_cast<std::size_t>(point->targetRoomId)].get();
        if (!room || mode->Targets(room->object().layer())) continue;
        faults.push_back("data/" + tableName + ": correlation." + typeName + ": spawn point " + std::to_string(id) +
                         " leads to room " + std::to_string(point->targetRoomId) + " on layer '" +
                         Layers::Name(room->object().layer()) + "', which a " + typeName + " may not attack");
      }
    }
  }
};

}  // namespace

void CheckEnemyLanes(ContentLibrary& library, World& world, const Scene& scene, std::vector<std::string>& faults) {
  const InGameLevelManager* holder = FindFirst<InGameLevelManager>(scene);
  House* house = FindFirst<House>(scene);
  SpawnPointsManager* registry = FindFirst<SpawnPointsManager>(scene);
  const StageController* stage = FindFirst<StageController>(scene);
  if (!holder || !house || !registry || !stage || !stage->dataContainer) return;
  // The checker indexes the rooms and looks up points by id, so both lists must be filled before
  // it runs. Lists that already have entries are left as they are.
  if (house->rooms.empty()) house->GetNodes();
  if (registry->spawnPoints.empty()) registry->SetUp();
  LaneChecker checker{world, library, *stage->dataContainer, *house, *registry, faults, {}};
  if (holder->defaultSpawnCorrelation)
    checker.Check(holder->defaultSpawnCorrelation.path, *holder->defaultSpawnCorrelation);
  // Sequence entries that are null, or that have no table of their own, are passed over.
  if (holder->stageSetup)
    for (const auto& entry : holder->stageSetup->sequence)
      if (const LevelSetup* level = entry.get(); level && level->spawnCorrelation)
        checker.Check(level->spawnCorrelation.path, *level->spawnCorrelation);
}

}  // namespace crankels
