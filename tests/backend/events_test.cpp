/*
 * Follows the weekly events from a player's first score to the claimed reward. Scorer stores
 * progress in the inventory and then asks for the score to be refreshed, which gives the player a
 * place on a board; Event reads the running or finished list to see the result. A week ends only
 * when a test moves the clock, and rewards can be claimed only after that.
 */
#include "backend_fixture.h"

namespace crankels::backend::testing {
namespace {

using nlohmann::json;

class EventsTest : public BackendTest {
 protected:
  // A player with survival progress (level, stage) who asks for their board's refresh.
  std::string Scorer(int level, int stage, const std::string& alias) {
    const std::string token = Guest();
    // Must come before the refresh: the call below carries no score, so the backend takes it from
    // this item. Level and stage travel as strings, as item properties.
    Ok("inventory/update", token,
       {{"newItems",
         {{{"itemId", "items.SurvivalData"},
           {"properties", {{"level", std::to_string(level)}, {"stage", std::to_string(stage)}}}}}}});
    const auto answer =
        Ok("services/call", token,
           {{"service", "LeaderboardsMS"},
            {"endpoint", "SetLeaderboardScore"},
            {"arguments", {{"boardId", "Survival"}, {"alias", alias}, {"avatar", "2"}, {"isUserRegistered", false}}}});
    EXPECT_TRUE(answer["answer"].get<bool>());
    return token;
  }

  json Event(const std::string& token, const char* list, const std::string& name) {
    const json events = Ok("events/read", token)["events"][list];
    for (const auto& event : events) {
      if (event["name"] == name) return event;
    }
    // Records a failure but lets the test go on with a JSON null, so the checks after it fail as
    // well.
    ADD_FAILURE() << "no " << list << " event " << name;
    return {};
  }
};

// Event ids end in the number of the week, so the same three events return every Monday under new
// ids.
TEST_F(EventsTest, ThreeWeeklyEventsRunAndRenew) {
  const std::string token = Guest();
  const auto events = Ok("events/read", token)["events"];
  ASSERT_EQ(events["running"].size(), 3u);
  EXPECT_EQ(events["running"][0]["id"], "Survival-w2920");
  EXPECT_EQ(events["running"][1]["name"], "NormalInfinite");
  EXPECT_EQ(events["running"][2]["name"], "TapInfinite");
  // The clock stands at Monday noon, so twelve hours of the week are gone: 604800 - 43200 = 561600
  // seconds.
  EXPECT_EQ(events["running"][0]["secondsRemaining"], 7 * 86400 - 12 * 3600);
  // The board id stays empty until the player has a score, though the event and its rewards are
  // already listed.
  EXPECT_EQ(events["running"][0]["boardId"], "");
  EXPECT_EQ(events["running"][0]["rankRewards"].size(), 5u);
  EXPECT_EQ(events["finished"][0]["id"], "Survival-w2919");

  // One week on, the event that was running has moved to the finished list and its successor has
  // taken its place.
  now += 7 * 86400;
  EXPECT_EQ(Event(token, "running", "Survival")["id"], "Survival-w2921");
  EXPECT_EQ(Event(token, "finished", "Survival")["id"], "Survival-w2920");
}

// Creates 51 players, one more than a group holds. Groups fill in order of arrival and not by
// score: Low came second and stays in the first group with the lowest score of all.
TEST_F(EventsTest, ScoresComeFromTheInventoryAndRankInGroupsOfFifty) {
  const std::string top = Scorer(9, 1, "Top");
  const std::string low = Scorer(2, 0, "Low");
  std::vector<std::string> rest;
  for (int i = 0; i < 49; ++i) rest.push_back(Scorer(5, i, "P" + std::to_string(i)));

  const auto event = Event(top, "running", "Survival");
  // The event names its board without a group; the board that comes back adds the group number, as
  // in ".1".
  EXPECT_EQ(event["boardId"], "event_Survival-w2920");
  EXPECT_EQ(event["rank"], 1);
  EXPECT_EQ(Event(low, "running", "Survival")["rank"], 50);

  const auto board = Ok("boards/assigned", top, {{"boardId", "event_Survival-w2920"}, {"start", 0}, {"max", 50}});
  ASSERT_EQ(board["board"]["rows"].size(), 50u);
  EXPECT_EQ(board["board"]["id"], "event_Survival-w2920.1");
  EXPECT_EQ(board["board"]["rows"][0]["stats"]["alias"], "Top");
  // Level 9 and stage 1 give 9001: the level counts in thousands and the stage is added.
  EXPECT_EQ(board["board"]["rows"][0]["score"], 9001.0);
  EXPECT_EQ(board["board"]["rows"][49]["stats"]["alias"], "Low");

  // The 51st player opens the second group.
  const std::string last = rest.back();
  const auto second = Ok("boards/assigned", last, {{"boardId", "event_Survival-w2920"}, {"start", 0}, {"max", 50}});
  EXPECT_EQ(second["board"]["id"], "event_Survival-w2920.2");
  EXPECT_EQ(second["board"]["rows"].size(), 1u);
  // A board can be read by its full id by a player from another group, as Top does here with the
  // second one.
  EXPECT_EQ(Ok("boards/read", top, {{"boardId", "event_Survival-w2920.2"}, {"start", 0}, {"max", 50}})["board"]["rows"]
                .size(),
            1u);

  // Someone without a place has no assigned board.
  EXPECT_EQ(Send("boards/assigned", Guest(), {{"boardId", "event_Survival-w2920"}, {"start", 0}, {"max", 50}}).status,
            404);
}

// Two players share a board, and each may claim only what their own final rank has earned, once
// the week is over.
TEST_F(EventsTest, FinishedRankRewardsAreClaimedOnce) {
  const std::string first = Scorer(9, 0, "First");
  const std::string second = Scorer(8, 0, "Second");
  EXPECT_EQ(Send("events/claim", first, {{"eventId", "Survival-w2920"}}).status, 409) << "still running";

  now += 7 * 86400;
  const auto finished = Event(first, "finished", "Survival");
  // The first player has earned the reward for rank 1 and not the next one; ranks do not collect
  // the rewards below them.
  EXPECT_TRUE(finished["rankRewards"][0]["earned"].get<bool>());
  EXPECT_FALSE(finished["rankRewards"][1]["earned"].get<bool>());

  const auto claimed = Ok("events/claim", first, {{"eventId", "Survival-w2920"}})["event"];
  EXPECT_TRUE(claimed["rankRewards"][0]["claimed"].get<bool>());
  EXPECT_EQ(claimed["rank"], 1);
  EXPECT_EQ(Currency(first, "currency.crankelCoins"), 500);
  // A second claim is answered as a success but pays nothing more, so the balance stays at 500.
  Ok("events/claim", first, {{"eventId", "Survival-w2920"}});
  EXPECT_EQ(Currency(first, "currency.crankelCoins"), 500);

  Ok("events/claim", second, {{"eventId", "Survival-w2920"}});
  EXPECT_EQ(Currency(second, "currency.crankelCoins"), 300);
  // An event name that does not exist is a 404, unlike the 409 for a known event that is still
  // running.
  EXPECT_EQ(Send("events/claim", first, {{"eventId", "Gold-w2920"}}).status, 404);
}

// Without stored progress the refresh is answered with false rather than an error, and the player
// is not placed on a board with a score of zero.
TEST_F(EventsTest, NoProgressGivesNoPlace) {
  const std::string token = Guest();
  const auto answer = Ok("services/call", token,
                         {{"service", "LeaderboardsMS"},
                          {"endpoint", "SetLeaderboardScore"},
                          {"arguments", {{"boardId", "TapInfinite"}, {"alias", "A"}, {"avatar", "0"}}}});
  EXPECT_FALSE(answer["answer"].get<bool>());
  EXPECT_EQ(Event(token, "running", "TapInfinite")["boardId"], "");
}

}  // namespace
}  // namespace crankels::backend::testing
