/*
 * Checks what players are given outside the events: rewards attached to announcements, and the
 * daily reward for playing. Both are asked for through requests and then measured by reading the
 * currency balance, so a reward granted twice shows as a wrong sum. The state is kept per player,
 * which is why the tests compare one token with a fresh guest.
 */
#include "backend/api_error.h"
#include "backend_fixture.h"

namespace crankels::backend::testing {
namespace {

using nlohmann::json;

class AnnouncementsTest : public BackendTest {};

// A new guest finds one announcement waiting. Claiming and reading are separate marks: after the
// claim it still counts as unread.
TEST_F(AnnouncementsTest, WelcomeRewardIsClaimedOnceAndReadMarksStay) {
  const std::string token = Guest();
  auto list = Ok("announcements/read", token)["announcements"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0]["read"].get<bool>());
  EXPECT_TRUE(list[0]["claimsAvailable"].get<bool>());
  const std::string id = list[0]["id"];

  Ok("announcements/claim", token, {{"ids", {id}}});
  // The repeated claim succeeds but adds nothing, so a client may safely send it again; the
  // balance stays at 100.
  Ok("announcements/claim", token, {{"ids", {id}}});
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 100);
  list = Ok("announcements/read", token)["announcements"];
  EXPECT_FALSE(list[0]["claimsAvailable"].get<bool>());
  EXPECT_FALSE(list[0]["read"].get<bool>());

  // A numeric id that matches no announcement is passed over without failing the request, whereas
  // the text "one" below is refused with 400.
  Ok("announcements/mark", token, {{"ids", {id, "12345"}}});
  EXPECT_TRUE(Ok("announcements/read", token)["announcements"][0]["read"].get<bool>());
  // Marks are the player's own.
  EXPECT_TRUE(Ok("announcements/read", Guest())["announcements"][0]["claimsAvailable"].get<bool>());
  EXPECT_EQ(Send("announcements/mark", token, {{"ids", {"one"}}}).status, 400);
}

// Posts go after the welcome announcement at index 0, in the order they were made. Only the one
// carrying a currency offers a claim.
TEST_F(AnnouncementsTest, PostedAnnouncementsReachEveryone) {
  const std::string token = Guest();
  service->announcements().Post("Double coins this weekend", {});
  service->announcements().Post("A gift", {{"currency.ClearSmoke", 3}});
  const auto list = Ok("announcements/read", token)["announcements"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]["body"], "Double coins this weekend");
  EXPECT_FALSE(list[1]["claimsAvailable"].get<bool>());
  EXPECT_TRUE(list[2]["claimsAvailable"].get<bool>());
  // Claiming an announcement without a reward together with one that has a reward is accepted, and
  // grants only the latter's 3.
  Ok("announcements/claim", token, {{"ids", {list[1]["id"], list[2]["id"]}}});
  EXPECT_EQ(Currency(token, "currency.ClearSmoke"), 3);

  // A currency the backend does not know and an empty text are both refused by exception, since
  // Post is called directly and not through a request.
  EXPECT_THROW(service->announcements().Post("bad", {{"currency.Gold", 3}}), ApiError);
  EXPECT_THROW(service->announcements().Post("", {}), ApiError);
}

class RewardForPlayingTest : public BackendTest {
 protected:
  // Folds the reply into one number: 1 for granted, 0 for a plain no, and the negated status for a
  // failed request. A 400 gives -400, so an error cannot pass for a no.
  int Ask(const std::string& token, const std::string& item, int coins, int amount) {
    const auto reply = Send("services/call", token,
                            {{"service", "GeneralInfoMS"},
                             {"endpoint", "CanGetRewardedForPlaying"},
                             {"arguments", {{"item", item}, {"coins", coins}, {"itemAmount", amount}}}});
    if (reply.status != 200) return -reply.status;
    return reply.body["answer"].get<bool>() ? 1 : 0;
  }
};

TEST_F(RewardForPlayingTest, GrantsOnlyTableProposalsOncePerDay) {
  struct Case {
    const char* item;
    int coins;
    int amount;
  };
  // The client proposes the reward, so each pair of coins and amount must be one the backend
  // itself allows. For instance, 25 coins go with 2 items further down, but not with 5 here.
  const std::vector<Case> impossible = {
      {"currency.PutOutFire", 1000, 1}, {"currency.PutOutFire", 25, 5}, {"currency.PutOutFire", 50, 2},
      {"currency.crankelCoins", 10, 1}, {"currency.Nonsense", 10, 1},   {"items.StoryData", 10, 1},
  };
  const std::string token = Guest();
  for (const auto& c : impossible) EXPECT_EQ(Ask(token, c.item, c.coins, c.amount), 0) << c.item << c.coins;

  // The refused proposals above came from the same player, so this success shows that they did not
  // use up the day's reward.
  EXPECT_EQ(Ask(token, "currency.TransformToIceBeam", 25, 2), 1);
  EXPECT_EQ(Ask(token, "currency.TransformToIceBeam", 25, 2), 0) << "once a day";
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 25);
  EXPECT_EQ(Currency(token, "currency.TransformToIceBeam"), 2);
  // One day later a reward is due again, even for another item. The balance then holds both
  // grants: 25 + 50 = 75.
  now += 86400;
  EXPECT_EQ(Ask(token, "currency.FixRoom", 50, 1), 1);
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 75);

  // The empty braces become JSON null, not an object, so the arguments are refused as malformed.
  // With a real empty object the request gets further and fails on the unknown endpoint.
  EXPECT_EQ(
      Send("services/call", token, {{"service", "GeneralInfoMS"}, {"endpoint", "Other"}, {"arguments", {}}}).status,
      400);
  EXPECT_EQ(
      Send("services/call", token, {{"service", "GeneralInfoMS"}, {"endpoint", "Other"}, {"arguments", json::object()}})
          .status,
      404);
}

}  // namespace
}  // namespace crankels::backend::testing
