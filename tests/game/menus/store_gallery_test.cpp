/*
 * Checks the store's scroll arithmetic directly, and the store and gallery panels by tapping
 * through a headless level menu. Each panel test starts its own game, opens a panel by its scene
 * path, and reads back labels, icon names and active states. The store tests swap in a two-item
 * price table, so the expected balances can be worked out by hand. Purchases first show in the
 * open store and reach the player data when the ready button is tapped.
 */
#include <gtest/gtest.h>

#include "game/menus/general_info_manager.h"
#include "game/menus/menu_game.h"
#include "game/menus/power_up_store.h"

namespace crankels {
namespace {

using testing::MenuGame;

// Positions run from 1 at the top to 0 at the bottom. With the slot cell, 18 power-ups make 19
// cells, which fill seven rows at three to a row, hence the sevenths. Index 3 starts the second
// row and gives 6/7. Index 20 of 20 is the slot cell itself, and it must reach the very bottom.
TEST(StoreScroll, ShowsTheRowOfTheCellWithTheSlotCellCounted) {
  EXPECT_FLOAT_EQ(StoreScrollPosition(12, 18), 2.0f / 7.0f);
  EXPECT_FLOAT_EQ(StoreScrollPosition(0, 18), 1.0f);
  EXPECT_FLOAT_EQ(StoreScrollPosition(3, 18), 1.0f - 1.0f / 7.0f);
  EXPECT_FLOAT_EQ(StoreScrollPosition(17, 18), 1.0f / 7.0f);
  EXPECT_FLOAT_EQ(StoreScrollPosition(20, 20), 0.0f);
}

// The level menu's store with a small power-up table of its own: two power-ups at 40 and 100 coins.
struct StoreGame {
  // The lambda runs in a first start and has to save, since the second start reads the data back.
  // Each UpdateSlotsQuantity call adds one slot, so slots = 2 leaves two owned.
  explicit StoreGame(int coins, int slots = 0)
      : game("LevelMenu", [coins, slots](PlayerDataManager& data) {
          data.UpdateMoneyQuantity(coins);
          for (int i = 0; i < slots; ++i) data.UpdateSlotsQuantity();
          data.SavePlayerData();
        }) {
    // The tables are replaced once the game runs but before a test opens the store. The info
    // manager and the store each hold a reference of their own, so both are pointed at the same
    // tables.
    auto tables = std::make_shared<GameInfoDataContainer>();
    tables->powerUpsDict[PowerUpTypeID::FixRoom] = {"Fix room", "Mends a room.", 40, {}, "ui/icons/health", 3};
    tables->powerUpsDict[PowerUpTypeID::ShieldRoom] = {"Shield room", "Guards a room.", 100, {}, "ui/status/shield", 3};
    GeneralInfoManager* info = GeneralInfoManager::Instance();
    info->dataContainer.asset = tables;
    store = info->powerUpStore.get();
    store->dataContainer.asset = tables;
  }
  PowerUpStoreItem* Cell(const char* name) {
    return game.Get<PowerUpStoreItem>(std::string("Info/Store/Panel/View/Cells/") + name);
  }
  // Only taps; whether the purchase went through must be read from the balance, the owned count or
  // the tooltip.
  void Buy(const std::string& cell) { game.Tap("Info/Store/Panel/View/Cells/" + cell + "/Buy"); }
  std::string Balance() { return game.Text("Info/Store/Panel/Money/Amount"); }
  std::string Tooltip() { return game.Text("Info/Store/Tooltip/Text"); }

  MenuGame game;
  // Borrowed from the scene of the game above, so it is valid only while that scene is loaded.
  PowerUpStore* store = nullptr;
};

// Guards the coins of a cart that is not yet committed: 100 - 2 * 40 leaves 20, and reopening must
// show 20 again, not the 100 still in the player data. A third room at 40 must then be refused.
TEST(Store, AStoreReopenedBeforeItsPurchasesAreCommittedShowsWhatIsPending) {
  StoreGame shop(100);
  shop.game.Tap("Menu/Store");
  shop.game.player().Frame(2);
  ASSERT_TRUE(shop.game.Active("Info/Store"));
  EXPECT_EQ(shop.Balance(), "100");
  shop.Buy("FixRoom");
  shop.Buy("FixRoom");
  EXPECT_EQ(shop.Balance(), "20");
  EXPECT_EQ(shop.game.Text("Info/Store/Panel/View/Cells/FixRoom/Owned/Text"), "2");

  // Closed another way than its ready button, the purchases are still in the cart: the store counts them.
  shop.store->ClosePowerUpStore();
  shop.game.Tap("Menu/Store");
  shop.game.player().Frame(2);
  EXPECT_EQ(shop.Balance(), "20");
  EXPECT_EQ(shop.game.Text("Info/Store/Panel/View/Cells/FixRoom/Owned/Text"), "2");
  shop.Buy("FixRoom");
  EXPECT_EQ(shop.Tooltip(), "Not enough coins.") << "the same coins cannot be spent twice";
  EXPECT_EQ(shop.Balance(), "20");

  // Ready is what commits: afterwards the player data itself holds 20 coins and two rooms, and the
  // cart is empty, so nothing can be charged a second time.
  shop.game.Tap("Info/Store/Panel/Ready");
  shop.game.player().Frame(2);
  EXPECT_FALSE(shop.game.Active("Info/Store"));
  EXPECT_EQ(PlayerDataManager::Instance->GetMoneyQuantity(), 20);
  EXPECT_EQ(PlayerDataManager::Instance->CheckPowerUpQuantity(PowerUpTypeID::FixRoom), 2);
  EXPECT_TRUE(PlayerDataManager::Instance->dataCart().CheckIfEmpty());
}

TEST(Store, ExactBalanceBuysAndSlotsStopAtTheMost) {
  {
    // The price of 100 equals the whole balance, so this fails if buying asks for more coins than
    // the price. The inner scope ends this game before the next one starts, as the player data
    // manager is reached through one static Instance.
    StoreGame shop(100);
    shop.game.Tap("Menu/Store");
    shop.game.player().Frame(2);
    shop.Buy("ShieldRoom");
    EXPECT_EQ(shop.Balance(), "0");
    shop.Buy("ExtraSlot");
    EXPECT_EQ(shop.Tooltip(), "Not enough coins.");
  }
  // Two slots are owned, and the third costs 5000: 20000 - 5000 = 15000. It is also the last one,
  // so the price label changes to "Most".
  StoreGame shop(20000, 2);
  shop.game.Tap("Menu/Store");
  shop.game.player().Frame(2);
  EXPECT_EQ(shop.game.Text("Info/Store/Panel/View/Cells/ExtraSlot/Owned/Text"), "2");
  EXPECT_EQ(shop.game.Text("Info/Store/Panel/View/Cells/ExtraSlot/Price/Amount"), "5000");
  shop.Buy("ExtraSlot");
  EXPECT_EQ(shop.game.Text("Info/Store/Panel/View/Cells/ExtraSlot/Owned/Text"), "3");
  EXPECT_EQ(shop.game.Text("Info/Store/Panel/View/Cells/ExtraSlot/Price/Amount"), "Most");
  EXPECT_EQ(shop.Balance(), "15000");
  // 15000 coins would still pay for a slot, so the refusal comes from the slot limit and not from
  // the balance.
  shop.Buy("ExtraSlot");
  EXPECT_EQ(shop.Tooltip(), "You have every slot there is.");
  shop.game.Tap("Info/Store/Panel/View/Cells/ExtraSlot/Price");
  EXPECT_EQ(shop.Tooltip(), "You have every slot there is.");
  EXPECT_EQ(shop.Balance(), "15000");
  // The slot cell stays the last of the grid.
  const auto& cells = shop.game.Find("Info/Store/Panel/View/Cells")->children();
  // The scroll position counts the slot cell as the one after all power-ups, which holds only
  // while it is the last child.
  EXPECT_EQ(cells.back()->name(), "ExtraSlot");
}

TEST(Store, ThePowerUpPanelsBuyButtonOpensTheStoreAtThatPowerUp) {
  // Nothing is bought here; the tables give the panel its cards, so its empty look must stay
  // hidden.
  StoreGame shop(500);
  shop.game.Tap("Menu/Gallery");
  shop.game.Tap("Info/Gallery/Panel/PowerUps");
  shop.game.player().Frame(2);
  ASSERT_TRUE(shop.game.Active("Info/PowerUps"));
  EXPECT_FALSE(shop.game.Active("Info/PowerUps/Panel/Empty"));
  shop.game.Tap("Info/PowerUps/Panel/Album/Cards/ShieldRoom");
  // The text table's name comes before the one in the tables.
  EXPECT_EQ(shop.game.Text("Info/PowerUps/Panel/Detail/Name"), "Shield");
  EXPECT_EQ(shop.game.Text("Info/PowerUps/Panel/Detail/Price/Amount"), "100");
  shop.game.Tap("Info/PowerUps/Panel/Detail/Buy");
  EXPECT_FALSE(shop.game.Active("Info/PowerUps"));
  EXPECT_TRUE(shop.game.Active("Info/Store"));
  // The glow has to light up before it fades. Waiting for zero alone would also pass if the cell
  // had never been highlighted.
  Image* glow = shop.game.Get<Image>("Info/Store/Panel/View/Cells/ShieldRoom/Glow");
  ASSERT_TRUE(shop.game.player().RunUntil([&] { return glow->color.a > 0.9f; }, 1.0f));
  ASSERT_TRUE(shop.game.player().RunUntil([&] { return glow->color.a == 0.0f; }, 1.0f));
}

TEST(Gallery, RowsArePaddedToFourAndSayWhenATypeHasNothing) {
  MenuGame game("LevelMenu");
  game.Tap("Menu/Gallery");
  game.Tap("Info/Gallery/Panel/Crankels");
  game.player().Frame(2);
  ASSERT_TRUE(game.Active("Info/Characters"));
  EXPECT_EQ(game.Text("Info/Characters/Panel/Detail/Name"), "Laser");
  // Lists the icons of one detail row, leaving out children marked for destruction, since icons of
  // the previous selection may still hang there. One trait gives three "Empty" and an "Icon"; no
  // trait gives four "Empty" followed by "NotAvailable".
  const auto names = [&](int row) {
    std::vector<std::string> out;
    for (const auto& child : game.Find("Info/Characters/Panel/Detail/Row" + std::to_string(row) + "/Icons")->children())
      if (!child->markedForDestroy()) out.push_back(child->name());
    return out;
  };
  // The Laser: one damage type, two abilities, no limits.
  EXPECT_EQ(names(1), (std::vector<std::string>{"Empty", "Empty", "Empty", "Icon"}));
  EXPECT_EQ(names(2), (std::vector<std::string>{"Empty", "Empty", "Icon", "Icon"}));
  EXPECT_EQ(names(3), (std::vector<std::string>{"Empty", "Empty", "Empty", "Empty", "NotAvailable"}));
  game.Tap("Info/Characters/Panel/CrankelsAlbum/Cards/Golfer");
  game.player().Frame(1);
  EXPECT_EQ(game.Text("Info/Characters/Panel/Detail/Name"), "Golfer");
  // Going from two abilities to one shows that the row was rebuilt and not added to. It also
  // leaves a single "Icon", so the path tapped next is unambiguous.
  EXPECT_EQ(names(2), (std::vector<std::string>{"Empty", "Empty", "Empty", "Icon"}));
  // A trait's tap says what it means.
  game.Tap("Info/Characters/Panel/Detail/Row2/Icons/Icon");
  EXPECT_EQ(game.Text("Info/Tooltip/Text"), "Long reach");
  // Every Crankel and visitor has a card with its portrait, and the detail shows it breathing.
  EXPECT_EQ(game.Find("Info/Characters/Panel/CrankelsAlbum/Cards")->children().size(), 9u);
  EXPECT_EQ(game.Get<Image>("Info/Characters/Panel/CrankelsAlbum/Cards/IceBeam/Picture")->sprite,
            "crankels/ice_beam/portrait");
  // The portrait in use is taken to be the last child, as with a newly added one.
  SceneObject* portrait = game.Find("Info/Characters/Panel/Detail/Portrait")->children().back().get();
  ASSERT_NE(portrait->GetComponent<PortraitIdle>(), nullptr);
  // A copy, not a reference; otherwise the check after 20 frames would compare the scale with
  // itself.
  const glm::vec3 before = portrait->transform().scale;
  game.player().Frame(20);
  EXPECT_NE(portrait->transform().scale, before);

  // The visitors' door switches to their album, scrolled to the top, with a visitor's strengths and fears.
  game.Tap("Info/Characters/Panel/Close");
  game.Tap("Info/Gallery/Panel/Enemies");
  game.player().Frame(1);
  // Both albums share one panel and one detail view, so opening one must hide the other, and the
  // names helper works for visitors too.
  EXPECT_FALSE(game.Active("Info/Characters/Panel/CrankelsAlbum"));
  EXPECT_TRUE(game.Active("Info/Characters/Panel/EnemiesAlbum"));
  EXPECT_EQ(game.Find("Info/Characters/Panel/EnemiesAlbum/Cards")->children().size(), 11u);
  EXPECT_EQ(game.Text("Info/Characters/Panel/Detail/Name"), "Girl");
  EXPECT_EQ(game.Text("Info/Characters/Panel/Detail/Row2/Title"), "Shrugs off");
  // A visitor with nothing to shrug off gets the same padded row and marker as a Crankel without
  // limits.
  EXPECT_EQ(names(2), (std::vector<std::string>{"Empty", "Empty", "Empty", "Empty", "NotAvailable"}));
  EXPECT_EQ(names(3), (std::vector<std::string>{"Empty", "Empty", "Empty", "Icon"}));
  game.Tap("Info/Characters/Panel/Detail/Row3/Icons/Icon");
  EXPECT_EQ(game.Text("Info/Tooltip/Text"), "Takes double from poison");
}

// Unlike the store tests this one uses the tables the game loaded. Its result depends on their
// being empty, so it is skipped when they hold power-ups.
TEST(Gallery, WithoutPowerUpsThePowerUpPanelShowsItsEmptyLook) {
  MenuGame game("LevelMenu");
  game.Tap("Menu/Gallery");
  game.Tap("Info/Gallery/Panel/PowerUps");
  game.player().Frame(1);
  if (!GeneralInfoManager::Instance()->dataContainer->powerUpsDict.empty()) GTEST_SKIP() << "the tables hold power-ups";
  EXPECT_TRUE(game.Active("Info/PowerUps/Panel/Empty"));
}

}  // namespace
}  // namespace crankels
