#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/physics/physics_components.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_components.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_components.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/powerups/powerup_components.h"
#include "game/battle/selection/selection_cards.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/stage_components.h"
#include "game/data/data_asset.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_fixture.h"

namespace crankels {
namespace {

class Stage : public GameManager {
  CRANKELS_COMPONENT(Stage)
 protected:
  bool PlayerDataReady() const override { return false; }
};

class Grandma : public HouseCrankel, public PowerUpCrankel {
  CRANKELS_COMPONENT(Grandma)
 public:
  int node = -1;
  void ReduceAttackSpeed(float, float) override {}
  void SwitchTarget(HouseEnemy*) override {}
  void Blinded() override {}
  void Sighted() override {}
  int CurrentNode() const override { return node; }
  CrankelTypeID CurrentType() const override { return CrankelTypeID::Laser; }
  bool CanTransform() const override { return true; }
  void IncreaseAttackSpeed(float, float) override {}
  void ResetSelectedMaterial() override {}
  void IncreaseTransformationDuration(float) override {}
  void StartAsJustTransformed() override {}
};

// Every shipped power-up, used through a knob of the shipped template on a Crankel in a room: the power-up's
// object comes and works without a fault, and the saved stock goes down by one in the cart.
TEST(PowerUpKnobs, EveryShippedPowerUpIsMadeByItsKnobAndLowersTheStockByOne) {
  DataBetweenScenes::Reset();
  ComponentTypes types;
  RegisterUiComponents(types);
  RegisterPhysicsComponents(types);
  RegisterHouseComponents(types);
  RegisterStageComponents(types);
  RegisterPowerUpComponents(types);
  ContentLibrary library(std::getenv("CRANKELS_CONTENT"), types);
  testing::FakeServer server;
  testing::TempFolder temp;
  DataFolder folder(temp.path());
  testing::GameRun run(server, folder, false);
  World& world = run.world();
  world.SetService<ContentLibrary>(&library);
  std::vector<std::string> faults;
  const auto tables = LoadDataAsset<GameInfoDataContainer>(library, "game_info", faults);
  ASSERT_TRUE(tables);
  EXPECT_EQ(faults, std::vector<std::string>{});
  ASSERT_EQ(tables->powerUpsDict.size(), allPowerUps.size());

  Stage* stage = nullptr;
  House* house = nullptr;
  Grandma* grandma = nullptr;
  SceneObject* panelObject = nullptr;
  {
    World::Construction construction(world);
    stage = &world.CreateObject("Stage").AddComponent<Stage>();
    stage->dataContainer.asset = tables;
    SceneObject& houseObject = world.CreateObject("House");
    house = &houseObject.AddComponent<House>();
    stage->house = house;
    for (int i = 0; i < 2; ++i) world.CreateObject("Room", &houseObject).AddComponent<Room>();
    grandma = &world.CreateObject("Grandma").AddComponent<Grandma>();
    stage->powerUpContainer = &world.CreateObject("PowerUps");
    panelObject = library.Instantiate(world, "selection/power_up_panel");
  }
  ASSERT_NE(panelObject, nullptr);
  run.Settle();
  stage->crankels.emplace_back(grandma);
  stage->selectedCrankel = 0;
  grandma->node = house->rooms[0]->nodeNumber;
  house->OccupyRoom(grandma->node, grandma);
  PowerUpPanel* panel = panelObject->GetComponent<PowerUpPanel>();
  ASSERT_NE(panel, nullptr);

  LogCapture log;
  for (PowerUpTypeID type : allPowerUps) {
    SCOPED_TRACE(std::string(PowerUpName(type)));
    std::vector<Handle<PowerUpSlot>> slots;
    auto& pick = world.CreateObject("Pick").AddComponent<PowerUpPick>();
    pick.powerUpType = type;
    auto& slot = world.CreateObject("Slot").AddComponent<PowerUpSlot>();
    slot.powerUpPick = &pick;
    slots.emplace_back(&slot);
    run.manager().UpdatePowerUpsQuantity(type, 2);
    run.manager().SavePlayerData();
    run.Settle();
    panel->ClearContainer();
    panel->SetPowerUpKnobs(slots);
    ASSERT_EQ(panel->powerUpKnobs.size(), 1u);
    PowerUpKnob& knob = *panel->powerUpKnobs.front();
    EXPECT_EQ(knob.currentAmount, 2);
    EXPECT_EQ(knob.powerUpImage->sprite, tables->GetPowerUpData(type)->icon);
    const std::size_t before = stage->powerUpContainer->children().size();
    EXPECT_TRUE(knob.UsePowerUp());
    EXPECT_EQ(knob.currentAmount, 1);
    EXPECT_EQ(stage->powerUpContainer->children().size(), before + 1);
    EXPECT_EQ(run.manager().dataCart().powerUps.at(type), -1);
    run.Frames(30);
  }
  EXPECT_EQ(log.errors(), 0) << log.text();
  DataBetweenScenes::Reset();
}

}  // namespace
}  // namespace crankels
