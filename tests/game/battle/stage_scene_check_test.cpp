/*
 * Runs CheckStageScenes over small content folders written to disk and compares the fault texts it
 * reports, then runs it over the shipped content and expects none. The fixture's SetUp writes one
 * spawn table, stage, level and scene that contradict each other in known places. The first test
 * expects the full list of faults from that set, while the second overwrites some files to reach
 * the tap-level and generator checks. A ContentLibrary reads from the folder, so files have to be
 * written before the library that should see them is built.
 */
#include "game/battle/spawn/stage_scene_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "game/battle/house/house_components.h"
#include "game/battle/spawn/spawn_components.h"
#include "game/battle/stage/stage_components.h"

namespace crankels {
namespace {

// A play scene of three rooms (the third reachable from nowhere), two spawn points (the second with a lane too
// short to walk and a room the house lacks), and a level holder whose level wants four Crankels and sends a type
// that its spawn table does not place.
class StageSceneCheckTest : public ::testing::Test {
 protected:
  // Writes content whose files are sound one by one; the faults lie in how they refer to each
  // other. The component types are registered here too, since each ContentLibrary below is built
  // with them.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / "crankels_stage_scene_check";
    // The folder has a fixed name, so leftovers of a run that ended before TearDown are cleared
    // first.
    std::filesystem::remove_all(root_);
    RegisterHouseComponents(types_);
    RegisterStageComponents(types_);
    RegisterSpawnComponents(types_);
    // The scene has two spawn points, numbered 0 and 1, so the 4 listed for Goo points at nothing.
    // Entry 1 of targetRoomsPerSpawn says room 1, while the scene's second spawn point leads to
    // room 5.
    Write("data/spawn/house.jsonc",
          R"({ "roomQuantity": 3, "targetRoomsPerSpawn": [0, 1, 1], "correlation": { "Goo": [0, 1, 4] } })");
    Write("data/stages/one.jsonc", R"({ "sequence": ["levels/one"] })");
    // Four starting Crankels are one too many for three rooms. Goo has an entry in the spawn table
    // and Mole has none, which is reported at enemies.1, its index in the wave.
    Write("data/levels/one.jsonc", R"({ "generalInfo": { "initialCrankelAmount": 4 },
      "setupInfo": { "enemyWaves": [ { "enemies": ["Goo", "Mole"] } ] } })");
    // Rooms A and B lead to each other. C leads to A but no room leads to C, so a walk from A
    // can't reach it. The left lane is 22 units long with points 0.02 apart; the right one is 0.3
    // long with points 0.2 apart.
    Write("scenes/Stage1.jsonc", R"({ "objects": {
      "House": { "components": { "House": {} }, "children": {
        "A": { "components": { "Room": { "connectedNodes": [{ "outNode": "House/B" }] } } },
        "B": { "components": { "Room": { "connectedNodes": [{ "outNode": "House/A" }] } } },
        "C": { "components": { "Room": { "connectedNodes": [{ "outNode": "House/A" }] } } } } },
      "Lanes": { "components": { "SpawnPointsManager": {} }, "children": {
        "Left": { "components": {
          "BezierSpline": { "_points": [[-30, 0, 0], [-20, 0, 0], [-10, 0, 0], [-8, 0, 0]], "distanceBetweenPoints": 0.02 },
          "SpawnPoint": { "pathToHouse": "Lanes/Left", "targetRoomId": 0 } } },
        "Right": { "components": {
          "BezierSpline": { "_points": [[0, 0, 0], [0.1, 0, 0], [0.2, 0, 0], [0.3, 0, 0]], "distanceBetweenPoints": 0.2 },
          "SpawnPoint": { "pathToHouse": "Lanes/Right", "targetRoomId": 5 } } } } },
      "Levels": { "components": { "InGameLevelManager": { "stageSetup": "stages/one",
                                                           "defaultSpawnCorrelation": "spawn/house" } } } } })");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Parent folders are created as needed, and an existing file is replaced, which the second test
  // relies on. The stream is a temporary, so the file is flushed and closed when the statement
  // ends.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
};

TEST_F(StageSceneCheckTest, NamesEachSceneFaultWithItsFileAndField) {
  ContentLibrary library(root_, types_);
  // The library's own check must find nothing, which shows that the faults below come from
  // comparing files with each other.
  ASSERT_EQ(library.Check(), std::vector<std::string>{});
  std::vector<std::string> faults;
  CheckStageScenes(library, faults);
  // The whole vector is compared, so the order of the faults is part of the expectation: the
  // scene's first, then the spawn table's, then the level's.
  const std::vector<std::string> expected = {
      "scenes/Stage1: House/C: no route reaches this room from House/A",
      "scenes/Stage1: Lanes/Right.components.SpawnPoint.targetRoomId: the house has no room 5",
      "scenes/Stage1: Lanes/Right.components.SpawnPoint.pathToHouse: the path is too short to walk at its point "
      "spacing",
      "data/spawn/house: targetRoomsPerSpawn.1: scenes/Stage1's spawn point leads to room 5",
      "data/spawn/house: correlation: spawn point 4 is not one of scenes/Stage1's 2",
      "data/levels/one: generalInfo.initialCrankelAmount: 4 starting Crankels, but the house of scenes/Stage1 has 3 "
      "rooms",
      "data/levels/one: setupInfo.enemyWaves.0.enemies.1: Mole has no spawn point in its spawn table",
  };
  EXPECT_EQ(faults, expected);
}

TEST_F(StageSceneCheckTest, ATapLevelNeedsItsStagesTapSceneAndAGeneratedTypeASpawnPoint) {
  // Replaces the sequence from SetUp, so the stage now plays levels/two instead of levels/one.
  Write("data/stages/one.jsonc", R"({ "sequence": ["levels/two"] })");
  Write("data/levels/two.jsonc", R"({ "gameMode": "Tap", "generalInfo": { "initialCrankelAmount": 0 },
      "setupInfo": { "enemyWaves": [ { "enemies": ["Goo"] } ] } })");
  // The class can produce Goo or Mole, and spawn/house places only Goo, so a generated wave could
  // hold a type with nowhere to appear.
  Write("data/classes.jsonc", R"({ "charClassDict": { "Basic": { "relatedEnemies": ["Goo", "Mole"],
      "maxAtSameTime": 2, "proximityDistance": 4 } } })");
  Write("data/generators/g.jsonc", R"({ "characterClassData": "classes", "wavePresets": [
      { "waveSize": [2, 3], "classSets": [{ "enemyClass": "Basic", "percent": 100 }] }] })");
  Write("scenes/Stage2.jsonc", R"({ "objects": { "Levels": { "components": { "InGameLevelManager": {
      "stageSetup": "stages/one", "defaultSpawnCorrelation": "spawn/house", "levelGenerator": "generators/g" } } } } })");
  ContentLibrary library(root_, types_);
  std::vector<std::string> faults;
  CheckStageScenes(library, faults);
  // The scene from SetUp still has its own faults, so this test looks for single entries instead
  // of comparing the whole list.
  auto has = [&faults](const std::string& fault) {
    return std::find(faults.begin(), faults.end(), fault) != faults.end();
  };
  EXPECT_TRUE(
      has("data/levels/two: gameMode: a tap level, but there is no scene TapStage1 for the stage of scenes/Stage1"));
  EXPECT_TRUE(
      has("data/generators/g: characterClassData.Basic.relatedEnemies: Mole has no spawn point in spawn/house of "
          "scenes/Stage2"));
  // With its tap scene the stage's tap level is sound.
  Write("scenes/TapStage1.jsonc", R"({ "objects": {} })");
  ContentLibrary withTapScene(root_, types_);
  // The list is emptied so that the search below sees the second pass alone.
  faults.clear();
  CheckStageScenes(withTapScene, faults);
  EXPECT_FALSE(
      has("data/levels/two: gameMode: a tap level, but there is no scene TapStage1 for the stage of scenes/Stage1"));
}

// Needs the environment variable CRANKELS_CONTENT to name the content folder. It uses no fixture,
// because it reads the shipped files and writes nothing. Comparing with an empty list makes a
// failure print the faults themselves.
TEST(StageSceneCheck, ShippedScenesAreSound) {
  ComponentTypes types;
  RegisterHouseComponents(types);
  RegisterStageComponents(types);
  RegisterSpawnComponents(types);
  ContentLibrary library(std::getenv("CRANKELS_CONTENT"), types);
  std::vector<std::string> faults;
  CheckStageScenes(library, faults);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace crankels
