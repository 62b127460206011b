/*
 * Drives the shipped power-up panel and its knobs on a small stage put together by hand. SetUp
 * registers the component types, opens the content library, builds the scene and places one
 * Crankel in the first room; the tests then set the owned stock, hand slots to the panel and use
 * the knobs it makes. Results are read from the knob, from the stage's power-up container and from
 * the player's data cart, where a spent unit shows as a negative number. DataBetweenScenes is
 * shared state, so it is reset before and after every test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/physics/physics_components.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_components.h"
#include "game/battle/crankels/crankels_components.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_components.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/motion/motion_components.h"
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

// A Crankel that takes every power-up call and does nothing with it, since these tests look at
// whether a power-up is made and paid for, not at its effect. It reports the Laser form and can
// transform at any time; its place in the house is the one thing that varies.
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

// A stage of two rooms with a Crankel selected in the first, the shipped power-up panel and the shipped tables,
// over a player record on this machine only.
class Knobs : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBetweenScenes::Reset();
    RegisterUiComponents(types_);
    RegisterPhysicsComponents(types_);
    RegisterHouseComponents(types_);
    RegisterStageComponents(types_);
    RegisterPowerUpComponents(types_);
    RegisterAnimationComponents(types_);
    RegisterAudioComponents(types_);
    RegisterMotionComponents(types_);
    RegisterCrankelComponents(types_);
    // The content root comes from the environment. getenv returns null when CRANKELS_CONTENT is
    // unset, so the variable has to be set before these tests run.
    library_ = std::make_unique<ContentLibrary>(std::getenv("CRANKELS_CONTENT"), types_);
    run_ = std::make_unique<testing::GameRun>(server_, folder_, false);
    World& world = run_->world();
    world.SetService<ContentLibrary>(library_.get());
    std::vector<std::string> faults;
    tables_ = LoadDataAsset<GameInfoDataContainer>(*library_, "game_info", faults);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without tables.
    // TearDown still runs.
    ASSERT_TRUE(tables_);
    // Compared with an empty list rather than tested with empty(), so that a failure prints the
    // faults themselves.
    EXPECT_EQ(faults, std::vector<std::string>{});
    SceneObject* panelObject = nullptr;
    {
      World::Construction construction(world);
      stage_ = &world.CreateObject("Stage").AddComponent<Stage>();
      stage_->dataContainer.asset = tables_;
      // The clone places the stage's own base Crankel.
      stage_->initialCrankelTemplate.path = "crankels/laser";
      stage_->crankelContainer = &world.CreateObject("Crankels");
      SceneObject& houseObject = world.CreateObject("House");
      house_ = &houseObject.AddComponent<House>();
      stage_->house = house_;
      for (int i = 0; i < 2; ++i) world.CreateObject("Room", &houseObject).AddComponent<Room>();
      grandma_ = &world.CreateObject("Grandma").AddComponent<Grandma>();
      stage_->powerUpContainer = &world.CreateObject("PowerUps");
      panelObject = library_->Instantiate(world, "selection/power_up_panel");
    }
    ASSERT_NE(panelObject, nullptr);
    run_->Settle();
    // Added after the scene has settled, because the stage empties its Crankel list when it is
    // created and an earlier entry would be lost.
    stage_->crankels.emplace_back(grandma_);
    stage_->selectedCrankel = 0;
    // Both sides have to agree: the Crankel reports its node, and the house records who occupies
    // that node.
    grandma_->node = house_->rooms[0]->nodeNumber;
    house_->OccupyRoom(grandma_->node, grandma_);
    panel_ = panelObject->GetComponent<PowerUpPanel>();
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override { DataBetweenScenes::Reset(); }
  // Makes the owned count exactly this number, whatever it was before. UpdatePowerUpsQuantity
  // takes a change, so the present amount is subtracted: asking for 2 with 5 in stock passes -3.
  // The save has to empty the cart again, since the tests expect one use to leave -1 there and not
  // the sum of both changes.
  void Own(PowerUpTypeID type, int count) {
    PlayerDataManager& data = run_->manager();
    data.UpdatePowerUpsQuantity(type, count - data.CheckPowerUpQuantity(type));
    data.SavePlayerData();
    run_->Settle();
  }
  // Slots holding these power-ups, in order.
  std::vector<Handle<PowerUpSlot>> Slots(const std::vector<PowerUpTypeID>& types) {
    std::vector<Handle<PowerUpSlot>> slots;
    for (PowerUpTypeID type : types) {
      auto& pick = run_->world().CreateObject("Pick").AddComponent<PowerUpPick>();
      pick.powerUpType = type;
      auto& slot = run_->world().CreateObject("Slot").AddComponent<PowerUpSlot>();
      slot.powerUpPick = &pick;
      slots.emplace_back(&slot);
    }
    return slots;
  }
  // Upper edge of the knob column relative to its anchor. The pivot is a fraction of the height
  // counted from the bottom, so 1 - pivot.y of the height lies above the anchored position: y =
  // 10, height 100 and pivot 0.5 give 60.
  float TopEdge() const {
    const RectTransform& rect = *panel_->knobContainer;
    return rect.anchoredPosition.y + rect.sizeDelta.y * (1 - rect.pivot.y);
  }

  // Members are destroyed in reverse order, so the run and its world go before the folder, the
  // server and the library they were given. Keep run_ below those.
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  testing::FakeServer server_;
  testing::TempFolder temp_;
  DataFolder folder_{temp_.path()};
  std::unique_ptr<testing::GameRun> run_;
  std::shared_ptr<const GameInfoDataContainer> tables_;
  Stage* stage_ = nullptr;
  House* house_ = nullptr;
  Grandma* grandma_ = nullptr;
  PowerUpPanel* panel_ = nullptr;
};

// Every shipped power-up, used through a knob of the shipped template on a Crankel in a room: the power-up's
// object comes and works without a fault, and the saved stock goes down by one in the cart.
TEST_F(Knobs, EveryShippedPowerUpIsMadeByItsKnobAndLowersTheStockByOne) {
  // A power-up present in the table but missing from allPowerUps would be passed over by the loop;
  // comparing the sizes first shows that.
  ASSERT_EQ(tables_->powerUpsDict.size(), allPowerUps.size());
  LogCapture log;
  for (PowerUpTypeID type : allPowerUps) {
    SCOPED_TRACE(std::string(PowerUpName(type)));
    Own(type, 2);
    panel_->ClearContainer();
    panel_->SetPowerUpKnobs(Slots({type}));
    ASSERT_EQ(panel_->powerUpKnobs.size(), 1u);
    PowerUpKnob& knob = *panel_->powerUpKnobs.front();
    EXPECT_EQ(knob.currentAmount, 2);
    EXPECT_EQ(knob.powerUpImage->sprite, tables_->GetPowerUpData(type)->icon);
    // Counted anew for each power-up, because earlier ones may still be at work in the container
    // or may have left it during the frames run after them.
    const std::size_t before = stage_->powerUpContainer->children().size();
    EXPECT_TRUE(knob.UsePowerUp());
    EXPECT_EQ(knob.currentAmount, 1);
    EXPECT_EQ(stage_->powerUpContainer->children().size(), before + 1);
    EXPECT_EQ(run_->manager().dataCart().powerUps.at(type), -1);
    // Gives the new power-up time to work, so that an error it logs is in the capture when the
    // loop ends.
    run_->Frames(30);
  }
  EXPECT_EQ(log.errors(), 0) << log.text();
}

// PutOutFire fills the first slot but has no stock, so it gets no knob and uses up no letter:
// FixRoom from the second slot takes A and ShieldRoom takes S.
TEST_F(Knobs, OnlyOwnedSlottedPowerUpsGetKnobsLetteredInTheirOrder) {
  Own(PowerUpTypeID::FixRoom, 2);
  Own(PowerUpTypeID::ShieldRoom, 1);
  panel_->SetPowerUpKnobs(Slots({PowerUpTypeID::PutOutFire, PowerUpTypeID::FixRoom, PowerUpTypeID::ShieldRoom}));
  ASSERT_EQ(panel_->powerUpKnobs.size(), 2u);
  EXPECT_EQ(panel_->powerUpKnobs[0]->powerUpType, PowerUpTypeID::FixRoom);
  EXPECT_EQ(panel_->powerUpKnobs[0]->keyPCText->text, "A");
  EXPECT_EQ(panel_->powerUpKnobs[1]->keyPCText->text, "S");
  EXPECT_FALSE(panel_->powerUpKnobs[0]->keyPCContainer->activeSelf());  // the letters stay hidden

  // The third use of a knob with two does nothing; the second dims it.
  PowerUpKnob& knob = *panel_->powerUpKnobs[0];
  EXPECT_TRUE(knob.UsePowerUp());
  EXPECT_TRUE(knob.UsePowerUp());
  EXPECT_FALSE(knob.UsePowerUp());
  EXPECT_EQ(knob.amountText->text, "0");
  EXPECT_FLOAT_EQ(knob.powerUpImage->color.a, PowerUpKnob::usedUpAlpha);
  // Two uses were charged. The refused third must not reach the cart, or this would read -3.
  EXPECT_EQ(run_->manager().dataCart().powerUps.at(PowerUpTypeID::FixRoom), -2);
}

// No stock is set here, yet both slots get a knob with one use. The cart must hold no entry at all
// afterwards, not even one for a use that was made.
TEST_F(Knobs, TutorialKnobsHaveOneUseEachAndLeaveTheStockAlone) {
  panel_->SetPowerUpKnobsTutorial(Slots({PowerUpTypeID::PutOutFire, PowerUpTypeID::CloneCrankel}));
  ASSERT_EQ(panel_->powerUpKnobs.size(), 2u);
  for (const auto& knob : panel_->powerUpKnobs) {
    EXPECT_EQ(knob->currentAmount, 1);
    EXPECT_TRUE(knob->UsePowerUp());
  }
  EXPECT_TRUE(run_->manager().dataCart().powerUps.empty());
}

// The column rises when two things hold together. Seven slots at 2160x1080, a ratio of 2, raise
// it; six slots at that ratio do not, nor do seven at 1920x1080, about 1.78. The second case also
// shows that a raised column comes down again.
TEST_F(Knobs, SevenFilledSlotsOnAWideScreenRaiseTheColumnAndAnEmptyPanelStaysClosed) {
  panel_->Open();
  EXPECT_FALSE(panel_->Opened());
  const std::vector<PowerUpTypeID> seven(allPowerUps.begin(), allPowerUps.begin() + 7);
  const struct {
    glm::vec2 screen;
    std::size_t filled;
    float top;
  } cases[] = {{{2160, 1080}, 7, panel_->topOffset},
               {{2160, 1080}, 6, panel_->topNormalvalue},
               {{1920, 1080}, 7, panel_->topNormalvalue}};
  for (const auto& c : cases) {
    // The canvas is fitted before the knobs are set, because the edge is read straight afterwards
    // with no frame in between to lay it out again.
    panel_->GetComponent<Canvas>()->Fit(c.screen, glm::vec4(0.0f));
    panel_->SetPowerUpKnobs(Slots({seven.begin(), seven.begin() + static_cast<std::ptrdiff_t>(c.filled)}));
    EXPECT_FLOAT_EQ(TopEdge(), c.top) << c.screen.x << " " << c.filled;
  }
  Own(PowerUpTypeID::FixRoom, 1);
  panel_->SetPowerUpKnobs(Slots({PowerUpTypeID::FixRoom}));
  panel_->Open();
  EXPECT_TRUE(panel_->Opened());
  EXPECT_FLOAT_EQ(panel_->panelCanvasGroup->alpha, 1);
  panel_->Close();
  EXPECT_FLOAT_EQ(panel_->panelCanvasGroup->alpha, PowerUpPanel::CLOSED_ALPHA);
}

}  // namespace
}  // namespace crankels
