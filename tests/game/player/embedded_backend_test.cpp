#include <gtest/gtest.h>

#include "backend/embedded/embedded_transport.h"
#include "game/player/player_fixture.h"
#include "online/client.h"

// The player layer on the real client and the backend in this process: what the game commits is what the
// backend holds, and a restarted game reads it back.

namespace crankels::testing {
namespace {

class EmbeddedBackendTest : public ::testing::Test {
 protected:
  EmbeddedBackendTest() : folder(temp.path() / "data"), service(backend::EmbeddedTransport::OpenFolder(temp.path())) {}

  GameRun::MakeClient Client() {
    return [this](World& world) {
      online::ClientOptions options;
      options.sessionFile = temp.path() / "session";
      options.deliver = [&world](std::function<void()> task) { world.Post(std::move(task)); };
      return std::make_unique<online::Client>(std::make_unique<backend::EmbeddedTransport>(service), options);
    };
  }

  TempFolder temp;
  DataFolder folder;
  std::shared_ptr<backend::Service> service;
};

TEST_F(EmbeddedBackendTest, CommitsReachTheBackendAndComeBackAfterARestart) {
  {
    GameRun game(folder, Client());
    ASSERT_TRUE(
        game.RunUntil([&] { return game.manager().DataIsReady() && game.services().RequiredServicesStarted(); }));
    ASSERT_TRUE(game.services().InternetStatus());
    PlayerDataManager& manager = game.manager();
    manager.UpdateMoneyQuantity(120);
    manager.UpdatePowerUpsQuantity(PowerUpTypeID::ShieldRoom, 4);
    manager.UpdateSlotsQuantity();
    manager.UpdateStoryLevel({3, 1});
    manager.SavePlayerData();
    EXPECT_FALSE(manager.DataIsReady());
    ASSERT_TRUE(game.RunUntil([&] { return manager.DataIsReady(); }));
    EXPECT_TRUE(game.services().IsCachedPlayerDataValid());
    EXPECT_EQ(game.services().GetMoney(), 120);
    EXPECT_EQ(game.services().CheckPowerUps(PowerUpTypeID::ShieldRoom), 4);
    EXPECT_EQ(game.services().GetSlots(), 1);

    // Spending more than the balance leaves 0 online; the rebuild shows what the backend holds.
    manager.UpdateMoneyQuantity(-500);
    manager.SavePlayerData();
    ASSERT_TRUE(game.RunUntil([&] { return manager.DataIsReady(); }));
    EXPECT_EQ(manager.GetMoneyQuantity(), 0);
  }
  folder.Remove("playerdata.dat");
  GameRun again(folder, Client());
  ASSERT_TRUE(
      again.RunUntil([&] { return again.manager().DataIsReady() && again.services().RequiredServicesStarted(); }));
  EXPECT_EQ(again.manager().GetMoneyQuantity(), 0);
  EXPECT_EQ(again.manager().CheckPowerUpQuantity(PowerUpTypeID::ShieldRoom), 4);
  EXPECT_EQ(again.manager().GetSlotsQuantity(), 1);
  EXPECT_EQ(again.manager().GetStoryLevel(), (PlayerData::InfiniteData{3, 1}));
}

// A send whose answer never came is sent again under its id after a restart, and the backend applies it once.
TEST_F(EmbeddedBackendTest, AnUnconfirmedSendLeftByARestartIsAppliedOnce) {
  std::string player;
  {
    GameRun game(folder, Client());
    ASSERT_TRUE(
        game.RunUntil([&] { return game.manager().DataIsReady() && game.services().RequiredServicesStarted(); }));
    player = game.services().SignedInPlayer();
    game.manager().UpdateMoneyQuantity(30);
    game.manager().SavePlayerData();
    // The game ends before the answer is delivered; the backend may or may not have applied it.
    ASSERT_FALSE(game.manager().DataIsReady());
  }
  ASSERT_TRUE(folder.Exists("buffer.dat"));
  GameRun again(folder, Client());
  ASSERT_TRUE(again.RunUntil([&] {
    return again.manager().DataIsReady() && again.services().RequiredServicesStarted() &&
           !again.manager().offlineBuffer().Buffer(player);
  }));
  EXPECT_EQ(again.services().SignedInPlayer(), player);
  EXPECT_EQ(again.services().GetMoney(), 30);
  EXPECT_EQ(again.manager().GetMoneyQuantity(), 30);
}

}  // namespace
}  // namespace crankels::testing
