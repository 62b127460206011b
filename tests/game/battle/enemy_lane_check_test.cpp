/*
 * Tests the content check that finds enemies sent down a lane to a room they may not attack. SetUp
 * writes a minimal set of data, template and scene files to a temporary folder; the test then
 * opens them as a library, has the scene built and compares the reported faults. The files refer
 * to each other by path, so renaming one means changing those that name it.
 */
#include "game/battle/enemies/enemy_lane_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/physics_components.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/house/house_components.h"
#include "game/battle/spawn/spawn_components.h"
#include "game/battle/stage/stage_components.h"
#include "support/temp_folder.h"

namespace crankels {
namespace {

// A house with a ground room and a roof room, a lane to each, and a spawn table that sends the Goo, which attacks
// only ground rooms, down both: the lane to the roof is the fault. The Mole goes only to the ground and is sound.
class EnemyLaneCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types must be registered before the test builds its library with them.
    RegisterPhysicsComponents(types_);
    RegisterHouseComponents(types_);
    RegisterEnemyComponents(types_);
    RegisterStageComponents(types_);
    RegisterSpawnComponents(types_);
    // Both enemies share one template and so one target layer; what sets them apart is the
    // correlation in the spawn table.
    Write("data/game_info.jsonc", R"({ "enemiesDict": {
      "Goo": { "objectTemplate": "enemies/goo" }, "Mole": { "objectTemplate": "enemies/goo" } } })");
    Write("templates/enemies/goo.jsonc", R"({ "children": { "Attack": { "components": {
      "Direct": { "targetLayer": ["GroundRoom"] } } } } })");
    // Entry n of targetRoomsPerSpawn is the room of spawn point n. The Goo lists 0 and 1 and
    // reaches both rooms, while the Mole lists 0 and reaches the Kitchen.
    Write("data/spawn/house.jsonc",
          R"({ "roomQuantity": 2, "targetRoomsPerSpawn": [0, 1], "correlation": { "Goo": [0, 1], "Mole": [0] } })");
    Write("data/stages/one.jsonc", R"({ "sequence": ["levels/one"] })");
    Write("data/levels/one.jsonc", R"({ "setupInfo": { "enemyWaves": [ { "enemies": ["Goo"] } ] } })");
    // The SpawnPoints name the same rooms as the spawn table, 0 and 1. Room 1 is the Roof, on
    // AerialRoom.
    Write("scenes/Stage1.jsonc", R"({ "objects": {
      "Game": { "components": { "GameManager": { "dataContainer": "game_info" } } },
      "House": { "components": { "House": {} }, "children": {
        "Kitchen": { "layer": "GroundRoom", "components": { "Room": { "connectedNodes": [{ "outNode": "House/Roof" }] } } },
        "Roof": { "layer": "AerialRoom", "components": { "Room": { "connectedNodes": [{ "outNode": "House/Kitchen" }] } } } } },
      "Lanes": { "components": { "SpawnPointsManager": {} }, "children": {
        "Street": { "components": { "SpawnPoint": { "targetRoomId": 0 } } },
        "Sky": { "components": { "SpawnPoint": { "targetRoomId": 1 } } } } },
      "Levels": { "components": { "InGameLevelManager": { "stageSetup": "stages/one",
                                                           "defaultSpawnCorrelation": "spawn/house" } } } } })");
  }
  void Write(const std::string& path, const std::string& text) {
    // A file stream does not create missing folders, so they are made first. The stream below is a
    // temporary that closes at the end of its statement, so the text is written out before the
    // library reads it.
    std::filesystem::create_directories((root_.path() / path).parent_path());
    std::ofstream(root_.path() / path) << text;
  }

  testing::TempFolder root_;
  ComponentTypes types_;
};

TEST_F(EnemyLaneCheckTest, NamesTheLaneToARoomTheEnemyCannotAttack) {
  ContentLibrary library(root_.path(), types_);
  std::vector<std::string> faults;
  library.ForEachBuiltScene(
      [&](const std::string&, World& world, Scene& scene) { CheckEnemyLanes(library, world, scene, faults); });
  // Of the three pairs one fails: Goo to room 0 and Mole to room 0 match GroundRoom, Goo to room 1
  // does not. The two literals join into one string, so this is a single fault, and its wording
  // must match exactly.
  const std::vector<std::string> expected = {
      "data/spawn/house: correlation.Goo: spawn point 1 leads to room 1 on layer 'AerialRoom', which a Goo may not "
      "attack"};
  EXPECT_EQ(faults, expected);
}

}  // namespace
}  // namespace crankels
