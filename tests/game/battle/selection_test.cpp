/*
 * Checks the two choices made before a battle: which crankels fill the slots, and which power-ups.
 * Both fixtures build a panel with one container of slots and one of picks, hand both to the
 * manager and drive it through the calls its buttons would make. The tests then compare the two
 * sides of the state, what each slot holds and what each pick says of itself, since a change to
 * one must show in the other. The power-up tests also go through a player record, which supplies
 * the stock, the bought slots and the last selection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/info_panels.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/selection/selection_cards.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_fixture.h"

namespace crankels {
namespace {

using testing::FakeServer;
using testing::GameRun;
using testing::TempFolder;

// The level-information panel with six slots and four picks (costs 5, 6, 4 and 7), on a level of the given
// fixed roster (none when empty).
class CrankelSelection : public ::testing::Test {
 protected:
  // A roster that isn't empty also turns free choice off, so one argument selects between the two
  // modes. Tests call Initialize themselves afterwards, once the containers are in place.
  void Build(std::vector<CrankelTypeID> fixed = {}) {
    // What passes between scenes is static and outlives a test, so it is reset here and again in
    // TearDown.
    DataBetweenScenes::Reset();
    auto level = std::make_shared<LevelSetup>();
    level->gameMode = GameMode::Story;
    level->setupInfo.disableCrankelSelection = !fixed.empty();
    level->setupInfo.crankels = fixed;
    level->setupInfo.enemyWaves = {{0, 1, 1, {EnemyTypeID::Goo}}};
    auto sequence = std::make_shared<LevelSequence>();
    sequence->sequence.push_back({"level", level});
    World::Construction construction(world_);
    world_.CreateObject("Levels").AddComponent<InGameLevelManager>().stageSetup.asset = sequence;
    SceneObject& panel = world_.CreateObject("Panel");
    manager_ = &panel.AddComponent<CharSelectManager>();
    SceneObject& slots = world_.CreateObject("Slots", &panel);
    for (int i = 0; i < CharSelectManager::MAX_SLOTS; ++i)
      world_.CreateObject("Slot", &slots).AddComponent<CrankelSlot>();
    SceneObject& picks = world_.CreateObject("Picks", &panel);
    const std::pair<CrankelTypeID, int> offered[] = {{CrankelTypeID::FlameThrower, 5},
                                                     {CrankelTypeID::ElectricGun, 6},
                                                     {CrankelTypeID::TeethLauncher, 4},
                                                     {CrankelTypeID::Golfer, 7}};
    // The order of the offers fixes the indices the tests use: picks_[0] is FlameThrower and
    // picks_[3] is Golfer.
    for (const auto& [type, cost] : offered) {
      auto& pick = world_.CreateObject("Pick", &picks).AddComponent<CrankelPick>();
      pick.crankelType = type;
      pick.cost = cost;
      picks_.push_back(&pick);
    }
    manager_->charSelect = &panel;
    manager_->crankelSlotsContainer = &slots;
    manager_->crankelPicksContainer = &picks;
  }
  void TearDown() override { DataBetweenScenes::Reset(); }
  // Each pick is taken exactly while some slot holds it.
  void ExpectConsistent() const {
    for (CrankelPick* pick : picks_) {
      // Counting the holders instead of stopping at the first also catches one pick sitting in two
      // slots.
      int holders = 0;
      for (const auto& slot : manager_->slots)
        if (slot->crankelPick.get() == pick) ++holders;
      EXPECT_EQ(holders, pick->selected ? 1 : 0) << static_cast<int>(pick->crankelType);
      EXPECT_EQ(pick->greyed(), pick->selected);
    }
  }

  World world_;
  CharSelectManager* manager_ = nullptr;
  std::vector<CrankelPick*> picks_;
};

TEST_F(CrankelSelection, ChoosingAndFreeingKeepsPicksAndSlotsInStepAndAFreedSlotIsFilledFirst) {
  Build();
  manager_->Initialize();
  ASSERT_EQ(manager_->slots.size(), 6u);
  manager_->CloseCharSelect();  // refused: nothing chosen yet
  EXPECT_TRUE(manager_->charSelect->activeSelf());

  for (int i = 0; i < 3; ++i) manager_->SelectCrankel(picks_[static_cast<std::size_t>(i)]);
  // Frees the middle slot, which held ElectricGun. Golfer must then land in slot 1 and not in slot
  // 3, which gives FlameThrower, Golfer, TeethLauncher; the costs 5, 7, 4 show that the slots
  // aren't sorted by cost here.
  manager_->DeselectCrankel(1);
  manager_->SelectCrankel(picks_[3]);
  EXPECT_EQ(manager_->SelectedTypes(), (std::vector<CrankelTypeID>{CrankelTypeID::FlameThrower, CrankelTypeID::Golfer,
                                                                   CrankelTypeID::TeethLauncher}));
  EXPECT_EQ(manager_->slots[1]->crankelPick.get(), picks_[3]);
  ExpectConsistent();

  manager_->CloseCharSelect();
  EXPECT_FALSE(manager_->charSelect->activeSelf());

  // The next level starts the choice again; a retry keeps it.
  manager_->RestartCharSelect(true);
  EXPECT_EQ(manager_->SelectedTypes().size(), 3u);
  manager_->RestartCharSelect(false);
  EXPECT_TRUE(manager_->SelectedTypes().empty());
  ExpectConsistent();
}

TEST_F(CrankelSelection, AFixedRosterFillsTheFirstSlotsHidesTheRestAndLocksThePicks) {
  Build({CrankelTypeID::ElectricGun, CrankelTypeID::FlameThrower});
  manager_->Initialize();
  // The roster's own order counts, not that of the picks: ElectricGun is the second pick but takes
  // the first slot.
  EXPECT_EQ(manager_->SelectedTypes(),
            (std::vector<CrankelTypeID>{CrankelTypeID::ElectricGun, CrankelTypeID::FlameThrower}));
  for (std::size_t i = 0; i < manager_->slots.size(); ++i)
    EXPECT_EQ(manager_->slots[i]->object().activeSelf(), i < 2) << i;
  ExpectConsistent();

  manager_->SelectCrankel(picks_[2]);  // refused on a fixed roster
  manager_->DeselectCrankel(0);        // opens the type's gallery entry instead of freeing it
  EXPECT_EQ(manager_->SelectedTypes().size(), 2u);
  ExpectConsistent();
}

TEST(CrankelSlotOrder, EmptySlotsComeFirstThenCheaperPicks) {
  World world;
  World::Construction construction(world);
  auto makePick = [&](int cost) {
    auto& pick = world.CreateObject("Pick").AddComponent<CrankelPick>();
    pick.cost = cost;
    return &pick;
  };
  auto makeSlot = [&](CrankelPick* pick) {
    auto& slot = world.CreateObject("Slot").AddComponent<CrankelSlot>();
    slot.crankelPick = pick;
    return &slot;
  };
  CrankelSlot* four = makeSlot(makePick(4));
  CrankelSlot* empty = makeSlot(nullptr);
  CrankelSlot* two = makeSlot(makePick(2));
  std::vector<CrankelSlot*> slots{four, empty, two};
  // The sort uses the comparer as a less-than test, while Compare below gives a three-way result.
  // The input costs 4, empty, 2 must come out as empty, 2, 4.
  std::stable_sort(slots.begin(), slots.end(), CrankelSlot::CrankelSlotComparer{});
  EXPECT_EQ(slots, (std::vector<CrankelSlot*>{empty, two, four}));
  const CrankelSlot::CrankelSlotComparer compare;
  EXPECT_EQ(compare.Compare(empty, empty), 0);
  // Two different slots of cost 2 compare equal, so the cost decides and not which slot or pick it
  // is.
  EXPECT_EQ(compare.Compare(two, makeSlot(makePick(2))), 0);
}

// The power-up screen over a player record with the given stock, bought slots and last selection.
class PowerUpSelection : public ::testing::Test {
 protected:
  void SetUp() override { run_ = std::make_unique<GameRun>(server_, folder_, false); }
  // The counts are totals, not additions, and types left out keep their stock; boughtSlots, by
  // contrast, adds to what was bought before.
  void Own(const std::vector<std::pair<PowerUpTypeID, int>>& stock, int boughtSlots = 0) {
    PlayerDataManager& data = run_->manager();
    // The update takes a change, so the present stock is subtracted: going from 1 to 0 passes -1.
    for (const auto& [type, count] : stock) data.UpdatePowerUpsQuantity(type, count - data.CheckPowerUpQuantity(type));
    for (int i = 0; i < boughtSlots; ++i) data.UpdateSlotsQuantity();
    data.SavePlayerData();
    run_->Settle();
  }
  void Build() {
    World& world = run_->world();
    World::Construction construction(world);
    SceneObject& screen = world.CreateObject("PowerUps");
    manager_ = &screen.AddComponent<PowerUpSelectManager>();
    SceneObject& slots = world.CreateObject("Slots", &screen);
    for (int i = 0; i < PowerUpSelectManager::MAX_SLOTS; ++i)
      world.CreateObject("Slot", &slots).AddComponent<PowerUpSlot>();
    SceneObject& picks = world.CreateObject("Picks", &screen);
    // One pick for each type, in the order of allPowerUps, which is the card order the tests
    // expect.
    for (PowerUpTypeID type : allPowerUps) {
      auto& pick = world.CreateObject("Pick", &picks).AddComponent<PowerUpPick>();
      pick.powerUpType = type;
      picks_.push_back(&pick);
    }
    manager_->powerUpSlotsContainer = &slots;
    manager_->powerUpPicksContainer = &picks;
  }
  // Comes after Own and Build, because the row is filled from the stock of that moment. When the
  // stock changes later, the store's closing event brings the row up to date.
  void Open() {
    manager_->SetSlots();
    manager_->SetPowerUpPicks();
  }
  // Empty slots are skipped, so the size of the result counts the picks held, not the open slots,
  // and an index in it need not be a slot's index.
  std::vector<PowerUpTypeID> Slotted() const {
    std::vector<PowerUpTypeID> out;
    for (const auto& slot : manager_->slots)
      if (slot->powerUpPick) out.push_back(slot->powerUpPick->powerUpType);
    return out;
  }
  // Gives null for a type without a pick. The tests use the result at once, so they may ask only
  // for types in allPowerUps.
  PowerUpPick* PickOf(PowerUpTypeID type) const {
    for (PowerUpPick* pick : picks_)
      if (pick->powerUpType == type) return pick;
    return nullptr;
  }

  // The order of these members matters: folder_ is built from the path of temp_, and as members
  // are destroyed in reverse, run_ goes before the folder and the server it was given.
  FakeServer server_;
  TempFolder temp_;
  DataFolder folder_{temp_.path()};
  std::unique_ptr<GameRun> run_;
  PowerUpSelectManager* manager_ = nullptr;
  std::vector<PowerUpPick*> picks_;
};

TEST_F(PowerUpSelection, TheFirstPlayFillsTheFourOpenSlotsWithOwnedPowerUpsInCardOrder) {
  Own({{PowerUpTypeID::ClearSmoke, 2},
       {PowerUpTypeID::FixRoom, 1},
       {PowerUpTypeID::ShieldRoom, 3},
       {PowerUpTypeID::CloneCrankel, 1},
       {PowerUpTypeID::TransformToGolfer, 4}});
  Build();
  Open();
  // The manager's slots are just the open ones, while SlotCells also returns the closed cells; its
  // index 4 is the first closed one.
  EXPECT_EQ(manager_->slots.size(), 4u);
  EXPECT_EQ(Slotted(), (std::vector<PowerUpTypeID>{PowerUpTypeID::ClearSmoke, PowerUpTypeID::FixRoom,
                                                   PowerUpTypeID::ShieldRoom, PowerUpTypeID::CloneCrankel}));
  PowerUpPick* fifth = PickOf(PowerUpTypeID::TransformToGolfer);
  EXPECT_FALSE(fifth->selected);
  // A pick is greyed when it is taken or when none is owned. This one is neither; it is left out
  // only because four others came before it.
  EXPECT_FALSE(fifth->greyed());
  EXPECT_EQ(fifth->quantity, 4);
  EXPECT_TRUE(PickOf(PowerUpTypeID::PutOutFire)->greyed());  // none owned
  const std::vector<PowerUpSlot*> cells = manager_->SlotCells();
  EXPECT_FALSE(cells[4]->active);
}

TEST_F(PowerUpSelection, TheLastSelectionComesBackWithoutWhatRanOut) {
  Own({{PowerUpTypeID::PutOutFire, 1},
       {PowerUpTypeID::MeltFrozenWall, 0},
       {PowerUpTypeID::SlowASMov, 2},
       {PowerUpTypeID::FixRoom, 5}});
  run_->manager().UpdateLastSelectedPowerUps(
      {PowerUpTypeID::SlowASMov, PowerUpTypeID::MeltFrozenWall, PowerUpTypeID::PutOutFire});
  Build();
  Open();
  // The stored order was SlowASMov first, yet the row comes back in card order. MeltFrozenWall has
  // a stock of 0 and drops out, and its place isn't filled with another owned type, as it would be
  // on a first play.
  EXPECT_EQ(Slotted(), (std::vector<PowerUpTypeID>{PowerUpTypeID::PutOutFire, PowerUpTypeID::SlowASMov}));
  EXPECT_TRUE(PickOf(PowerUpTypeID::MeltFrozenWall)->greyed());
  EXPECT_FALSE(PickOf(PowerUpTypeID::MeltFrozenWall)->selected);
  EXPECT_FALSE(PickOf(PowerUpTypeID::FixRoom)->greyed());  // owned, not chosen last time

  // The ready button stores the slotted types in slot order, empty slots skipped.
  manager_->DeselectPowerUp(0);
  // Slot 0 held PutOutFire and is free now, so FixRoom goes there, ahead of SlowASMov in slot 1,
  // and is stored first.
  manager_->SelectPowerUp(PickOf(PowerUpTypeID::FixRoom));
  manager_->SelectionReady();
  EXPECT_EQ(run_->manager().GetLastSelectedPowerUps(),
            (std::vector<PowerUpTypeID>{PowerUpTypeID::FixRoom, PowerUpTypeID::SlowASMov}));
}

TEST_F(PowerUpSelection, ClosingTheStoreOpensBoughtSlotsAndEmptiesSlotsWhoseStockRanOut) {
  Own({{PowerUpTypeID::ShieldRoom, 1}, {PowerUpTypeID::FixRoom, 2}});
  Build();
  Open();
  ASSERT_EQ(Slotted().size(), 2u);
  Own({{PowerUpTypeID::ShieldRoom, 0}}, 1);  // spent elsewhere, and one slot bought
  InfoPanels::OnStoreClosed().Raise();
  run_->Settle();
  EXPECT_EQ(manager_->slots.size(), 5u);
  EXPECT_TRUE(manager_->SlotCells()[4]->active);
  // Slotted skips empty slots, so this says that ShieldRoom has gone but not which slot FixRoom
  // stands in.
  EXPECT_EQ(Slotted(), std::vector<PowerUpTypeID>{PowerUpTypeID::FixRoom});
  EXPECT_TRUE(PickOf(PowerUpTypeID::ShieldRoom)->greyed());
  EXPECT_FALSE(PickOf(PowerUpTypeID::ShieldRoom)->selected);
}

TEST_F(PowerUpSelection, AFullRowRefusesAnotherPick) {
  Own({{PowerUpTypeID::PutOutFire, 1},
       {PowerUpTypeID::ClearSmoke, 1},
       {PowerUpTypeID::MeltFrozenWall, 1},
       {PowerUpTypeID::FixRoom, 1},
       {PowerUpTypeID::ShieldRoom, 1}});
  Build();
  Open();
  // Four of the five owned types already fill the open slots and ShieldRoom is the one left over,
  // so the call must change neither the row nor the pick.
  manager_->SelectPowerUp(PickOf(PowerUpTypeID::ShieldRoom));
  EXPECT_EQ(Slotted().size(), 4u);
  EXPECT_FALSE(PickOf(PowerUpTypeID::ShieldRoom)->selected);
}

}  // namespace
}  // namespace crankels
