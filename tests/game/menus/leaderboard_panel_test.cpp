/*
 * Runs the panel inside a menu world whose online client is a fake, and checks labels, sprites,
 * active objects and messages. The fixture gives the fake its events, one board and one claim
 * answer before the game starts. Each fixture test then gets the panel through Open, which waits
 * until loading is over, and reads the scene by paths below Menu/Leaderboards. The last test needs
 * no world and calls the panel's static helpers directly.
 */
#include "game/menus/leaderboard_panel.h"

#include <gtest/gtest.h>

#include "game/menus/menu_fixture.h"

// The boards' panel on a fake backend: what a board shows, the claim of rank rewards, and the panel offline.

namespace crankels::testing {
namespace {

using Strings = std::vector<std::string>;

// The 7260 seconds are 2 hours and 1 minute, the time the opening test reads in Own/Time. Without
// a third argument the event names no board, as with the two finished ones.
online::EventInfo Event(std::string id, std::string name, std::string board = {}) {
  online::EventInfo event;
  event.id = std::move(id);
  event.name = std::move(name);
  event.boardId = std::move(board);
  event.secondsRemaining = 7260;
  return event;
}

class LeaderboardPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cast to a reference throws when the client is not the fake, so a wrong backend stops the
    // set-up here.
    FakeClient& fake = dynamic_cast<FakeClient&>(game.client());
    online::EventInfo tap = Event("e1", "TapInfinite", "g1");
    // Five tiers by rank, from 500 for the first down to 20 for ranks 11 to 50. The reminder's
    // First and Rest labels show these two ends.
    tap.rankRewards = {{1, 1, false, false, {{"currency.crankelCoins", 500}}},
                       {2, 2, false, false, {{"currency.crankelCoins", 300}}},
                       {3, 3, false, false, {{"currency.crankelCoins", 200}}},
                       {4, 10, false, false, {{"currency.crankelCoins", 100}}},
                       {11, 50, false, false, {{"currency.crankelCoins", 20}}}};
    online::EventInfo won = Event("e0", "TapInfinite");
    won.rankRewards = {{1, 1, true, false, {{"currency.crankelCoins", 300}}}};
    online::EventInfo lost = Event("e9", "Survival");
    lost.rankRewards = {{1, 1, true, false, {{"currency.crankelCoins", 80}}}};
    // Running events come first, finished ones second. The claim test relies on the order e0, then
    // e9.
    fake.events = online::Events{std::vector<online::EventInfo>{tap}, std::vector<online::EventInfo>{won, lost}};
    // Three rows for three cases: markup in another player's alias, the player's own row (id 100)
    // with outdated alias and avatar, and an avatar text that is no number and so falls back to
    // avatar 0.
    fake.boards["g1"] = {"g1",
                         {{7, 1, 900, {{"alias", "<i>Nan</i>"}, {"avatar", "4"}}},
                          {100, 2, 850, {{"alias", "stale alias"}, {"avatar", "1"}}},
                          {8, 3, 12, {{"alias", "Pip"}, {"avatar", "not a number"}}}}};
    // The answer differs from the listed event in its rank and its claimed tier. Rank 2 against a
    // tier for rank 1 shows that the position on screen comes from the event's rank.
    online::EventInfo claimed = won;
    claimed.rank = 2;
    claimed.rankRewards[0].claimed = true;
    fake.claims["e0"] = claimed;  // "e9" has no answer: its claim fails
    ASSERT_TRUE(game.Started());
  }

  // Panel is asked anew on each pass because the object may not exist yet. If the wait runs out
  // the result is null, so callers assert on it before using it.
  LeaderboardPanel* Open() {
    game.menu().OpenLeaderboards();
    if (!game.RunUntil([&] { return Panel() && !Panel()->loading() && game.Overlays() == 0; })) return nullptr;
    return Panel();
  }
  // Looked up on each call and never kept: after Close the same call gives null, where a stored
  // pointer would dangle.
  LeaderboardPanel* Panel() {
    SceneObject* panel = game.world().Find("Menu/Leaderboards");
    return panel ? panel->GetComponent<LeaderboardPanel>() : nullptr;
  }
  std::string Text(const std::string& path) { return game.Text("Menu/Leaderboards/" + path); }
  bool Active(const std::string& path) { return game.Active("Menu/Leaderboards/" + path); }

  // The server stands before the game because the game takes its address; members are destroyed in
  // reverse order, so it also outlives the game.
  FakeServer server;
  MenuWorld game{MenuWorld::Backend::Fake, &server};
};

TEST_F(LeaderboardPanelTest, OpensOnTheTapBoardWithThePlayersOwnRow) {
  LeaderboardPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->shownBoard(), LeaderboardType::TapInfinite);
  EXPECT_EQ(game.TakeMessages(), Strings{});
  EXPECT_EQ(Text("Rows/Content/Row0/Name"), "<i>Nan</i>") << "another player's alias is plain text";
  EXPECT_EQ(Text("Rows/Content/Row1/Name"), "Gran") << "the own row shows the alias as the player knows it";
  EXPECT_EQ(Text("Rows/Content/Row1/Score"), "850");
  EXPECT_EQ(Text("Rows/Content/Row1/Rank"), "2");
  EXPECT_TRUE(Active("Rows/Content/Row2"));
  EXPECT_FALSE(Active("Rows/Content/Row3")) << "only as many rows as the board has";
  const auto sprite = [&](const std::string& path) {
    return game.world().Find("Menu/Leaderboards/" + path)->GetComponent<Image>()->sprite;
  };
  EXPECT_EQ(sprite("Rows/Content/Row0/Avatar"), "avatar4");
  EXPECT_EQ(sprite("Rows/Content/Row1/Avatar"), "avatar2") << "the own avatar, not the board's copy";
  EXPECT_EQ(sprite("Rows/Content/Row2/Avatar"), "avatar0");
  EXPECT_EQ(Text("Own/Alias"), "Gran");
  EXPECT_EQ(Text("Own/Id"), "ID: 100");
  EXPECT_EQ(Text("Own/League"), "LevelMenu_League");
  // The fixture translates each key to itself, so the keys show here: 2 picks the plural
  // General_Hours, 1 the singular General_Minute.
  EXPECT_EQ(Text("Own/Time"), "LevelMenu_TimeRemaining\n2 General_Hours 1 General_Minute");
  EXPECT_EQ(Text("Reminder/TapInfinite/First"), "500");
  EXPECT_EQ(Text("Reminder/TapInfinite/Rest"), "20");
  EXPECT_EQ(Text("Reminder/Survival/First"), "-") << "a board with no running event keeps its dashes";
  EXPECT_TRUE(Active("Claim"));
  EXPECT_FALSE(Active("Mention"));
  EXPECT_EQ(sprite("TapInfinite"), "selected");
  EXPECT_EQ(sprite("Survival"), "normal");

  // A board with no running event: the error, and the tabs back.
  panel->SetSurvivalLeaderboard();
  game.player().Frame(2);
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_DataNotLoaded"});
  EXPECT_TRUE(Active("Survival"));
  EXPECT_FALSE(Active("Rows/Content/Row0"));

  // Closing drops the panel and the backend's copy of the boards.
  ASSERT_TRUE(game.player().Tap("Menu/Leaderboards/Close")) << game.player().error();
  game.player().Frame(2);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(LeaderboardPanelTest, AClaimWithOneFailingEventClosesItsOverlayOnceAndShowsWhatCame) {
  LeaderboardPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->rewardedEvents, (Strings{"e0", "e9"}));
  // Another overlay is standing: the claim must take away its own only.
  UIPopUpsManager::Instance()->CreateNewLoading();
  ASSERT_TRUE(game.player().Tap("Menu/Leaderboards/Claim")) << game.player().error();
  ASSERT_TRUE(game.RunUntil([&] { return !panel->claiming() && game.data().DataIsReady(); }));
  game.player().Frame(3);
  // The one left is the overlay made above. A count of 0 would mean the claim closed that one too,
  // 2 that it left its own behind.
  EXPECT_EQ(game.Overlays(), 1u);
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_GenericError"}) << "one message for the claim";
  EXPECT_TRUE(Active("Claimed"));
  EXPECT_EQ(Text("Claimed/TapInfinite/Reward"), "300");
  EXPECT_EQ(Text("Claimed/TapInfinite/Position"), "# 2");
  EXPECT_EQ(Text("Claimed/Survival/Reward"), "-");
  EXPECT_EQ(Text("Claimed/Survival/Position"), "0");
  EXPECT_FALSE(Active("Claim"));
  EXPECT_TRUE(Active("Mention"));
  UIPopUpsManager::Instance()->DisposeOfLoading();
}

TEST_F(LeaderboardPanelTest, OfflineThePanelSaysSoAndLeavesNoOverlay) {
  EXPECT_FALSE(game.Active("Menu/Main/Offline"));
  dynamic_cast<FakeClient&>(game.client()).SetConnected(false);
  game.player().Frame(2);
  EXPECT_TRUE(game.Active("Menu/Main/Offline")) << "the menu says it shows the device's copy";
  LeaderboardPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_DataNotLoaded"});
  EXPECT_TRUE(Active("Offline"));
  EXPECT_FALSE(Active("Claim"));
  EXPECT_EQ(Text("Own/Alias"), "LevelMenu_You");
  EXPECT_EQ(Text("Own/Time"), "LevelMenu_TimeRemaining\n-");
  EXPECT_EQ(game.Overlays(), 0u);
}

TEST(LeaderboardFormats, TimeScrollAndAvatars) {
  // Cuts the key after its first underscore, so General_Hours becomes Hours. A key without one
  // stays whole, since npos + 1 wraps to 0.
  const auto translate = [](const std::string& key) { return key.substr(key.find('_') + 1); };
  // Parts that are zero are left out and spare seconds are dropped: 3599 is 59 minutes and 59
  // seconds and gives 59 Minutes. Anything under a minute, negative values included, gives an
  // empty text.
  const std::pair<std::int64_t, std::string> times[] = {
      {59, ""},
      {-5, ""},
      {60, "1 Minute"},
      {3599, "59 Minutes"},
      {3600, "1 Hour"},
      {7260, "2 Hours 1 Minute"},
      {90000, "1 Day 1 Hour"},
      {172800, "2 Days"},
  };
  for (const auto& [seconds, text] : times)
    EXPECT_EQ(LeaderboardPanel::FormatTime(seconds, translate), text) << seconds;
  // The targets run from 1 at the top to 0 at the end: 1 - 3/50 is 0.94, while the two farther
  // rows give 1 - 31/50 = 0.38 and 1 - 50/50 = 0.
  EXPECT_FLOAT_EQ(LeaderboardPanel::ScrollTarget(3, 50), 0.94f);
  EXPECT_FLOAT_EQ(LeaderboardPanel::ScrollTarget(30, 50), 0.38f);
  EXPECT_FLOAT_EQ(LeaderboardPanel::ScrollTarget(49, 50), 0.0f);
  // With 12 avatars the valid indexes are 0 to 11. Negative, unreadable and empty texts give 0,
  // and 99 is held at the last index, 11.
  const std::pair<const char*, int> avatars[] = {{"-1", 0}, {"x", 0}, {"", 0}, {"5", 5}, {"99", 11}};
  for (const auto& [text, index] : avatars) EXPECT_EQ(LeaderboardPanel::AvatarIndex(text, 12), index) << text;
}

}  // namespace
}  // namespace crankels::testing
