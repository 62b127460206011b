/*
 * Runs whole game sessions against a fake server and a folder that both outlive each run, so a
 * restart is simply a second GameRun. Changes gather in a cart; a commit applies them to the local
 * record and, with the backend on, keeps them in a buffer until the server has confirmed them. The
 * tests therefore compare three places: what the manager shows, what the server's account holds
 * and what the files contain. Answers arrive only as frames run, so a test settles the game before
 * it trusts the signed-in player or the server's amounts. A fault must be set before the send it
 * should hit starts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "game/player/player_fixture.h"
#include "game/player/save_codec.h"

namespace crankels::testing {
namespace {

using ErrorSystem::ErrorIds;

// Reads the server's own balance, not the manager's, so a test can tell coins that arrived from
// coins that are only shown out of the buffer.
std::int64_t Coins(FakeServer& server, std::int64_t player) {
  return server.accounts[player].inventory.currencies["currency.crankelCoins"];
}

class PlayerDataManagerTest : public ::testing::Test {
 protected:
  PlayerDataManagerTest() : folder(temp.path()) {}
  // Gives nullopt both when the file is missing and when its bytes don't decode, so it can't tell
  // the two apart.
  std::optional<PlayerData> SavedRecord() {
    const auto bytes = folder.Read("playerdata.dat");
    if (!bytes) return std::nullopt;
    return SaveCodec::DecodePlayerData(*bytes).value;
  }

  // Must stay declared before the folder, which is built from its path; members are built in this
  // order and destroyed in reverse.
  TempFolder temp;
  FlakyFolder folder;
  FakeServer server;
};

TEST_F(PlayerDataManagerTest, WithTheBackendOffEveryCommitStaysLocalAndTheFlagStaysSet) {
  {
    // The inner scope ends this run before the next one starts, so the second manager can know the
    // values only from the files.
    GameRun game(server, folder, /*backendOn=*/false);
    EXPECT_TRUE(game.manager().DataIsReady());
    // A fresh record already has an entry for every power-up, although nothing was on disk.
    EXPECT_EQ(game.manager().playerData().powerUpsQuantity.size(), allPowerUps.size());
    game.manager().UpdateMoneyQuantity(40);
    game.manager().UpdatePowerUpsQuantity(PowerUpTypeID::FixRoom, 2);
    EXPECT_EQ(game.manager().GetMoneyQuantity(), 0) << "the cart shows only once committed";
    game.manager().SavePlayerData();
    EXPECT_TRUE(game.manager().DataIsReady());
    EXPECT_EQ(game.manager().GetMoneyQuantity(), 40);
    // An empty commit still writes what lives outside the cart.
    game.manager().UpdateSudokuDifficulty(3);
    game.manager().SavePlayerData();
  }
  GameRun again(server, folder, false);
  EXPECT_EQ(again.manager().GetMoneyQuantity(), 40);
  EXPECT_EQ(again.manager().CheckPowerUpQuantity(PowerUpTypeID::FixRoom), 2);
  EXPECT_EQ(again.manager().GetSudokuDifficulty(), 3);
  // No account came into being, so the 40 coins read back above can't have come from the server.
  EXPECT_EQ(server.accounts.size(), 0u);
}

TEST_F(PlayerDataManagerTest, AnOfflineCommitIsSentWhenTheConnectionComesBack) {
  GameRun game(server, folder, true, /*startOnline=*/false);
  game.Settle();
  EXPECT_TRUE(game.manager().DataIsReady());
  game.manager().UpdateMoneyQuantity(25);
  game.manager().UpdateStoryLevel({2, 1});
  game.manager().SavePlayerData();
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 25);
  // The last selection lives in the record, not in the cart, so this commit has nothing to buffer
  // but must still reach the file.
  game.manager().UpdateLastSelectedPowerUps({PowerUpTypeID::ClearSmoke});
  game.manager().SavePlayerData();  // empty cart, offline
  EXPECT_EQ(SavedRecord()->lastSelectedPowerUps, std::vector<PowerUpTypeID>{PowerUpTypeID::ClearSmoke});

  game.client().SetConnected(true);
  game.Settle();
  const std::int64_t player = server.signedIn;
  EXPECT_EQ(Coins(server, player), 25);
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 25);
  EXPECT_EQ(game.manager().GetStoryLevel(), (PlayerData::InfiniteData{2, 1}));
  // A confirmed send must leave the buffer. The buffer is laid over the inventory, so 25 left here
  // on top of the server's 25 would show as 50 after a rebuild.
  EXPECT_FALSE(game.manager().offlineBuffer().Buffer(std::to_string(player)));
}

TEST_F(PlayerDataManagerTest, ACommitWhileTheBackendStartsIsKeptLikeAnOfflineOne) {
  // The start is held open until FinishStart, so the commit below falls into the time when the
  // device is online but no player data has been read.
  GameRun game(server, folder, true, true, /*holdStart=*/true);
  game.Frames(3);
  EXPECT_FALSE(game.manager().DataIsReady());
  game.manager().UpdateMoneyQuantity(10);
  game.manager().SavePlayerData();
  game.client().FinishStart();
  game.Settle();
  EXPECT_EQ(Coins(server, server.signedIn), 10);
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 10) << "the rebuild from the inventory keeps it";
}

// A change made while a send waits for its answer is neither wiped nor sent twice, and an answer that was lost
// makes the same changes go again under the same id, so the backend applies them once.
TEST_F(PlayerDataManagerTest, CommitsAreQueuedAndEachChangeAppliedOnce) {
  GameRun game(server, folder);
  game.Settle();
  const std::int64_t player = server.signedIn;
  // The server applies this update but its answer never arrives, so the manager can't know whether
  // the 5 coins were paid.
  game.client().nextUpdate = Fault::LoseAnswer;
  game.manager().UpdateMoneyQuantity(5);
  game.manager().SavePlayerData();
  // Not ready means that a send is still under way; the 7 coins committed next have to wait behind
  // it.
  EXPECT_FALSE(game.manager().DataIsReady());
  game.manager().UpdateMoneyQuantity(7);
  game.manager().SavePlayerData();
  game.Settle();
  EXPECT_EQ(Coins(server, player), 5);
  // Shows 5 unconfirmed plus 7 waiting, while the server holds just the first 5.
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 12);
  // The division gives the frames in one retry interval, the cast cuts off the fraction, and two
  // more frames carry the game past the moment of the retry.
  game.Frames(static_cast<int>(PlayerDataManager::retrySeconds / frameSeconds) + 2);
  game.Settle();
  // Sent again under a new id, the first 5 would be paid twice and the total would be 17.
  EXPECT_EQ(Coins(server, player), 12) << "the lost send went again on its own, then the waiting one";
  EXPECT_EQ(server.updatesRepeated, 1);
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 12);
}

TEST_F(PlayerDataManagerTest, ASendWhoseAnswerWasLostIsNotPaidAgainAfterARestart) {
  std::int64_t player = 0;
  {
    GameRun game(server, folder);
    game.Settle();
    player = server.signedIn;
    game.client().nextUpdate = Fault::LoseAnswer;
    game.manager().UpdatePowerUpsQuantity(PowerUpTypeID::FixRoom, 3);
    game.manager().UpdateSlotsQuantity();
    game.manager().SavePlayerData();
    // The run ends with the send applied on the server but unconfirmed here, so its id and changes
    // survive only in the folder.
    game.Settle();
  }
  GameRun again(server, folder);
  again.Settle();
  // Settle returns at the first ready moment from its fourth frame on; the second call gives
  // anything started after that at least four more frames.
  again.Settle();
  // Stays 3, where a second payment would give 6. Likewise the slot is granted once: a repeat
  // would have added the second slot.
  EXPECT_EQ(server.accounts[player].inventory.currencies["currency.FixRoom"], 3);
  EXPECT_EQ(server.accounts[player].inventory.items["items.ExtraSlot1"].size(), 1u);
  EXPECT_TRUE(server.accounts[player].inventory.items["items.ExtraSlot2"].empty());
  EXPECT_EQ(again.manager().CheckPowerUpQuantity(PowerUpTypeID::FixRoom), 3);
  EXPECT_EQ(again.manager().GetSlotsQuantity(), 1);
}

TEST_F(PlayerDataManagerTest, ARefusedSendStaysBufferedAndShowsOverTheInventory) {
  GameRun game(server, folder);
  game.Settle();
  const std::int64_t player = server.signedIn;
  // Set behind the manager's back, so the 70 expected below can appear only if the refresh really
  // reads the inventory again: 100 from the server minus 30 from the buffer.
  server.accounts[player].inventory.currencies["currency.crankelCoins"] = 100;
  std::vector<ErrorIds> messages;
  auto subscription = game.manager().onMessage.Subscribe([&](ErrorIds id) { messages.push_back(id); });
  game.client().nextUpdate = Fault::Refuse;
  game.manager().UpdateMoneyQuantity(-30);
  game.manager().SavePlayerData();
  game.Settle();
  EXPECT_EQ(messages, std::vector<ErrorIds>{ErrorIds::DataNotSaved});
  EXPECT_EQ(Coins(server, player), 100);
  game.manager().ForceRefreshPlayerData();
  game.Settle();
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 70) << "the rebuild lays the buffer over the inventory";
  EXPECT_EQ(Coins(server, player), 70) << "and the refresh sent it";
}

TEST_F(PlayerDataManagerTest, AFailedSendIsToldOncePerCommitAndNotForTheStartUpSend) {
  // Shared by both runs on purpose: the count has to stay at one from the first failure through
  // the retry and the restart.
  std::vector<ErrorIds> messages;
  {
    GameRun game(server, folder);
    game.Settle();
    auto subscription = game.manager().onMessage.Subscribe([&](ErrorIds id) { messages.push_back(id); });
    game.client().nextUpdate = Fault::LoseAnswer;
    game.manager().UpdateMoneyQuantity(5);
    game.manager().SavePlayerData();
    game.Settle();
    EXPECT_EQ(messages.size(), 1u) << "the commit's send failed";
    // Its retry goes unanswered too, while the device still reads as online.
    game.client().nextUpdate = Fault::LoseAnswer;
    game.Frames(static_cast<int>(PlayerDataManager::retrySeconds / frameSeconds) + 2);
    game.Settle();
    EXPECT_EQ(messages.size(), 1u) << "a retry of the same send says nothing again";
    // Silence alone would also fit a retry that never happened; the repeated id seen by the server
    // rules that out.
    EXPECT_EQ(server.updatesRepeated, 1) << "the retry went";
  }
  // The next start sends the old buffer first; a refusal of it is not told.
  GameRun again(server, folder);
  auto subscription = again.manager().onMessage.Subscribe([&](ErrorIds id) { messages.push_back(id); });
  // Set before the first frame, as the old buffer goes out while the game starts up.
  again.client().nextUpdate = Fault::Refuse;
  again.Settle();
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PlayerDataManagerTest, BufferedChangesGoOnlyToThePlayerWhoMadeThem) {
  GameRun game(server, folder);
  game.Settle();
  const std::int64_t first = server.signedIn;
  // Both accounts get credentials so that the test can log in to the second and later return to
  // the first.
  server.accounts[first].email = "first@example.org";
  server.accounts[first].password = "password1";
  const std::int64_t second = server.Guest();
  server.accounts[second].email = "second@example.org";
  server.accounts[second].password = "password2";

  game.client().SetConnected(false);
  game.Frames(2);
  game.manager().UpdateMoneyQuantity(50);
  game.manager().SavePlayerData();
  game.client().SetConnected(true);
  game.client().nextUpdate = Fault::LoseRequest;  // the online attempt fails, so the coins stay buffered
  game.Settle();
  // Both callbacks raise the same counter, so the check also catches a log-in that reports twice
  // or not at all.
  int outcomes = 0;
  game.services().LogIn(
      "second@example.org", "password2", [&] { ++outcomes; }, [&](ErrorIds) { ++outcomes; });
  game.Settle();
  ASSERT_EQ(outcomes, 1);
  game.manager().SynchronizeLocalPlayerData(true, true);
  game.manager().UpdateMoneyQuantity(1);
  game.manager().SavePlayerData();
  game.Settle();
  // The first player's 50 coins are still buffered at this point; sent to whoever is signed in,
  // they would make this 51.
  EXPECT_EQ(Coins(server, second), 1);
  EXPECT_EQ(Coins(server, first), 0);
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 1);

  game.services().LogIn(
      "first@example.org", "password1", [] {}, [](ErrorIds) {});
  game.Settle();
  game.manager().SynchronizeLocalPlayerData(true, true);
  // The cart is empty here, so the 50 coins that now arrive can only come from the buffer kept for
  // this player.
  game.manager().SavePlayerData();
  game.Settle();
  EXPECT_EQ(Coins(server, first), 50);
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 50);
}

TEST_F(PlayerDataManagerTest, ProgressOnlineNeverGoesBackAfterALogOut) {
  GameRun game(server, folder);
  game.Settle();
  game.manager().UpdateStoryLevel({9, 2});
  game.manager().SavePlayerData();
  game.Settle();
  game.manager().CreateNewData(true);  // log-out
  EXPECT_FALSE(folder.Exists("playerdata.dat"));
  // Lower than the stored {9, 2}, as when someone plays as new before the online progress has been
  // read.
  game.manager().UpdateStoryLevel({1, 0});
  game.manager().SavePlayerData();
  game.Settle();
  const auto& story = server.accounts[server.signedIn].inventory.items["items.StoryData"];
  // Progress is a single item whose text properties are compared; a second item would leave two
  // answers to which level counts.
  ASSERT_EQ(story.size(), 1u);
  EXPECT_EQ(story.front().properties.at("level"), "9");
  EXPECT_EQ(game.manager().GetStoryLevel(), (PlayerData::InfiniteData{9, 2}));
}

TEST_F(PlayerDataManagerTest, LogInReportsExactlyOneOutcome) {
  GameRun game(server, folder);
  game.Settle();
  const std::int64_t other = server.Guest();
  server.accounts[other].email = "gran@example.org";
  server.accounts[other].password = "knitting";
  struct Case {
    const char* password;
    int successes;
    int failures;
  };
  // The wrong password goes first, so the success after it also shows that a failed attempt
  // doesn't block the next one, and the last sign-in is the other account.
  for (const Case& c : {Case{"wrong", 0, 1}, Case{"knitting", 1, 0}}) {
    int successes = 0;
    std::vector<ErrorIds> failures;
    game.services().LogIn(
        "gran@example.org", c.password, [&] { ++successes; }, [&](ErrorIds id) { failures.push_back(id); });
    game.Settle();
    EXPECT_EQ(successes, c.successes) << c.password;
    EXPECT_EQ(static_cast<int>(failures.size()), c.failures) << c.password;
    for (ErrorIds id : failures) EXPECT_EQ(id, ErrorIds::IncorrectCredentials);
    // Must hold after the refusal too, or whoever waits for the user info would wait forever.
    EXPECT_TRUE(game.services().IsBasicUserInfoReady());
  }
  EXPECT_EQ(server.signedIn, other);
}

TEST_F(PlayerDataManagerTest, SumsAndWideAmountsSaturate) {
  GameRun game(server, folder);
  game.Settle();
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  // 2 to the power of 40 doesn't fit the game's 32-bit amounts, whose largest value is 2147483647;
  // cutting off the high bits would read it as 0.
  server.accounts[server.signedIn].inventory.currencies["currency.PutOutFire"] = std::int64_t{1} << 40;
  game.manager().ForceRefreshPlayerData();
  game.Settle();
  EXPECT_EQ(game.manager().CheckPowerUpQuantity(PowerUpTypeID::PutOutFire), most);
  game.manager().UpdateMoneyQuantity(most);
  game.manager().UpdateMoneyQuantity(most);
  // Checked in the cart, before any commit: a wrapping sum of the two would come to -2.
  EXPECT_EQ(game.manager().dataCart().money, most);
}

TEST_F(PlayerDataManagerTest, ADamagedSaveIsSetAsideAndAFreshRecordUsed) {
  PlayerData saved;
  saved.money = 77;
  std::string bytes = SaveCodec::Encode(saved);
  // One flipped bit is enough for the codec to refuse the whole file.
  bytes[bytes.size() / 2] ^= 0x10;
  folder.Replace("playerdata.dat", bytes);
  // Starts before the run, because the manager reads its file while it is being set up.
  LogCapture log;
  GameRun game(server, folder, false);
  EXPECT_EQ(game.manager().GetMoneyQuantity(), 0);
  EXPECT_TRUE(log.Contains("Failed to deserialize. Reason: "));
  EXPECT_EQ(folder.Read("playerdata.dat.damaged"), bytes);
  game.manager().SavePlayerData();
  EXPECT_EQ(folder.Read("playerdata.dat.damaged"), bytes) << "a write never replaces the damaged file";
}

TEST_F(PlayerDataManagerTest, CheckIfDataIsReadyCallsBackOnceTheSendHasEnded) {
  GameRun game(server, folder);
  game.Settle();
  game.manager().UpdateMoneyQuantity(3);
  game.manager().SavePlayerData();
  int called = 0;
  // Starts at -1 so that a callback that came too early and saw 0 differs from one that never
  // came.
  int coinsSeen = -1;
  game.manager().CheckIfDataIsReady([&] {
    ++called;
    coinsSeen = game.manager().GetMoneyQuantity();
  });
  EXPECT_EQ(called, 0);
  game.Settle();
  // Further frames after the call, to show that the callback isn't repeated on each ready frame.
  game.Frames(2);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(coinsSeen, 3);
}

}  // namespace
}  // namespace crankels::testing
