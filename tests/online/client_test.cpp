/*
 * Checks the client's requests end to end, each test once per route to the backend: sign-in,
 * accounts, inventory, password codes, events, announcements and the order of replies. Most tests
 * start one or two clients through the fixture and block on each reply, so every step sees the
 * effects of the one before. Two clients with different session files stand for two devices on the
 * same backend. The last test builds its own client, because it needs to hold the replies back and
 * run them itself.
 */
#include <thread>

#include "client_fixture.h"

namespace crankels::online::testing {
namespace {

TEST_P(ClientTest, StartsAsAGuestAndResumesTheStoredSignIn) {
  Client& first = Started("session.json");
  const UserInfo guest = first.CurrentUser();
  EXPECT_GT(guest.playerId, 0);
  EXPECT_FALSE(guest.registered);
  EXPECT_TRUE(first.IsStarted());
  EXPECT_TRUE(first.Connected());
  // Destroying the client leaves the session file as the only link to the guest. The user info
  // above is a copy, so it can still be compared afterwards.
  clients.clear();

  EXPECT_EQ(Started("session.json").CurrentUser().playerId, guest.playerId);
  // Another session file has no stored sign-in, so it gets a guest of its own on the same backend.
  EXPECT_NE(Started("other.json").CurrentUser().playerId, guest.playerId);
}

TEST_P(ClientTest, AnAccountIsReachedFromASecondDevice) {
  Client& phone = Started("phone.json");
  const auto registered =
      Wait<UserInfo>([&](auto reply) { phone.RegisterEmail("ada@example.org", "correct horse", reply); });
  ASSERT_TRUE(registered.ok()) << registered.failure().reason;
  EXPECT_EQ(registered.value().email, "ada@example.org");
  EXPECT_TRUE(phone.CurrentUser().registered);
  InventoryUpdate coins;
  coins.currencyChanges["currency.crankelCoins"] = 40;
  // These coins are the mark that shows later whether the tablet really reached the phone's
  // account.
  ASSERT_TRUE(Wait<Done>([&](auto reply) { phone.UpdateInventory(coins, reply); }).ok());

  Client& tablet = Started("tablet.json");
  const auto wrong = Wait<SessionToken>([&](auto reply) { tablet.LogIn("ada@example.org", "wrong horse", reply); });
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.failure().kind, FailureKind::Unauthorized);

  // A good login only hands back a token; the tablet stays its own guest until ApplyToken switches
  // the player.
  const auto token = Wait<SessionToken>([&](auto reply) { tablet.LogIn("ada@example.org", "correct horse", reply); });
  ASSERT_TRUE(token.ok()) << token.failure().reason;
  EXPECT_NE(tablet.CurrentUser().playerId, phone.CurrentUser().playerId) << "nothing changes before ApplyToken";
  const auto applied = Wait<UserInfo>([&](auto reply) { tablet.ApplyToken(token.value(), reply); });
  ASSERT_TRUE(applied.ok());
  EXPECT_EQ(tablet.CurrentUser().playerId, phone.CurrentUser().playerId);
  const auto inventory = Wait<Inventory>([&](auto reply) { tablet.ReadInventory(reply); });
  ASSERT_TRUE(inventory.ok());
  // The tablet never wrote coins, so the 40 can only come from the account it now shares with the
  // phone.
  EXPECT_EQ(inventory.value().currencies.at("currency.crankelCoins"), 40);
}

TEST_P(ClientTest, UpdatesApplyOnceAndRefusalsSayWhy) {
  Client& client = Started("session.json");
  InventoryUpdate update;
  // A fixed id lets the backend recognise the second sending as the same change.
  update.updateId = "update-0000000000000001";
  update.currencyChanges["currency.FixRoom"] = 2;
  update.newItems.push_back({"items.TapInfiniteData", Properties{{"level", "3"}, {"stage", "7"}}});
  // Both sendings must report success, since a client that lost the first answer has to be able to
  // repeat the update. The balance stays 2, where applying it twice would give 4.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Wait<Done>([&](auto reply) { client.UpdateInventory(update, reply); }).ok());
  const auto inventory = Wait<Inventory>([&](auto reply) { client.ReadInventory(reply); });
  ASSERT_TRUE(inventory.ok());
  EXPECT_EQ(inventory.value().currencies.at("currency.FixRoom"), 2);
  EXPECT_EQ(inventory.value().items.at("items.TapInfiniteData").at(0).properties.at("stage"), "7");

  InventoryUpdate bad;
  bad.currencyChanges["currency.Diamonds"] = 1;
  const auto refused = Wait<Done>([&](auto reply) { client.UpdateInventory(bad, reply); });
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().kind, FailureKind::Invalid);
  // The backend did answer, so this is a final refusal and not a case for sending the same update
  // again.
  EXPECT_FALSE(refused.failure().answerLost());
  EXPECT_NE(refused.failure().reason.find("currency.Diamonds"), std::string::npos);
}

TEST_P(ClientTest, PasswordResetByMailedCode) {
  Client& phone = Started("phone.json");
  ASSERT_TRUE(Wait<UserInfo>([&](auto reply) { phone.RegisterEmail("ada@example.org", "correct horse", reply); }));
  Client& tablet = Started("tablet.json");
  // The tablet is still a guest here: a code is asked for by address, without being signed in to
  // that account.
  ASSERT_TRUE(Wait<Done>([&](auto reply) { tablet.RequestPasswordCode("ada@example.org", reply); }).ok());
  const std::string code = LastCode();
  // LastCode gives an empty string when it finds no code, so the size check stops the test before
  // a useless code is tried.
  ASSERT_EQ(code.size(), 6u);
  // The code is the tablet's: the phone cannot use it.
  EXPECT_FALSE(Wait<Done>([&](auto reply) { phone.ConfirmPasswordCode(code, "a new password", reply); }).ok());
  ASSERT_TRUE(Wait<Done>([&](auto reply) { tablet.ConfirmPasswordCode(code, "a new password", reply); }).ok());

  // The phone's sign-in has ended; its next request finds that out.
  const auto ended = Wait<Inventory>([&](auto reply) { phone.ReadInventory(reply); });
  // The first request after the reset fails instead of quietly switching player; only the request
  // after it succeeds, under a new guest.
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.failure().kind, FailureKind::Unauthorized);
  // Read after the failure but before the next request, to have an id to compare the new guest
  // with.
  const std::int64_t account = phone.CurrentUser().playerId;
  EXPECT_TRUE(Wait<Inventory>([&](auto reply) { phone.ReadInventory(reply); }).ok());
  EXPECT_NE(phone.CurrentUser().playerId, account) << "the phone goes on as a new guest";
  const auto token = Wait<SessionToken>([&](auto reply) { tablet.LogIn("ada@example.org", "a new password", reply); });
  EXPECT_TRUE(token.ok());
}

TEST_P(ClientTest, EventsBoardsAnnouncementsAndServices) {
  Client& client = Started("session.json");
  ASSERT_TRUE(Wait<Done>([&](auto reply) { client.WriteStats("public", {{"alias", "Ada"}, {"avatar", "2"}}, reply); }));
  const auto stats = Wait<Stats>([&](auto reply) {
    client.ReadStats({"client", "public", "player", client.CurrentUser().playerId}, reply);
  });
  ASSERT_TRUE(stats.ok());
  EXPECT_EQ(stats.value().at("alias"), "Ada");

  InventoryUpdate progress;
  // Progress goes in as an item; the score refresh below carries no score, so the backend has to
  // work it out from this record.
  progress.newItems.push_back({"items.InfiniteData", Properties{{"level", "2"}, {"stage", "5"}}});
  ASSERT_TRUE(Wait<Done>([&](auto reply) { client.UpdateInventory(progress, reply); }));
  const ServiceRequest refresh{"LeaderboardsMS",
                               "SetLeaderboardScore",
                               {{"boardId", std::string("NormalInfinite")},
                                {"alias", std::string("Ada")},
                                {"avatar", std::string("2")},
                                {"isUserRegistered", false}}};
  const auto answer = Wait<bool>([&](auto reply) { client.CallService(refresh, reply); });
  ASSERT_TRUE(answer.ok());
  EXPECT_TRUE(answer.value());

  const auto events = Wait<Events>([&](auto reply) { client.ReadEvents(reply); });
  ASSERT_TRUE(events.ok() && events.value().running);
  // The test relies on the order of the running events: NormalInfinite is expected second.
  const EventInfo& infinite = events.value().running->at(1);
  EXPECT_EQ(infinite.name, "NormalInfinite");
  EXPECT_EQ(infinite.rank, 1);
  const auto board = Wait<Board>([&](auto reply) { client.ReadAssignedBoard(infinite.boardId, 0, 50, reply); });
  ASSERT_TRUE(board.ok());
  ASSERT_EQ(board.value().rows.size(), 1u);
  // Level 2 and stage 5 from the progress item fit this score as 2 * 1000 + 5.
  EXPECT_EQ(board.value().rows[0].score, 2005.0);
  EXPECT_EQ(board.value().rows[0].stats.at("alias"), "Ada");
  const auto claim = Wait<EventInfo>([&](auto reply) { client.ClaimEventRewards(infinite.id, reply); });
  ASSERT_FALSE(claim.ok());
  // The event is still in the running list, and claiming its rewards now is refused.
  EXPECT_EQ(claim.failure().kind, FailureKind::Refused);

  const auto list = Wait<std::vector<AnnouncementInfo>>([&](auto reply) { client.ReadAnnouncements(reply); });
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.value().size(), 1u);
  EXPECT_TRUE(list.value()[0].claimsAvailable);
  ASSERT_TRUE(Wait<Done>([&](auto reply) { client.MarkAnnouncementsRead({list.value()[0].id}, reply); }));
  ASSERT_TRUE(Wait<Done>([&](auto reply) { client.ClaimAnnouncementRewards({list.value()[0].id}, reply); }));
  const auto inventory = Wait<Inventory>([&](auto reply) { client.ReadInventory(reply); });
  // Nothing else in this test adds currency, so the 100 coins come from the claimed announcement.
  EXPECT_EQ(inventory.value().currencies.at("currency.crankelCoins"), 100);
}

TEST_P(ClientTest, RepliesComeThroughTheDeliveryFunctionInOrder) {
  std::mutex mutex;
  std::vector<std::function<void()>> posted;
  ClientOptions options;
  options.sessionFile = folder / "session.json";
  // The client hands finished replies to this function, which only stores them. The lock is needed
  // because it may be called from the client's worker while the test thread reads the list.
  options.deliver = [&](std::function<void()> task) {
    std::lock_guard lock(mutex);
    posted.push_back(std::move(task));
  };
  // Declared after the mutex and the list, so it is destroyed before them and its delivery
  // function never refers to something gone.
  Client client(MakeTransport(), options);
  std::vector<int> order;
  // The four requests are issued without waiting in between, so their order is up to the client
  // and not to the test.
  client.Start([&](const Outcome<Done>&) { order.push_back(0); });
  client.ReadInventory([&](const Outcome<Inventory>&) { order.push_back(1); });
  client.ReadEvents([&](const Outcome<Events>&) { order.push_back(2); });
  client.ReadAnnouncements([&](const Outcome<std::vector<AnnouncementInfo>>&) { order.push_back(3); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // The lock lasts for one pass of the loop, which leaves the worker a chance to post between
    // checks.
    std::lock_guard lock(mutex);
    if (posted.size() >= 4) break;
  }
  EXPECT_TRUE(order.empty()) << "nothing runs on the worker itself";
  std::lock_guard lock(mutex);
  // The callbacks run here, on the test thread, in the order they were posted. If fewer than four
  // arrived before the deadline, the comparison below fails.
  for (auto& task : posted) task();
  EXPECT_EQ(order, std::vector<int>({0, 1, 2, 3}));
}

// Each test runs once per route, with the route's name as suffix in place of an index.
INSTANTIATE_TEST_SUITE_P(BothWays, ClientTest, ::testing::Values(Way::Embedded, Way::Http), WayName);

}  // namespace
}  // namespace crankels::online::testing
