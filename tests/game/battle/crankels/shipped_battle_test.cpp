#include <gtest/gtest.h>

#include <boost/describe/enum_to_string.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "crankel_fixture.h"
#include "engine/content/library.h"
#include "engine/physics/collider.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/data_asset.h"
#include "host/app/game_app.h"

namespace crankels::testing {
namespace {

ContentLibrary& ShippedContent() {
  static ComponentTypes types = [] {
    ComponentTypes all;
    RegisterAllComponents(all);
    return all;
  }();
  static ContentLibrary library(std::getenv("CRANKELS_CONTENT"), types);
  return library;
}

const char* const crankelTypes[] = {"laser",       "flame_thrower",    "electric_gun", "teeth_launcher", "golfer",
                                    "wave_impact", "diaper_slingshot", "cat_machine",  "ice_beam"};

// The shipped Crankels and enemies, made from their templates, in the small house with the stage's pools.
class ShippedBattle : public CrankelHouse {
 protected:
  void SetUp() override {
    CrankelHouse::SetUp();
    world_.SetService<ContentLibrary>(&ShippedContent());
    std::vector<std::string> faults;
    stage_->dataContainer.asset = LoadDataAsset<GameInfoDataContainer>(ShippedContent(), "game_info", faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    stage_->gameState = GameManager::GameState::OnCourse;
    World::Construction construction(world_);
    stage_->projectilesPooler = &world_.CreateObject("Shots").AddComponent<ObjectPooler>();
    stage_->specialEffectsPooler = &world_.CreateObject("Effects").AddComponent<ObjectPooler>();
    const char* layers[] = {"GroundRoom", "GroundRoom", "AerialRoom"};
    for (std::size_t i = 0; i < house_->rooms.size(); ++i) house_->rooms[i]->object().SetLayer(layers[i]);
  }
  void TearDown() override {
    world_.SetService<ContentLibrary>(nullptr);
    CrankelHouse::TearDown();
  }

  Crankel* Place(const std::string& type, int node) {
    stage_->initialCrankelTemplate.path = "crankels/" + type;
    stage_->crankels.clear();
    Crankel* crankel = stage_->AddCrankel(house_->RoomAtNode(node), 0);
    if (crankel) crankel->transformationDuration = 999;  // it stays in this form for the whole duel
    return crankel;
  }
  void Clear(int node) {
    for (const Handle<HouseCrankel>& held : stage_->crankels)
      if (HouseCrankel* crankel = held.get()) crankel->DestroyObject();
    house_->GiveBackRoom(node);
    for (auto& lane : spawner_->enemiesPerRoom) {
      for (auto& enemy : lane)
        if (HouseEnemy* gone = enemy.get()) gone->DestroyObject();
      lane.clear();
    }
    stage_->ResetRooms();  // no smoke, fire or slime left for the next pair
    world_.Frame(frame);
  }
  // A stand-in that soaks up everything, with a body the area weapons can find.
  FakeTarget& Dummy(int roomId, float distance) {
    FakeTarget& enemy = AddEnemy(roomId, distance);
    enemy.health = 1e9f;
    World::Construction construction(world_);
    auto& body = enemy.object().AddComponent<BoxCollider>();
    body.size = {1.2f, 2.4f, 0.8f};
    body.center = {0, 1.2f, 0};
    return enemy;
  }
  // Runs a number of seconds at the given frames a second.
  void RunAt(float seconds, int framesPerSecond) {
    const float step = 1.0f / static_cast<float>(framesPerSecond);
    const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(framesPerSecond)));
    for (int i = 0; i < frames; ++i) world_.Frame(step);
  }
};

// One Crankel of each type against a stand-in that cannot die, a little inside its reach, for a minute: the damage
// it deals at 30 and at 120 frames a second differs by no more than a tenth.
TEST_F(ShippedBattle, EachWeaponDealsTheSameDamageAtThirtyAndAHundredAndTwentyFramesASecond) {
  for (const char* type : crankelTypes) {
    SCOPED_TRACE(type);
    float dealt[2] = {0, 0};
    const int rates[2] = {30, 120};
    for (int i = 0; i < 2; ++i) {
      Crankel* crankel = Place(type, groundRight);
      ASSERT_NE(crankel, nullptr);
      ASSERT_NE(crankel->weapon.get(), nullptr);
      FakeTarget& enemy = Dummy(1, std::min(2.5f, crankel->weapon->range * 0.5f));
      RunAt(60, rates[i]);
      dealt[i] = enemy.damage;
      Clear(groundRight);
    }
    ASSERT_GT(dealt[0], 0);
    EXPECT_LE(std::fabs(dealt[0] - dealt[1]), 0.1f * std::max(dealt[0], dealt[1]))
        << dealt[0] << " at 30 frames a second, " << dealt[1] << " at 120";
  }
}

struct RoomKind {
  Room::RoomType type;
  const char* layer;
};
constexpr RoomKind roomKinds[] = {{Room::RoomType::Ground, "GroundRoom"},
                                  {Room::RoomType::Underground, "UndergroundRoom"},
                                  {Room::RoomType::Aerial, "AerialRoom"}};

// Every Crankel type, in a kind of room where it may fight and that an enemy type attacks, damages that enemy
// within a few seconds. (That every enemy type hurts the room it attacks is the shipped enemies' own test.)
TEST_F(ShippedBattle, EveryCrankelDamagesEveryEnemyItMeets) {
  const GameInfoDataContainer& tables = *stage_->dataContainer;
  Room& room = *house_->RoomAtNode(groundRight);
  int duels = 0;
  for (const auto& [enemyType, enemyData] : tables.enemiesDict) {
    const std::string enemyName = boost::describe::enum_to_string(enemyType, "?");
    for (const RoomKind& kind : roomKinds) {
      room.roomType = kind.type;
      room.object().SetLayer(kind.layer);
      for (const char* type : crankelTypes) {
        SCOPED_TRACE(enemyName + " against " + type + " in a " + kind.layer);
        Crankel* crankel = Place(type, groundRight);
        ASSERT_NE(crankel, nullptr);
        SceneObject* made = enemyData.objectTemplate.Instantiate(world_);
        ASSERT_NE(made, nullptr);
        auto* enemy = made->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        if (!enemy->attackMode || !enemy->attackMode->Targets(room.object().layer()) ||
            !crankel->roomType.Has(kind.type)) {
          made->Destroy();
          Clear(groundRight);
          continue;
        }
        ++duels;
        const glm::vec3 edge = room.edgeCenter->WorldPosition();
        const float distance = std::min({2.5f, crankel->weapon->range * 0.5f, enemy->attackMode->range * 0.8f});
        made->transform().position = {edge.x + distance, room.object().WorldPosition().y, 0};
        enemy->targetRoom = &room;
        enemy->health = 1e6f;
        spawner_->enemiesPerRoom[1].emplace_back(enemy);
        ASSERT_TRUE(RunUntil([&] { return enemy->health < 1e6f; }, 8)) << "the Crankel never hurt it";
        Clear(groundRight);
      }
    }
  }
  EXPECT_GT(duels, 60);
}

}  // namespace
}  // namespace crankels::testing
