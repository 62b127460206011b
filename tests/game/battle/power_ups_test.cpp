/*
 * Tests the rules of room and Crankel power-ups, of the knob that starts them and of the desktop
 * key component, in a world built by hand with a small table of its own. The stage records
 * mutations and clone requests instead of carrying them out, so the tests read its lists. Use
 * places a power-up in the stage's container with Crankel and room already set, and the work
 * happens in the frames that follow. Tests that need a running stage call Begin first.
 */
#include "game/battle/powerups/power_ups.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/input_pc_manager.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"

namespace crankels {
namespace {

constexpr float frame = 0.0625f;

class Stage : public GameManager {
  CRANKELS_COMPONENT(Stage)
 public:
  struct Mutation {
    CrankelTypeID type;
    int cost, card;
  };
  std::vector<Mutation> mutations;
  std::vector<CrankelRoster::Card> cards;
  std::vector<int> addedIn;

  using GameManager::AddCrankel;
  using GameManager::TransformCrankel;
  // Records the request and changes nothing, so the Crankel keeps its type and several mutations
  // can be asked for in one frame. An override hides the base's other overloads of the same name;
  // the using lines above keep them callable.
  void TransformCrankel(HouseCrankel&, CrankelTypeID type, int cost, int card) override {
    mutations.push_back({type, cost, card});
  }
  // Returns null and leaves the room empty, so a test that wants the room taken has to occupy it
  // itself.
  HouseCrankel* AddCrankel(Room& room, int) override {
    addedIn.push_back(room.roomId);
    return nullptr;
  }
  std::vector<CrankelRoster::Card> MutationCards() const override { return cards; }

 protected:
  bool PlayerDataReady() const override { return false; }
};

class Grandpa : public HouseCrankel, public PowerUpCrankel {
  CRANKELS_COMPONENT(Grandpa)
 public:
  int node = -1;
  CrankelTypeID type = CrankelTypeID::Laser;
  bool canTransform = true;
  float faster = 0;
  void ReduceAttackSpeed(float, float) override {}
  void SwitchTarget(HouseEnemy*) override {}
  void Blinded() override {}
  void Sighted() override {}
  int CurrentNode() const override { return node; }
  CrankelTypeID CurrentType() const override { return type; }
  bool CanTransform() const override { return canTransform; }
  void IncreaseAttackSpeed(float percent, float) override { faster += percent; }
  void ResetSelectedMaterial() override {}
  void IncreaseTransformationDuration(float) override {}
  void StartAsJustTransformed() override {}
};

// A running stage with a house of three rooms (the Crankel in room 0) and a table of two power-ups.
class PowerUps : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBetweenScenes::Reset();
    auto tables = std::make_shared<GameInfoDataContainer>();
    // The price that the revert test expects back; the base form costs nothing.
    tables->crankelsDict[CrankelTypeID::FlameThrower].cost = 8;
    tables->crankelsDict[CrankelTypeID::Laser].cost = 0;
    tables->powerUpsDict[PowerUpTypeID::ShieldRoom].maxAmount = 5;
    tables->powerUpsDict[PowerUpTypeID::FixRoom].maxAmount = 200;
    // Lives until SetUp returns, so the whole scene is wired up before construction ends.
    World::Construction construction(world_);
    SceneObject& stageObject = world_.CreateObject("Stage");
    stage_ = &stageObject.AddComponent<Stage>();
    stage_->dataContainer.asset = tables;
    SceneObject& houseObject = world_.CreateObject("House");
    house_ = &houseObject.AddComponent<House>();
    stage_->house = house_;
    for (int i = 0; i < 3; ++i) world_.CreateObject("Room", &houseObject).AddComponent<Room>();
    grandpa_ = &world_.CreateObject("Grandpa").AddComponent<Grandpa>();
    stage_->powerUpContainer = &world_.CreateObject("PowerUps");
    SceneObject& panel = world_.CreateObject("Panel");
    panel_ = &panel.AddComponent<PowerUpPanel>();
    knob_ = &world_.CreateObject("Knob", &panel).AddComponent<PowerUpKnob>();
  }
  void TearDown() override { DataBetweenScenes::Reset(); }
  // Order matters. The first frame creates the components, and filling the Crankel list before it
  // would be undone. The rooms are also looked up after that frame, so RoomAt and Use belong after
  // this call.
  void Begin() {
    world_.Frame(frame);
    stage_->crankels.emplace_back(grandpa_);  // the controller empties its list when created
    house_->OccupyRoom(house_->rooms[0]->nodeNumber, grandpa_);
    grandpa_->node = house_->rooms[0]->nodeNumber;
    stage_->gameState = GameManager::GameState::OnCourse;
  }
  Room& RoomAt(int id) { return *house_->rooms[static_cast<std::size_t>(id)]; }
  template <typename T>
  T& Use(int roomId = 0) {
    // The power-up does not start until a later frame, so fields set on the returned reference
    // before then, such as a duration, are in place when it begins.
    T& made = world_.CreateObject("PowerUp", stage_->powerUpContainer.get()).AddComponent<T>();
    made.SetRoomVariables(grandpa_, &RoomAt(roomId));
    return made;
  }
  void Run(float seconds) {
    // Runs whole frames and rounds up: 2.2 seconds becomes 36 frames, or 2.25 seconds. The small
    // margin stops rounding from adding a frame.
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }

  World world_;
  Stage* stage_ = nullptr;
  House* house_ = nullptr;
  Grandpa* grandpa_ = nullptr;
  PowerUpPanel* panel_ = nullptr;
  PowerUpKnob* knob_ = nullptr;
};

// Two separate refusals: no Crankel is selected, or the selected one stands at no room's node.
// Neither may lower the count or mark a power-up as used.
TEST_F(PowerUps, AKnobWithoutASelectedCrankelInARoomSpendsNothing) {
  Begin();
  knob_->SetContent(PowerUpTypeID::ShieldRoom, 3, "A", false);
  stage_->selectedCrankel = -1;
  EXPECT_FALSE(knob_->UsePowerUp());
  stage_->selectedCrankel = 0;
  grandpa_->node = -1;  // walking between rooms
  EXPECT_FALSE(knob_->UsePowerUp());
  EXPECT_EQ(knob_->currentAmount, 3);
  EXPECT_FALSE(stage_->wasAPowerUpUsed);
}

// The table's maximum limits the amount itself: 150 shields become 5. The label has its own limit:
// 150 repairs stay 150 and merely read +99, while 99 is still written out.
TEST_F(PowerUps, AKnobCarriesAtMostItsMaximumAndShowsLargeCountsAsPlus99) {
  const struct {
    PowerUpTypeID type;
    int owned, shown;
    const char* label;
  } cases[] = {{PowerUpTypeID::ShieldRoom, 150, 5, "5"},
               {PowerUpTypeID::FixRoom, 150, 150, "+99"},
               {PowerUpTypeID::FixRoom, 99, 99, "99"}};
  for (const auto& c : cases) {
    Label& label = world_.CreateObject("Amount").AddComponent<Label>();
    knob_->amountText = &label;
    knob_->SetContent(c.type, c.owned, "A", false);
    EXPECT_EQ(knob_->currentAmount, c.shown);
    EXPECT_EQ(label.text, c.label);
  }
}

TEST_F(PowerUps, ASecondRoomPowerUpRefreshesTheOneAtWork) {
  Begin();
  PutOutFire& first = Use<PutOutFire>();
  first.duration = 3;
  Run(2.2f);  // two ticks done
  // One unit goes with each full second: 3 less two ticks leaves 1 after 2.25 seconds.
  EXPECT_FLOAT_EQ(first.duration, 1);
  PutOutFire& second = Use<PutOutFire>();
  second.duration = 3;
  // The newcomer hands its duration to the first and goes. These two frames end at 2.375 seconds,
  // before a third tick could fall and blur the result.
  world_.Frame(frame);
  world_.Frame(frame);
  EXPECT_FLOAT_EQ(first.duration, 3);
  EXPECT_EQ(RoomAt(0).PutOutFirePU.get(), &first.object());
  EXPECT_EQ(stage_->powerUpContainer->children().size(), 1u);
  Run(3.5f);
  EXPECT_FALSE(RoomAt(0).PutOutFirePU);  // done and gone
}

TEST_F(PowerUps, AShieldOnAShieldedRoomIsLostAndTheFirstKeepsItsEnd) {
  Begin();
  ShieldRoom& first = Use<ShieldRoom>();
  first.duration = 2;
  world_.Frame(frame);
  EXPECT_TRUE(RoomAt(0).shielded());
  Run(1);
  // Made about 1.06 seconds into the first shield. The check comes at about 2.4 seconds, past the
  // first one's end at 2, so a shield lengthened by this one would still be up.
  Use<ShieldRoom>().duration = 5;
  Run(1.3f);
  EXPECT_FALSE(RoomAt(0).shielded());
}

TEST_F(PowerUps, RevertRefundsTheTableCostClampedAndTransformToLinksTheFirstOfferingCard) {
  Begin();
  stage_->selectedCrankel = 0;
  // 25 plus the flame thrower's price of 8 would be 33, so the refund has to stop at the cap.
  stage_->currentCurrency = 25;
  grandpa_->type = CrankelTypeID::FlameThrower;
  Use<RevertCrankel>();
  // Two cards offer the Golfer and the first one, card 1, must be linked. No card offers the
  // IceBeam; it still mutates, with -1 as its card.
  stage_->cards = {{CrankelTypeID::ElectricGun, 0}, {CrankelTypeID::Golfer, 1}, {CrankelTypeID::Golfer, 2}};
  Use<TransformToCrankel>().crankelType = CrankelTypeID::Golfer;
  Use<TransformToCrankel>().crankelType = CrankelTypeID::IceBeam;
  // All three power-ups act in this one frame in the order they were made, and the indices below
  // rely on that.
  world_.Frame(frame);
  ASSERT_EQ(stage_->mutations.size(), 3u);
  EXPECT_EQ(stage_->mutations[0].type, CrankelTypeID::Laser);
  EXPECT_EQ(stage_->currentCurrency, GameManager::CURRENCY_CAPPING);
  EXPECT_EQ(stage_->mutations[1].card, 1);
  EXPECT_EQ(stage_->mutations[1].cost, 0);
  EXPECT_EQ(stage_->mutations[2].card, -1);

  // Not while it cannot mutate, nor once another Crankel is selected.
  grandpa_->canTransform = false;
  Use<RevertCrankel>();
  world_.Frame(frame);
  // Restored so that the next refusal can come from the lost selection alone.
  grandpa_->canTransform = true;
  stage_->selectedCrankel = -1;
  Use<TransformToCrankel>();
  world_.Frame(frame);
  EXPECT_EQ(stage_->mutations.size(), 3u);
}

TEST_F(PowerUps, CloneTakesAFreeRoomAndIsSpentWhenThereIsNone) {
  Begin();
  // With rooms 0 and 2 taken, room 1 is the one choice left for the clone.
  house_->OccupyRoom(RoomAt(2).nodeNumber, grandpa_);
  Use<CloneCrankel>();
  world_.Frame(frame);
  EXPECT_EQ(stage_->addedIn, std::vector<int>{1});
  // Done by hand because the recording AddCrankel places nobody; without it room 1 would still be
  // free for the second clone.
  house_->OccupyRoom(RoomAt(1).nodeNumber, grandpa_);
  Use<CloneCrankel>();
  world_.Frame(frame);
  EXPECT_EQ(stage_->addedIn.size(), 1u);
  // An object marked for destruction may still be listed in the container, so both states count as
  // spent.
  EXPECT_TRUE(stage_->powerUpContainer->children().empty() ||
              stage_->powerUpContainer->children().front()->markedForDestroy());
}

TEST_F(PowerUps, FasterShotsReachTheSelectedCrankel) {
  Begin();
  Use<IncreaseCrankelAttackSpeed>().speedPercentage = 50;
  world_.Frame(frame);
  // The percentage set on the power-up must arrive unchanged. The sum also shows that it was
  // applied once.
  EXPECT_FLOAT_EQ(grandpa_->faster, 50);
}

// The desktop keys are switched off in play: the component turns its own step off on its first frame, and a
// second one in the scene removes itself.
TEST(Keys, TheShortcutsSwitchThemselvesOffAndASecondCopyGoes) {
  World world;
  InputPCManager* first = nullptr;
  // A handle, because this copy destroys itself in the first frame; the handle then reads false,
  // where a plain pointer would dangle.
  Handle<InputPCManager> second;
  {
    World::Construction construction(world);
    first = &world.CreateObject("Keys").AddComponent<InputPCManager>();
    second = &world.CreateObject("MoreKeys").AddComponent<InputPCManager>();
  }
  world.Frame(frame);
  EXPECT_EQ(InputPCManager::Instance, first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(first->enabled());
  // Destroying the live copy must also clear the static Instance, or a later scene would find a
  // pointer to a dead component.
  first->DestroyObject();
  world.Frame(frame);
  EXPECT_EQ(InputPCManager::Instance, nullptr);
}

}  // namespace
}  // namespace crankels
