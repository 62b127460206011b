#include <random>

#include "client_fixture.h"
#include "engine/core/log.h"

namespace crankels::online::testing {
namespace {

// A way to the backend that loses requests and answers at random, and whose backend can be restarted.
class FlakyTransport final : public Transport {
 public:
  struct Shared {
    std::mutex mutex;
    std::shared_ptr<backend::Service> service;
    std::mt19937 random;
    double loseRequest = 0;
    double loseAnswer = 0;
  };
  explicit FlakyTransport(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  WireResponse Exchange(const WireRequest& request) override {
    std::lock_guard lock(shared_->mutex);
    std::uniform_real_distribution<double> unit(0, 1);
    if (unit(shared_->random) < shared_->loseRequest) return {};
    backend::EmbeddedTransport inner(shared_->service);
    WireResponse response = inner.Exchange(request);
    if (unit(shared_->random) < shared_->loseAnswer) return {};
    return response;
  }

 private:
  std::shared_ptr<Shared> shared_;
};

// What a careful game keeps: the changes not yet known to be applied, each with its update id, in order.
struct Pending {
  InventoryUpdate update;
  std::int64_t coins = 0;
  std::pair<int, int> progress;
};

// Seeded histories of play in which requests and answers are lost, the backend restarts and the client
// restarts. Changes are sent again under their update id until an answer comes; once everything is through,
// the inventory equals a simple model's: every change applied exactly once, in order.
TEST(FaultTest, LostRequestsAnswersAndRestartsApplyEveryChangeOnce) {
  const auto folder = std::filesystem::temp_directory_path() / ("crankels-faults-" + std::to_string(getpid()));
  Log::SetQuiet(true);
  constexpr int kHistories = 100;
  constexpr int kSteps = 25;
  for (int history = 0; history < kHistories; ++history) {
    std::filesystem::remove_all(folder);
    auto shared = std::make_shared<FlakyTransport::Shared>();
    shared->random.seed(static_cast<unsigned>(history));
    shared->service = backend::EmbeddedTransport::OpenFolder(folder / "backend");
    std::mt19937 random(static_cast<unsigned>(history) + 1000u);
    std::uniform_real_distribution<double> unit(0, 1);

    ClientOptions options;
    options.sessionFile = folder / "session.json";
    options.reconnectInterval = std::chrono::milliseconds(1);
    auto client = std::make_unique<Client>(std::make_unique<FlakyTransport>(shared), options);
    Wait<Done>([&](auto reply) { client->Start(reply); });

    std::int64_t modelCoins = 0;
    std::pair<int, int> modelProgress{0, 0};
    std::vector<Pending> pending;
    std::int64_t player = 0;
    int made = 0;

    const auto sendPending = [&] {
      while (!pending.empty()) {
        const auto outcome = Wait<Done>([&](auto reply) { client->UpdateInventory(pending.front().update, reply); });
        if (!outcome.ok()) {
          ASSERT_TRUE(outcome.failure().answerLost()) << outcome.failure().reason;
          return;
        }
        modelCoins = std::max<std::int64_t>(0, modelCoins + pending.front().coins);
        modelProgress = std::max(modelProgress, pending.front().progress);
        pending.erase(pending.begin());
      }
    };

    shared->loseRequest = 0.15;
    shared->loseAnswer = 0.15;
    for (int step = 0; step < kSteps; ++step) {
      const double event = unit(random);
      if (event < 0.08) {
        // The backend restarts; its database is what it committed.
        std::lock_guard lock(shared->mutex);
        shared->service.reset();
        shared->service = backend::EmbeddedTransport::OpenFolder(folder / "backend");
      } else if (event < 0.14) {
        // The game restarts; the client resumes its stored sign-in, the pending changes are on disk.
        client = std::make_unique<Client>(std::make_unique<FlakyTransport>(shared), options);
        Wait<Done>([&](auto reply) { client->Start(reply); });
      } else {
        Pending change;
        change.coins = static_cast<std::int64_t>(random() % 41) - 15;
        change.progress = {static_cast<int>(random() % 6), static_cast<int>(random() % 4)};
        change.update.updateId = "history-" + std::to_string(history) + "-change-" + std::to_string(made++);
        change.update.currencyChanges["currency.crankelCoins"] = change.coins;
        change.update.newItems.push_back(
            {"items.StoryData", Properties{{"level", std::to_string(change.progress.first)},
                                           {"stage", std::to_string(change.progress.second)}}});
        pending.push_back(change);
      }
      sendPending();
      if (client->CurrentUser().playerId != 0) {
        if (player == 0) player = client->CurrentUser().playerId;
        ASSERT_EQ(client->CurrentUser().playerId, player) << "history " << history << " changed player";
      }
    }

    // Back online for good: everything goes through, and the backend holds exactly the model.
    shared->loseRequest = 0;
    shared->loseAnswer = 0;
    for (int attempt = 0; attempt < 50 && !pending.empty(); ++attempt) {
      sendPending();
      if (!pending.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(pending.empty()) << "history " << history;
    const auto inventory = Wait<Inventory>([&](auto reply) { client->ReadInventory(reply); });
    ASSERT_TRUE(inventory.ok()) << "history " << history;
    const auto& currencies = inventory.value().currencies;
    const auto coins = currencies.contains("currency.crankelCoins") ? currencies.at("currency.crankelCoins") : 0;
    EXPECT_EQ(coins, modelCoins) << "history " << history;
    if (made > 0) {
      const auto& story = inventory.value().items.at("items.StoryData").at(0).properties;
      EXPECT_EQ(std::make_pair(std::stoi(story.at("level")), std::stoi(story.at("stage"))), modelProgress)
          << "history " << history;
    }
    client.reset();
  }
  std::filesystem::remove_all(folder);
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace crankels::online::testing
