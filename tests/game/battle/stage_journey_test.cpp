#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/crankels/crankels_components.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/hazards/hazard_components.h"
#include "game/battle/house/house.h"
#include "game/battle/house/node.h"
#include "game/battle/house/room.h"
#include "game/battle/motion/motion_components.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/selection_cards.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/drawn_sprite.h"
#include "game/battle/stage/game_manager.h"
#include "game/data/data_between_scenes.h"
#include "stage_fixture.h"

namespace crankels {
namespace {

// The baked atlases lie beside the build's programs, when the art has been baked.
std::filesystem::path BakedArt() {
  std::error_code code;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", code);
  return code ? std::filesystem::path{} : program.parent_path().parent_path() / "baked";
}

struct ShippedStage {
  const char* scene;
  int nodes;
  int firstLevelSize;
  int startingCrankels;
};

class StageJourney : public ::testing::TestWithParam<ShippedStage> {};

// Each shipped stage, loaded as the game loads it and played from the ready button for half a minute of game time.
TEST_P(StageJourney, LoadsTheHouseAndLanesAndRunsHalfAMinuteWithoutErrors) {
  const ShippedStage& shipped = GetParam();
  DataBetweenScenes::Reset();
  Screen::Set({1280, 720});
  const ComponentTypes types = testing::WithMore(testing::StageTypes(), [](ComponentTypes& units) {
    RegisterPhysicsComponents(units);
    RegisterMotionComponents(units);
    RegisterCrankelComponents(units);
    RegisterEnemyComponents(units);
    RegisterHazardComponents(units);
  });
  ContentLibrary library(std::getenv("CRANKELS_CONTENT"), types);
  std::vector<std::string> problems;
  const bool art =
      std::filesystem::is_directory(BakedArt()) && SpriteCatalog::LoadFolder(BakedArt().string(), problems) > 0;
  EXPECT_EQ(problems, std::vector<std::string>{});

  LogCapture log;
  {
    World world;
    world.SetService<ContentLibrary>(&library);
    world.SetSceneFactory(library.MakeSceneFactory());
    world.LoadScene(shipped.scene);
    world.Frame(1.0f / 30);
    world.Frame(1.0f / 30);

    GameManager* stage = GameManager::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->house);
    EXPECT_EQ(stage->house->rooms.size(), 6u);
    EXPECT_EQ(stage->house->nodeCount(), shipped.nodes);
    EXPECT_EQ(stage->currentLevelSize, shipped.firstLevelSize);
    const auto points = world.FindComponents<SpawnPoint>();
    ASSERT_EQ(points.size(), 6u);
    for (const SpawnPoint* point : points) {
      EXPECT_EQ(point->targetRoomId, point->id);
      EXPECT_NEAR(std::abs(point->position.x), 30, 1e-3);
    }
    // Every node of the house reaches every room, and every lane's room from every other room.
    const House& house = *stage->house;
    for (int from = 0; from < house.nodeCount(); ++from)
      for (const auto& room : house.rooms) {
        const std::vector<int> path = house.FindShortestPath(from, room->nodeNumber);
        EXPECT_EQ(path.back(), room->nodeNumber) << shipped.scene << " from node " << from;
        for (std::size_t hop = 1; hop < path.size(); ++hop) {
          const auto& links = house.nodes[static_cast<std::size_t>(path[hop - 1])]->connectedNodes;
          EXPECT_TRUE(std::any_of(
              links.begin(), links.end(),
              [&](const Node::ConnectedNode& link) { return link.outNode && link.outNode->nodeNumber == path[hop]; }))
              << shipped.scene << ": no link from node " << path[hop - 1] << " to " << path[hop];
        }
      }
    for (const SpawnPoint* point : points)
      EXPECT_NE(house.RoomAtNode(house.rooms[static_cast<std::size_t>(point->targetRoomId)]->nodeNumber), nullptr);
    if (art) {
      for (const DrawnSprite* picture : world.FindComponents<DrawnSprite>()) {
        EXPECT_TRUE(picture->GetComponent<SpriteRenderer>()->sprite) << picture->sprite;
      }
    }

    // The camera shows at least 44 units across at the house.
    const Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    const float height = camera->FrustumHeightAtDistance(-camera->position().z);
    EXPECT_GE(height * camera->aspect(), 44);

    // A mutation's pick shows the damage type of the weapon its unit carries.
    ASSERT_NE(CharSelectManager::Instance, nullptr);
    int typed = 0;
    for (const auto& [type, pick] : CharSelectManager::Instance->crankelPicks) {
      if (!pick || (type != CrankelTypeID::FlameThrower && type != CrankelTypeID::ElectricGun)) continue;
      EXPECT_EQ(pick->weaponType, type == CrankelTypeID::FlameThrower ? WeaponType::Fire : WeaponType::Electric);
      ++typed;
    }
    EXPECT_GT(typed, 0) << shipped.scene << " offers neither the flame thrower nor the electric gun";

    stage->StartGame();
    for (int i = 0; i < 30 * 30; ++i) world.Frame(1.0f / 30);
    EXPECT_TRUE(stage->IsGameRunning());
    // The level's base Crankels stand in different rooms, each the holder of its room, and take touches.
    ASSERT_EQ(stage->GetCrankels().size(), static_cast<std::size_t>(shipped.startingCrankels));
    std::vector<int> held;
    for (int number = 0; number < shipped.startingCrankels; ++number) {
      const Crankel* crankel = stage->CrankelAt(number);
      ASSERT_NE(crankel, nullptr);
      EXPECT_EQ(crankel->crankelType, CrankelTypeID::Laser);
      EXPECT_EQ(crankel->info.crankelNum, number);
      EXPECT_EQ(stage->house->GetCrankelInRoom(crankel->info.currentNode), crankel);
      EXPECT_EQ(crankel->object().layer(), 0);
      held.push_back(crankel->info.currentNode);
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(std::unique(held.begin(), held.end()), held.end());
    EXPECT_GT(stage->currentCurrency, 10);  // the passive DNA came in
    // The first wave's Goo walked up and hit the house.
    EXPECT_LT(stage->currentHealth, 1000);
    EXPECT_FALSE(world.FindComponents<Enemy>().empty());
  }
  // The only complaint allowed is the spawner's about enemies whose templates the game tables do not name yet.
  const std::string missing = "has no template in the game tables";
  int expected = 0;
  for (std::size_t at = log.text().find(missing); at != std::string::npos; at = log.text().find(missing, at + 1))
    ++expected;
  EXPECT_EQ(log.errors(), expected) << log.text();
  SpriteCatalog::Clear();
  DataBetweenScenes::Reset();
}

// Stage1 climbs one ladder; Stage2 joins the roof and the hall by a pair of portals; Stage3 has a teleporter pad on
// each floor. Each has six rooms and three connectors.
INSTANTIATE_TEST_SUITE_P(Shipped, StageJourney,
                         ::testing::Values(ShippedStage{"Stage1", 9, 10, 3}, ShippedStage{"Stage2", 9, 21, 4},
                                           ShippedStage{"Stage3", 9, 20, 4}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace crankels
