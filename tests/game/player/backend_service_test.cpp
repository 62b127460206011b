/*
 * Runs a whole game against an in-memory server and checks the user-info cache, announcements,
 * leaderboards and rank rewards. The fixture keeps the folder and the server outside the game, so
 * a test can end one game and start another on the same files and accounts. Answers come through
 * the world, so a test prepares the fake, starts a call and runs frames before it looks at the
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/player/player_fixture.h"
#include "game/player/user_info_cache.h"

namespace crankels::testing {
namespace {

using ErrorSystem::ErrorIds;

TEST(UserInfoCacheTest, ReadsOnlyAnObjectOfStrings) {
  UserInfoCache cache;
  cache.id = "104";
  cache.alias = "Gran \"Iron\" \\ Nan\n";
  cache.avatar = "3";
  EXPECT_EQ(UserInfoCache::Decode(cache.Encode()), cache);
  EXPECT_EQ(UserInfoCache::Decode(R"( { "avatar" : "2", "id": "7", "extra": "x" } )")->avatar, "2");
  EXPECT_EQ(UserInfoCache::Decode(R"({"alias":"\u00e9"})")->alias, "\xc3\xa9");
  // A partly readable text must yield nothing: a number as a value, text after the closing brace,
  // a trailing comma, half a surrogate pair, an array at the top or a raw line break in a string.
  for (const char* damaged : {"", "{", R"({"id":7})", R"({"id":"7"} x)", R"({"id":"7",})", R"({"id":"\ud800"})",
                              "[\"id\"]", "{\"id\":\"a\nb\"}"})
    EXPECT_FALSE(UserInfoCache::Decode(damaged)) << damaged;
}

class BackendServiceTest : public ::testing::Test {
 protected:
  // temp is declared before folder, so its path exists when folder is built from it, and it is
  // destroyed after folder.
  BackendServiceTest() : folder(temp.path()) {}
  std::unique_ptr<GameRun> Start() {
    auto game = std::make_unique<GameRun>(folder, [this](World& world) {
      auto client = std::make_unique<FakeClient>(server, world);
      // The game owns the client, so this pointer is valid only while the returned game lives.
      fake = client.get();
      return client;
    });
    return game;
  }
  TempFolder temp;
  DataFolder folder;
  FakeServer server;
  FakeClient* fake = nullptr;
};

// The cache tells the menu when the device now plays as another player than the one it remembers.
TEST_F(BackendServiceTest, TheUserCacheNoticesAnotherPlayer) {
  {
    GameRun game(folder, [this](World& world) { return std::make_unique<FakeClient>(server, world); });
    game.Settle();
    EXPECT_FALSE(game.services().DidUserInfoChange()) << "a first start has no cache to differ from";
    EXPECT_EQ(game.services().GetUserBasicInfo()[1], "Gran");
  }
  ASSERT_TRUE(folder.Exists("userinfocache.json"));
  {
    // Start makes a guest only when signedIn is 0, so setting it before the game begins brings the
    // device up as another player: 101 after the 100 of the first game.
    server.signedIn = server.Guest();
    GameRun game(folder, [this](World& world) { return std::make_unique<FakeClient>(server, world); });
    game.Settle();
    EXPECT_TRUE(game.services().DidUserInfoChange());
    EXPECT_EQ(game.backend().userInfoCache().id, std::to_string(server.signedIn));
  }
  folder.Replace("userinfocache.json", "{\"id\":");
  GameRun game(folder, [this](World& world) { return std::make_unique<FakeClient>(server, world); });
  game.Settle();
  EXPECT_FALSE(game.services().DidUserInfoChange()) << "a damaged cache counts as missing";
  EXPECT_TRUE(folder.Exists("userinfocache.json.damaged"));
}

TEST_F(BackendServiceTest, AnnouncementsAndTheRewardForPlaying) {
  auto game = Start();
  // Only b must be dropped from the list: it was read and carries no gift, while c stays although
  // read because it is a Reward.
  fake->announcements = {
      {"a", "Read me", false, false}, {"b", "Already read", true, false}, {"c", "A gift, read", true, true}};
  game->Settle();
  ASSERT_TRUE(game->services().CanGetRewardedForPlaying().responded);
  EXPECT_TRUE(game->services().CanGetRewardedForPlaying().rewarded == false)
      << "the tables are empty here, so nothing is proposed";
  game->services().LoadAnnouncements();
  EXPECT_FALSE(game->services().AreAnnouncementsLoaded());
  game->Frames(2);
  const auto list = game->services().GetAnnouncements();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].type, Announcement::AnnouncementType::Info);
  EXPECT_EQ((*list)[1].id, "c");
  EXPECT_EQ((*list)[1].type, Announcement::AnnouncementType::Reward);
}

TEST_F(BackendServiceTest, BoardsAndRankRewards) {
  auto game = Start();
  online::EventInfo survival;
  survival.id = "e1";
  survival.name = "Survival";
  survival.boardId = "g1";
  survival.secondsRemaining = 600;
  survival.rankRewards = {{1, 1, false, false, {{"currency.crankelCoins", 500}}},
                          {2, 5, false, false, {{"currency.crankelCoins", 200}}},
                          {6, 50, false, false, {{"currency.crankelCoins", 50}}}};
  online::EventInfo finished;
  finished.id = "e0";
  finished.name = "TapInfinite";
  finished.rankRewards = {{1, 1, true, false, {{"currency.crankelCoins", 300}}},
                          {2, 5, true, false, {{"currency.crankelCoins", 100}}}};
  fake->events = online::Events{std::vector<online::EventInfo>{survival}, std::vector<online::EventInfo>{finished}};
  // The second entry has no alias or avatar, and its score of 12 must be shown without decimals,
  // unlike 12.5.
  fake->boards["g1"] = {"g1", {{7, 1, 12.5, {{"alias", "Nan"}, {"avatar", "1"}}}, {8, 2, 12, {}}}};
  online::EventInfo claimed = finished;
  // Rank 2 falls in the tier from 2 to 5, index 1, so the claim below must report 100 coins and
  // position 2.
  claimed.rank = 2;
  claimed.rankRewards[1].claimed = true;
  fake->claims["e0"] = claimed;
  game->Settle();

  std::vector<std::string> seen;
  game->services().LoadLeaderboards([&](bool running) { seen.push_back(running ? "running" : "none"); },
                                    [&](ErrorIds) { seen.push_back("failed"); });
  game->Frames(2);
  game->services().GetLeaderboard(
      LeaderboardType::Survival,
      [&](LeaderboardData data) {
        // ASSERT_EQ leaves only this lambda, so "board" is missing from seen if the size is wrong.
        ASSERT_EQ(data.division.size(), 2u);
        EXPECT_EQ(data.division[0].name, "Nan");
        EXPECT_EQ(data.division[0].score, "12.5");
        EXPECT_EQ(data.division[1].score, "12");
        EXPECT_EQ(data.timeRemaining, 600);
        seen.push_back("board");
      },
      [&](ErrorIds) { seen.push_back("no board"); });
  // No Infinite event is running, so the failure comes without waiting for a board and lands in
  // seen before the answer to the earlier Survival request.
  game->services().GetLeaderboard(LeaderboardType::Infinite, nullptr, [&](ErrorIds id) {
    seen.push_back(id == ErrorIds::DataNotLoaded ? "not running" : "?");
  });
  game->Frames(2);
  game->services().GetLeaderboardRewards(
      [&](BackendService::Rewards rewards) {
        EXPECT_EQ(rewards["Survival"], (std::array<std::int64_t, 5>{500, 200, 50, 0, 0}));
        seen.push_back("rewards");
      },
      nullptr);
  game->services().LookUpLeaderboardRewards(
      [&](std::vector<std::string> ids) {
        EXPECT_EQ(ids, std::vector<std::string>{"e0"});
        // Claiming starts inside the look-up's answer, so it needs further frames; the three run
        // below cover both steps.
        game->services().ClaimLeaderboardRewards(
            ids,
            [&](std::vector<RankRewardObtained> got) {
              ASSERT_EQ(got.size(), 1u);
              EXPECT_EQ(got[0].gameMode, LeaderboardType::TapInfinite);
              EXPECT_EQ(got[0].reward, 100);
              EXPECT_EQ(got[0].position, 2);
              seen.push_back("claimed");
            },
            [&](ErrorIds) { seen.push_back("claim failed"); });
      },
      [&] { seen.push_back("nothing to claim"); });
  game->Frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"running", "not running", "board", "rewards", "claimed"}));
}

}  // namespace
}  // namespace crankels::testing
