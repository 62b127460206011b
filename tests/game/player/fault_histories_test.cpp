/*
 * Plays random histories and compares the fake server's final accounts with a model kept beside
 * the game. A History owns the server, the folder, the model and the current game; a restart
 * replaces only the game and drops from the model what was never written. Play gives the same
 * changes to the manager and to a cart for the model, and good writes of the buffer file mark the
 * model's commits as kept. CheckEveryAccount then removes the faults, lets both accounts settle
 * and compares. The order of the random draws is part of what a seed means.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/slot_limits.h"
#include "game/player/player_fixture.h"

// Seeded histories in which play and commits meet lost requests, lost answers, refusals, going offline, a
// second account, failed writes, log-outs and restarts at any step. Once everything is online again, each
// account's coins, stock, slots and progress online must equal a simple model's: the sum of every change that
// was committed and reached the disk or the backend, applied once.

namespace crankels::testing {
namespace {

using Progress = PlayerData::InfiniteData;
// The order is shared with the progress arrays and with changes in Model::Account; index 0 must
// stay the story, which CheckEveryAccount compares with GetStoryLevel.
constexpr std::array<const char*, 4> progressItems = {"items.StoryData", "items.SurvivalData", "items.InfiniteData",
                                                      "items.TapInfiniteData"};
constexpr std::array<PowerUpTypeID, 3> stockedPowerUps = {PowerUpTypeID::FixRoom, PowerUpTypeID::ClearSmoke,
                                                          PowerUpTypeID::TransformToGolfer};

struct ModelAccount {
  std::int64_t coins = 0;
  std::map<PowerUpTypeID, std::int64_t> stock;
  int slots = 0;
  std::array<Progress, 4> progress{};
};

struct Commit {
  std::int64_t owner = 0;
  PlayerDataCart cart;
  bool onDisk = false;
};

// What the backend should hold: every commit that survives, applied once to its owner.
class Model {
 public:
  void Add(Commit commit) { commits_.push_back(std::move(commit)); }
  void MarkAllOnDisk() {
    // A good write of the buffer covers the commits made so far, including earlier ones whose own
    // write failed.
    for (auto& commit : commits_) commit.onDisk = true;
  }
  // A restart loses the commits whose buffer never reached the disk.
  void Restart() {
    std::erase_if(commits_, [](const Commit& c) { return !c.onDisk; });
  }
  ModelAccount Account(std::int64_t player) const {
    ModelAccount account;
    for (const Commit& commit : commits_) {
      if (commit.owner != player) continue;
      // A plain sum with no floor at 0, which relies on Play never spending more than the model
      // holds.
      account.coins += commit.cart.money;
      for (const auto& [id, amount] : commit.cart.powerUps) account.stock[id] += amount;
      account.slots = std::min(maxExtraSlots, account.slots + commit.cart.slots);
      const std::array<std::optional<Progress>, 4> changes = {commit.cart.storyData, commit.cart.survivalData,
                                                              commit.cart.infiniteData, commit.cart.tapInfiniteData};
      // Only higher progress counts, as on the server, so a commit with an older result changes
      // nothing.
      for (std::size_t mode = 0; mode < changes.size(); ++mode)
        if (changes[mode] && *changes[mode] > account.progress[mode]) account.progress[mode] = *changes[mode];
    }
    return account;
  }

 private:
  std::vector<Commit> commits_;
};

ModelAccount Online(FakeServer& server, std::int64_t player) {
  ModelAccount account;
  auto& inventory = server.accounts[player].inventory;
  account.coins = inventory.currencies["currency.crankelCoins"];
  for (PowerUpTypeID id : stockedPowerUps)
    account.stock[id] = inventory.currencies["currency." + std::string(PowerUpName(id))];
  for (int slot = 1; slot <= maxExtraSlots; ++slot) {
    const std::size_t instances = inventory.items["items.ExtraSlot" + std::to_string(slot)].size();
    EXPECT_LE(instances, 1u) << "slot " << slot << " paid twice";
    account.slots += instances > 0 ? 1 : 0;
  }
  for (std::size_t mode = 0; mode < progressItems.size(); ++mode) {
    const auto& instances = inventory.items[progressItems[mode]];
    if (instances.empty()) continue;
    account.progress[mode] = {std::stoi(instances.front().properties.at("level")),
                              std::stoi(instances.front().properties.at("stage"))};
  }
  return account;
}

std::string Describe(const ModelAccount& a) {
  std::string text = "coins " + std::to_string(a.coins) + ", slots " + std::to_string(a.slots) + ", stock";
  for (PowerUpTypeID id : stockedPowerUps) {
    // Online fills in all three power-ups and the model just those it touched, so a missing one is
    // printed as 0 to keep the texts comparable.
    const auto found = a.stock.find(id);
    text += " " + std::to_string(found == a.stock.end() ? 0 : found->second);
  }
  text += ", progress";
  for (const Progress& p : a.progress) text += " " + std::to_string(p.level) + "/" + std::to_string(p.stage);
  return text;
}

class History {
 public:
  History(std::uint32_t seed, const std::filesystem::path& root)
      : random_(seed), folder_(root / ("history-" + std::to_string(seed))) {
    // Set before the first game starts, so no write of the buffer is missed. Failed writes and
    // other files leave the model alone.
    folder_.onWrite = [this](std::string_view name, bool ok) {
      if (name == OfflineBuffer::fileName && ok) model_.MarkAllOnDisk();
    };
    game_ = std::make_unique<GameRun>(server_, folder_);
    Frames(2);
    // The first player exists only once the client has started, so signedIn is read after the
    // frames; the second account is made but not signed in.
    first_ = server_.signedIn;
    second_ = server_.Guest();
    server_.accounts[first_].email = "first@example.org";
    server_.accounts[first_].password = "first-password";
    server_.accounts[second_].email = "second@example.org";
    server_.accounts[second_].password = "second-password";
  }
  ~History() {
    // The game must be gone before its folder is removed. The error_code overload reports a failed
    // removal instead of throwing out of the destructor.
    game_.reset();
    std::error_code error;
    std::filesystem::remove_all(folder_.root(), error);
  }
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  void Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      InjectFaults();
      if (trace_)
        std::printf("step %d: player %lld update fault %d read fault %d connected %d failWrites %d\n", step,
                    static_cast<long long>(server_.signedIn), static_cast<int>(game_->client().nextUpdate),
                    static_cast<int>(game_->client().nextRead), game_->client().Connected(), folder_.failWrites);
      switch (Pick(10)) {
        case 0:
          Restart();
          break;
        case 1:
          SwitchAccount();
          break;
        case 2:  // log-out
          if (trace_) std::printf("  log-out\n");
          game_->manager().CreateNewData(true);
          break;
        default:
          Play();
          break;
      }
      // Failed writes last for this step's action only; the frames below can write again. With 0
      // to 3 frames the next step may begin before replies have arrived.
      folder_.failWrites = false;
      Frames(Pick(4));
    }
  }

  // Brings every account online with no faults left and checks it against the model.
  void CheckEveryAccount(std::uint32_t seed) {
    folder_.failWrites = false;
    game_->client().nextUpdate = Fault::None;
    game_->client().nextRead = Fault::None;
    game_->client().SetConnected(true);
    // The list is built once, before any log-in: the other account first, then the current one.
    // The loop thus ends on the account it began with.
    for (std::int64_t player : {server_.signedIn == first_ ? second_ : first_, server_.signedIn}) {
      LogInAs(player);
      for (int round = 0; round < 3; ++round) {
        game_->manager().SavePlayerData();
        Frames(20);
      }
      const ModelAccount expected = model_.Account(player);
      const ModelAccount online = Online(server_, player);
      EXPECT_EQ(Describe(online), Describe(expected)) << "seed " << seed << ", player " << player;
    }
    const ModelAccount expected = model_.Account(server_.signedIn);
    const PlayerDataManager& manager = game_->manager();
    EXPECT_EQ(manager.GetMoneyQuantity(), expected.coins) << "seed " << seed;
    EXPECT_EQ(manager.GetSlotsQuantity(), expected.slots) << "seed " << seed;
    EXPECT_EQ(manager.GetStoryLevel(), expected.progress[0]) << "seed " << seed;
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm
  // open, so a seed may give another history with another standard library.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  void Frames(int n) { game_->Frames(n); }

  void InjectFaults() {
    FakeClient& client = game_->client();
    constexpr std::array<Fault, 9> faults = {Fault::None,        Fault::None,       Fault::None,
                                             Fault::None,        Fault::None,       Fault::None,
                                             Fault::LoseRequest, Fault::LoseAnswer, Fault::Refuse};
    // Six of the nine entries are None, so about a third of the steps get an update fault.
    // Assigning in each step also clears one that was not used.
    client.nextUpdate = faults[static_cast<std::size_t>(Pick(static_cast<int>(faults.size())))];
    client.nextRead = Pick(8) == 0 ? Fault::LoseAnswer : Fault::None;
    if (Pick(6) == 0) client.SetConnected(!client.Connected());
    folder_.failWrites = Pick(12) == 0;
  }

  void Play() {
    PlayerDataManager& manager = game_->manager();
    const std::int64_t owner = server_.signedIn;
    const ModelAccount known = model_.Account(owner);
    PlayerDataCart cart;
    // Draws run from -20 to 39, and spending stops at the model's balance: with 5 coins known, -20
    // becomes -5.
    const auto coins = static_cast<std::int32_t>(Pick(60) - 20);
    cart.money = coins < 0 ? static_cast<std::int32_t>(-std::min<std::int64_t>(-coins, known.coins)) : coins;
    manager.UpdateMoneyQuantity(cart.money);
    if (Pick(2) == 0) {
      const PowerUpTypeID id = stockedPowerUps[static_cast<std::size_t>(Pick(3))];
      const auto held = known.stock.count(id) ? known.stock.at(id) : 0;
      // Adds 0 to 3, or takes one if the model holds any; with none held the change is 0.
      const std::int32_t amount = Pick(2) == 0 ? Pick(4) : -static_cast<std::int32_t>(std::min<std::int64_t>(1, held));
      manager.UpdatePowerUpsQuantity(id, amount);
      cart.powerUps[id] += amount;
    }
    if (Pick(6) == 0 && known.slots < maxExtraSlots) {
      manager.UpdateSlotsQuantity();
      cart.slots = 1;
    }
    if (Pick(3) == 0) {
      // The draw may lie below what was already reached, which must then change neither side.
      const Progress progress{Pick(12), Pick(4)};
      switch (Pick(4)) {
        case 0:
          manager.UpdateStoryLevel(progress), cart.storyData = progress;
          break;
        case 1:
          manager.UpdateSurvivalData(progress), cart.survivalData = progress;
          break;
        case 2:
          manager.UpdateInfiniteData(progress), cart.infiniteData = progress;
          break;
        default:
          manager.UpdateTapInfiniteData(progress), cart.tapInfiniteData = progress;
          break;
      }
    }
    const bool empty = cart.CheckIfEmpty();
    if (trace_)
      std::printf("  commit by %lld: coins %d slots %d story %d\n", static_cast<long long>(owner), cart.money,
                  cart.slots, cart.storyData ? cart.storyData->level : -1);
    // The commit enters the model before the save, since a buffer write during SavePlayerData
    // marks only commits already there; added afterwards, it could be dropped at a restart
    // although the buffer held it.
    if (!empty) model_.Add({owner, cart, false});
    manager.SavePlayerData();
    // With the backend switched on a commit goes to disk in the buffer before anything else happens.
  }

  void Restart() {
    if (trace_) std::printf("  restart\n");
    game_.reset();
    // The old game ends first, so a buffer write during its shutdown would still count. The server
    // and the folder carry over to the next game.
    model_.Restart();
    folder_.failWrites = false;
    game_ = std::make_unique<GameRun>(server_, folder_);
    Frames(Pick(3));
  }

  void SwitchAccount() {
    if (trace_) std::printf("  switch account\n");
    LogInAs(server_.signedIn == first_ ? second_ : first_);
  }

  void LogInAs(std::int64_t player) {
    if (server_.signedIn == player) return;
    const std::string email = player == first_ ? "first@example.org" : "second@example.org";
    const std::string password = player == first_ ? "first-password" : "second-password";
    bool done = false;
    game_->services().LogIn(
        email, password,
        [this, &done] {
          // Synchronizing inside the callback makes it start before done ends the wait, so no step
          // can play in between.
          game_->manager().SynchronizeLocalPlayerData(true, true);
          done = true;
        },
        [&done](ErrorSystem::ErrorIds) { done = true; });
    for (int i = 0; i < 20 && !done; ++i) Frames(1);
    if (!done) return;
    if (server_.signedIn != player) {
      // The log-in failed (offline): try again once online, as a player would.
      game_->client().SetConnected(true);
      Frames(2);
      LogInAs(player);
    }
  }

  bool trace_ = std::getenv("CRANKELS_HISTORY_SEED") != nullptr;
  std::mt19937 random_;
  FakeServer server_;
  FlakyFolder folder_;
  Model model_;
  std::unique_ptr<GameRun> game_;
  std::int64_t first_ = 0;
  std::int64_t second_ = 0;
};

TEST(FaultHistoriesTest, AThousandHistoriesEndAsTheModelSays) {
  const std::filesystem::path root =
      std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  // Only the unique name of this folder is used, to keep runs apart under root.
  TempFolder unused;
  Log::SetQuiet(true);
  std::uint32_t first = 1;
  std::uint32_t last = 1000;
  if (const char* only = std::getenv("CRANKELS_HISTORY_SEED"))
    first = last = static_cast<std::uint32_t>(std::atoi(only));
  for (std::uint32_t seed = first; seed <= last; ++seed) {
    History history(seed, root / unused.path().filename());
    history.Run(25);
    history.CheckEveryAccount(seed);
    // Stops at the first bad seed; the log is still turned back on below.
    if (::testing::Test::HasFailure()) break;
  }
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace crankels::testing
