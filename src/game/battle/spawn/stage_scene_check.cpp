/*
 * Builds each scene of the content library in a throwaway world and adds one line for each
 * mismatch between the scene and the level data played in it. CheckStageScenes makes a
 * SceneChecker per scene; its Check looks up the level holders, the first house and the first
 * registry and hands them to the route, point and level checks. The registry must be filled before
 * the tables are checked, since they look points up by index.
 */
#include "game/battle/spawn/stage_scene_check.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/game_data_check.h"
#include "game/data/level_generator.h"

namespace crankels {
namespace {

template <typename T>
std::vector<T*> Find(const Scene& scene) {
  std::vector<T*> found;
  // The roots are searched in order, so front() of the result comes from the first root that holds
  // a T.
  for (const auto& root : scene.roots()) root->GetComponentsInChildren(found, true);
  return found;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  // Each parent's name goes in front of what is there, so a Door in Room in House reads
  // House/Room/Door.
  for (const SceneObject* at = object.parent(); at; at = at->parent()) path = at->name() + "/" + path;
  return path;
}

struct SceneChecker {
  std::string file;
  // A reference to the caller's list, which is why const methods can still add faults to it.
  std::vector<std::string>& faults;
  // For a stage scene ("Stage" + n), the tap scene that plays its tap levels, and whether the content has it.
  std::string tapScene;
  bool hasTapScene = false;

  void Fault(const std::string& where, const std::string& message) const {
    faults.push_back(file + ": " + where + ": " + message);
  }

  // Reports each unreachable room once, naming the first room that has no way to it. The nodes and
  // ids are prepared here because the table below is indexed by node number.
  void CheckRoutes(House& house) const {
    if (house.nodes.empty()) house.GetNodes();
    house.SetIds();
    const int count = house.nodeCount();
    const std::vector<int> distances = house.FindAllPaths(count, house.LinkDistances());
    for (const auto& into : house.rooms) {
      const Room* room = into.get();
      if (!room) continue;
      for (const auto& from : house.rooms) {
        const Room* start = from.get();
        if (!start || start == room) continue;
        // The table is count by count with the starting node as its row: with 10 nodes, the way
        // from node 2 to node 5 is entry 25. A distance of noLink or more means no route.
        if (distances[static_cast<std::size_t>(start->nodeNumber * count + room->nodeNumber)] >= House::noLink) {
          Fault(PathOf(room->object()), "no route reaches this room from " + PathOf(start->object()));
          break;
        }
      }
    }
  }

  void CheckPoints(const SpawnPointsManager& registry, const House& house) const {
    for (const auto& handle : registry.spawnPoints) {
      // An empty handle is skipped here; a table that names its index is reported by CheckTable.
      SpawnPoint* point = handle.get();
      if (!point) continue;
      const std::string at = PathOf(point->object()) + ".components.SpawnPoint";
      if (point->targetRoomId < 0 || point->targetRoomId >= static_cast<int>(house.rooms.size()))
        Fault(at + ".targetRoomId", "the house has no room " + std::to_string(point->targetRoomId));
      // The path is generated before it is asked whether it is walkable, and walkable() is not
      // called when generating fails.
      BezierSpline* path = point->pathToHouse.get();
      if (!path) {
        Fault(at + ".pathToHouse", "a spawn point needs a path to the house");
      } else if (!path->GeneratePath() || !path->walkable()) {
        Fault(at + ".pathToHouse", "the path is too short to walk at its point spacing");
      }
    }
  }

  // Checks every id listed under every enemy type. Without a registry no id can be found, so each
  // one is reported as missing from 0 points.
  void CheckTable(const std::string& tableName, const SpawnCorrelation& table,
                  const SpawnPointsManager* registry) const {
    const auto points = registry ? registry->spawnPoints.size() : 0;
    for (const auto& [type, ids] : table.correlation)
      for (int id : ids) {
        const SpawnPoint* point = registry ? registry->At(id) : nullptr;
        if (!point) {
          faults.push_back("data/" + tableName + ": correlation: spawn point " + std::to_string(id) +
                           " is not one of " + file + "'s " + std::to_string(points));
          continue;
        }
        // The table may hold fewer rooms than there are points; an id past its end makes no claim
        // about the lane. With 3 entries, ids 0 to 2 are compared and id 3 is passed over.
        if (static_cast<std::size_t>(id) < table.targetRoomsPerSpawn.size() &&
            table.targetRoomsPerSpawn[static_cast<std::size_t>(id)] != point->targetRoomId)
          faults.push_back("data/" + tableName + ": targetRoomsPerSpawn." + std::to_string(id) + ": " + file +
                           "'s spawn point leads to room " + std::to_string(point->targetRoomId));
      }
  }

  void CheckLevels(const InGameLevelManager& holder, const House* house, const SpawnPointsManager* registry) const {
    const std::string at = PathOf(holder.object()) + ".components.InGameLevelManager";
    // The default table's points are checked once here, so a level that falls back on it below
    // only has its wave types checked.
    if (holder.defaultSpawnCorrelation)
      CheckTable(holder.defaultSpawnCorrelation.path, *holder.defaultSpawnCorrelation, registry);
    // The generator is compared with the default table, so a generator without that table is a
    // fault in itself.
    if (holder.levelGenerator && holder.defaultSpawnCorrelation)
      for (const auto& fault : CheckGeneratorSpawnPoints(*holder.levelGenerator, *holder.defaultSpawnCorrelation))
        faults.push_back("data/" + holder.levelGenerator.path + ": " + fault + " in " +
                         holder.defaultSpawnCorrelation.path + " of " + file);
    else if (holder.levelGenerator)
      Fault(at + ".defaultSpawnCorrelation", "the generated levels need a spawn table");
    if (!holder.stageSetup) {
      Fault(at + ".stageSetup", "a level holder needs its stage's levels");
      return;
    }
    // Without a house the count is 0, and a story level that wants even one starting Crankel is
    // reported.
    const int rooms = house ? static_cast<int>(house->rooms.size()) : 0;
    for (const auto& entry : holder.stageSetup->sequence) {
      const LevelSetup* level = entry.get();
      if (!level) continue;
      const std::string levelFile = "data/" + entry.path;
      // tapScene stays empty for scenes not named as stages, which turns this test off for them.
      if (level->gameMode == GameMode::Tap && !tapScene.empty() && !hasTapScene)
        faults.push_back(levelFile + ": gameMode: a tap level, but there is no scene " + tapScene +
                         " for the stage of " + file);
      const int wanted = level->generalInfo.initialCrankelAmount;
      if (level->gameMode == GameMode::Story && wanted > rooms)
        faults.push_back(levelFile + ": generalInfo.initialCrankelAmount: " + std::to_string(wanted) +
                         " starting Crankels, but the house of " + file + " has " + std::to_string(rooms) + " rooms");
      // A level's own table takes the place of the default one. With neither, only a level that
      // has enemies to place is at fault.
      if (level->spawnCorrelation) {
        CheckTable(level->spawnCorrelation.path, *level->spawnCorrelation, registry);
      } else if (holder.defaultSpawnCorrelation) {
        CheckWaveSpawnPoints(levelFile, level->setupInfo, *holder.defaultSpawnCorrelation, faults);
      } else if (level->setupInfo.EnemyCount() > 0) {
        faults.push_back(levelFile + ": spawnCorrelation: no spawn table here nor on the level holder of " + file);
      }
    }
  }

  void Check(const Scene& scene) const {
    const auto holders = Find<InGameLevelManager>(scene);
    // A scene without a level holder is not played as a stage, so it needs no house and no points.
    if (holders.empty()) return;
    const auto houses = Find<House>(scene);
    House* house = houses.empty() ? nullptr : houses.front();
    if (!house) Fault(PathOf(holders.front()->object()), "a play scene needs a house");
    // A missing house ends the route and point checks but not the level checks, which accept a
    // null house or registry.
    if (house) CheckRoutes(*house);
    const auto registries = Find<SpawnPointsManager>(scene);
    SpawnPointsManager* registry = registries.empty() ? nullptr : registries.front();
    // The registry normally collects its points in OnCreate, which does not run in this build, so
    // an empty list is filled here.
    if (registry && registry->spawnPoints.empty()) registry->SetUp();
    if (registry && house) CheckPoints(*registry, *house);
    for (const InGameLevelManager* holder : holders) CheckLevels(*holder, house, registry);
  }
};

}  // namespace

void CheckStageScenes(ContentLibrary& library, std::vector<std::string>& faults) {
  for (const auto& name : library.SceneNames()) {
    std::string error;
    const std::string fileName = "scenes/" + name;
    // The same name with its folder serves to look the file up and to label the faults.
    const Value* file = library.File(fileName, error);
    if (!file) continue;  // the loader's own check reports it
    World scratch;
    scratch.SetService<ContentLibrary>(&library);
    // Stays open through the build and the check and is then abandoned, so the scene is examined
    // without its steps having run.
    World::Construction construction(scratch);
    Scene& scene = scratch.CreateScene(name);
    std::vector<std::string> loadFaults;  // reported by the loader's own check
    library.BuildScene(scratch, scene, *file, fileName, loadFaults);
    SceneChecker checker{fileName, faults};
    // Stage3 asks for TapStage3. TapStage3 itself does not start with Stage, so it asks for no
    // further scene.
    if (name.starts_with("Stage")) {
      checker.tapScene = "Tap" + name;
      const auto names = library.SceneNames();
      checker.hasTapScene = std::find(names.begin(), names.end(), checker.tapScene) != names.end();
    }
    checker.Check(scene);
    construction.Abandon();
  }
}

}  // namespace crankels
