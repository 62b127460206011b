/*
 * Checks the facade through which the game reaches its online services, and the error texts that
 * its failures turn into. With the backend off it has to answer each request itself, so callers
 * never wait for an answer that can't come. With it on, it turns raw inventory items into slots
 * and progress, collects updates and sends them together in one save. A single instance serves the
 * game, and a later one gives way to it.
 */
#include <gtest/gtest.h>

#include "game/player/player_fixture.h"
#include "game/shell/error_ids.h"

namespace crankels::testing {
namespace {

using ErrorSystem::ErrorIds;

TEST(ErrorIdsTest, KeysAndTheirGaps) {
  const auto translate = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  EXPECT_EQ(ErrorSystem::GetErrorLocalization(ErrorIds::None, translate),
            ErrorSystem::GetErrorLocalization(ErrorIds::GenericError, translate));
  EXPECT_EQ(ErrorSystem::GetErrorLocalization(ErrorIds::InventoryNotUpdated, translate), "<Error_InventoryNotUpdated>");
  int lookups = 0;
  // Counts its calls, because an unknown id must give an empty text without asking for a
  // translation.
  const auto counting = [&](std::string_view) {
    ++lookups;
    return std::string("text");
  };
  // Two values in a gap between the ids, then one below and two above their range.
  for (int value : {3, 4, -1, 14, 1000})
    EXPECT_EQ(ErrorSystem::GetErrorLocalization(static_cast<ErrorIds>(value), counting), "") << value;
  EXPECT_EQ(lookups, 0);
}

class ServicesManagerTest : public ::testing::Test {
 protected:
  ServicesManagerTest() : folder(temp.path()) {}
  TempFolder temp;
  DataFolder folder;
  FakeServer server;
};

TEST_F(ServicesManagerTest, WithTheBackendOffTheFacadeAnswersForIt) {
  GameRun game(server, folder, /*backendOn=*/false);
  game.Settle();
  ServicesManager& services = game.services();
  EXPECT_FALSE(services.RequiredServicesStarted());
  EXPECT_FALSE(services.ServicesInitEnabled());
  // Ready although there is no user, so code that waits for the user info goes on and finds it
  // empty.
  EXPECT_TRUE(services.IsBasicUserInfoReady());
  EXPECT_TRUE(services.GetUserBasicInfo().empty());
  EXPECT_TRUE(services.CanGetRewardedForPlaying().responded);
  EXPECT_FALSE(services.CanGetRewardedForPlaying().rewarded);
  std::vector<ErrorIds> failures;
  const auto failed = [&](ErrorIds id) { failures.push_back(id); };
  services.LogIn(
      "a@b.c", "secret12", [] {}, failed);
  services.SignUp(
      "secret12", "a@b.c", [](std::string, std::string) {}, failed);
  services.RecoverPassword(
      "a@b.c", [] {}, failed);
  // No frame has run since the calls: with the backend off the callbacks come before the call
  // returns.
  EXPECT_EQ(failures, std::vector<ErrorIds>(3, ErrorIds::GenericError));
  bool loaded = false;
  services.LoadPlayerData([&] { loaded = true; });
  EXPECT_TRUE(loaded);
  std::vector<ErrorIds> ad;
  services.ShowAd([&](ErrorIds id) { ad.push_back(id); }, ServicesManager::AdType::Interstitial, nullptr);
  EXPECT_EQ(ad, std::vector<ErrorIds>{ErrorIds::None});
  int loggedOut = 0;
  services.LogOut([&] { ++loggedOut; }, failed);
  EXPECT_EQ(loggedOut, 1);
}

TEST_F(ServicesManagerTest, TheInventoryReadsAsTheGameSeesIt) {
  GameRun game(server, folder);
  game.Settle();
  // A reference into the server's own account, so the checks after the save see what the send
  // changed.
  auto& inventory = server.accounts[server.signedIn].inventory;
  inventory.items["items.ExtraSlot1"].push_back({"1", {}});
  inventory.items["items.ExtraSlot3"].push_back({"2", {}});
  // A level that isn't a number voids the whole entry; the valid stage 1 isn't kept either.
  inventory.items["items.StoryData"].push_back({"3", {{"level", "x4"}, {"stage", "1"}}});
  inventory.items["items.SurvivalData"].push_back({"4", {{"level", "6"}, {"stage", "2"}}});
  bool read = false;
  game.services().LoadPlayerData([&] { read = true; });
  game.Settle();
  ASSERT_TRUE(read);
  EXPECT_EQ(game.services().GetSlots(), 1) << "the third slot without the second counts one";
  EXPECT_EQ(game.services().GetStory(), (PlayerData::InfiniteData{0, 0})) << "a malformed level reads as nothing";
  EXPECT_EQ(game.services().GetSurvival(), (PlayerData::InfiniteData{6, 2}));

  // Slots are added after those owned, never beyond the third; progress boards are refreshed after a send.
  game.services().UpdateSlots(5);
  game.services().UpdateSurvival({7, 0});
  game.services().UpdateInfinite({1, 0});
  // The two amounts add up to one change of 5, not the last one of 3.
  game.services().UpdateMoney(2);
  game.services().UpdateMoney(3);
  bool saved = false;
  game.services().SavePlayerData(
      "update-0123456789abcdef", [&] { saved = true; }, nullptr);
  game.Settle();
  ASSERT_TRUE(saved);
  // One slot was counted, and adding five is cut to three in total. Only the second item is
  // created, as the third is already there.
  EXPECT_EQ(inventory.items["items.ExtraSlot2"].size(), 1u);
  EXPECT_EQ(inventory.items["items.ExtraSlot3"].size(), 1u);
  EXPECT_EQ(inventory.currencies["currency.crankelCoins"], 5);
  // The order isn't that of the updates above, where survival came first. Story wasn't updated and
  // touches no board.
  EXPECT_EQ(game.client().serviceCalls,
            (std::vector<std::string>{"SetLeaderboardScore:NormalInfinite", "SetLeaderboardScore:Survival"}));
  EXPECT_EQ(game.services().GetSlots(), 3);
}

TEST_F(ServicesManagerTest, ASecondFacadeStepsAside) {
  GameRun game(server, folder);
  game.Settle();
  SceneObject& later = game.world().CreateObject("Later");
  // Given no backend at all, so if it replaced the first one the services would no longer read as
  // started.
  ServicesManager& second = later.AddComponent<ServicesManager>(nullptr, nullptr);
  EXPECT_EQ(ServicesManager::Instance, &game.services());
  EXPECT_FALSE(second.enabled());
  EXPECT_TRUE(game.services().RequiredServicesStarted());
}

}  // namespace
}  // namespace crankels::testing
