/*
 * Simulates the online backend for player tests: a server that holds accounts, and a client that
 * acts for whichever player is signed in on it. Inventory requests read or change the server at
 * the call, and the outcome reaches the caller later as a task in the world. Calls that need a
 * connection first pass through Online, which answers for them when there is none; the inventory
 * calls then use up a one-shot fault. The client holds references, so the server and the world
 * must outlive it, and a new client on the same server finds the old accounts and sign-in.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "online/online_client.h"

namespace crankels::testing {

// A backend in memory with the rules the real one keeps: batches are applied once per update id, currencies
// never go below 0, progress items never go backwards. Survives a game's restart, as a server would.
struct FakeServer {
  struct Account {
    online::Inventory inventory;
    std::set<std::string> appliedUpdates;
    std::string email;
    std::string password;
    // Instance ids count up over all items of the account, so two instances never share one.
    int instanceCounter = 0;
  };
  std::map<std::int64_t, Account> accounts;
  std::int64_t nextPlayer = 100;
  // The device's sign-in, which the client resumes at start.
  std::int64_t signedIn = 0;

  int updatesApplied = 0;
  int updatesRepeated = 0;

  // Creates an empty account without signing it in; the ids run 100, 101 and so on.
  std::int64_t Guest() {
    const std::int64_t id = nextPlayer++;
    accounts[id];
    return id;
  }

  // Level decides and stage breaks ties, so 3/1 is ahead of 2/9. Equal progress is not forward,
  // and a missing or unreadable number counts as 0.
  static bool Forward(const online::Properties& now, const online::Properties& stored) {
    const auto number = [](const online::Properties& p, const char* key) -> std::int64_t {
      const auto found = p.find(key);
      if (found == p.end()) return 0;
      try {
        return std::stoll(found->second);
      } catch (...) {
        return 0;
      }
    };
    return std::pair(number(now, "level"), number(now, "stage")) >
           std::pair(number(stored, "level"), number(stored, "stage"));
  }

  void Apply(std::int64_t player, const online::InventoryUpdate& update) {
    Account& account = accounts[player];
    // insert reports false for an id already there, which turns a resend into a no-op. An empty id
    // skips the check, so such a batch is applied each time it arrives.
    if (!update.updateId.empty() && !account.appliedUpdates.insert(update.updateId).second) {
      ++updatesRepeated;
      return;
    }
    ++updatesApplied;
    auto& inventory = account.inventory;
    // The floor loses the excess: 120 coins and a change of -500 leave 0, and a later +30 gives
    // 30.
    for (const auto& [id, amount] : update.currencyChanges)
      inventory.currencies[id] = std::max<std::int64_t>(0, inventory.currencies[id] + amount);
    const auto isProgress = [](const std::string& id) { return id.ends_with("Data"); };
    for (const auto& item : update.newItems) {
      auto& instances = inventory.items[item.itemId];
      // A progress item keeps one instance: a further one only moves the first forward, or is
      // dropped. Other items are appended below even if already held, so a batch applied twice
      // would show as two instances.
      if (isProgress(item.itemId) && !instances.empty()) {
        if (item.properties && Forward(*item.properties, instances.front().properties))
          instances.front().properties = *item.properties;
        continue;
      }
      instances.push_back({std::to_string(++account.instanceCounter), item.properties.value_or(online::Properties{})});
    }
    for (const auto& change : update.itemChanges) {
      auto& instances = inventory.items[change.itemId];
      // A change whose instance id is not held has no effect.
      for (auto& instance : instances)
        if (instance.instanceId == change.instanceId &&
            (!isProgress(change.itemId) || Forward(change.properties, instance.properties)))
          instance.properties = change.properties;
    }
  }
};

// What goes wrong with the next requests of a FakeClient.
enum class Fault { None, LoseRequest, LoseAnswer, Refuse };

// An online client over a FakeServer. Replies are posted to the world, as the real client does; faults can
// be set for the next inventory update or read, and the connection switched off and on.
class FakeClient : public online::OnlineClient {
 public:
  FakeClient(FakeServer& server, World& world) : server_(server), world_(world) {}

  Fault nextUpdate = Fault::None;
  Fault nextRead = Fault::None;
  bool startOnline = true;
  int updatesSent = 0;
  // Whether Start answers at once or waits for FinishStart.
  bool holdStart = false;

  // The listener hears only real changes, through the world. The task takes its own copy of the
  // listener and the new state, so a later switch does not alter it.
  void SetConnected(bool connected) {
    if (connected_ == connected) return;
    connected_ = connected;
    if (listener_) world_.Post([listener = listener_, connected] { listener(connected); });
  }
  void FinishStart() {
    // Emptying pendingStart_ before posting makes a second call do nothing.
    if (pendingStart_) Post(std::exchange(pendingStart_, {}), online::Done{});
  }

  void Start(online::Reply<online::Done> reply) override {
    if (server_.signedIn == 0) server_.signedIn = server_.Guest();
    connected_ = startOnline;
    started_ = true;
    if (holdStart) {
      // The client counts as started only when the held reply is delivered, not when FinishStart
      // is called.
      started_ = false;
      pendingStart_ = [this, reply](online::Outcome<online::Done> done) {
        started_ = true;
        if (reply) reply(std::move(done));
      };
      return;
    }
    Post(reply, online::Done{});
  }
  void Stop(online::Reply<online::Done> reply) override {
    // Stopping is final: no method clears stopped_, so reconnecting does not bring the client
    // back.
    stopped_ = true;
    Post(reply, online::Done{});
  }
  bool IsStarted() const override { return started_; }
  bool IsStopped() const override { return stopped_; }
  bool Connected() const override { return connected_ && !stopped_; }
  void SetConnectivityListener(std::function<void(bool)> listener) override { listener_ = std::move(listener); }
  // Unlike SetConnected, this tells the listener nothing.
  void DisableConnectivity() override { connected_ = false; }
  online::UserInfo CurrentUser() const override {
    online::UserInfo user;
    user.playerId = server_.signedIn;
    const auto found = server_.accounts.find(server_.signedIn);
    if (found != server_.accounts.end()) {
      user.email = found->second.email;
      user.registered = !user.email.empty();
    }
    return user;
  }

  void RegisterEmail(std::string email, std::string password, online::Reply<online::UserInfo> reply) override {
    if (!Online(reply)) return;
    auto& account = server_.accounts[server_.signedIn];
    account.email = std::move(email);
    account.password = std::move(password);
    Post(reply, CurrentUser());
  }
  void LogIn(std::string email, std::string password, online::Reply<online::SessionToken> reply) override {
    if (!Online(reply)) return;
    // Guests have no email and are skipped, so empty credentials cannot match one. The token is
    // the player id as text, such as 101, and signedIn stays as it is until ApplyToken.
    for (const auto& [id, account] : server_.accounts)
      if (!account.email.empty() && account.email == email && account.password == password)
        return Post(reply, online::SessionToken{std::to_string(id)});
    Post(reply, online::Failure{online::FailureKind::Unauthorized, "wrong credentials"});
  }
  void ApplyToken(online::SessionToken token, online::Reply<online::UserInfo> reply) override {
    if (!Online(reply)) return;
    server_.signedIn = std::stoll(token.value);
    Post(reply, CurrentUser());
  }
  void RequestPasswordCode(std::string, online::Reply<online::Done> reply) override { Unsupported(reply); }
  void ConfirmPasswordCode(std::string, std::string, online::Reply<online::Done> reply) override { Unsupported(reply); }
  void RequestEmailCode(std::string, online::Reply<online::Done> reply) override { Unsupported(reply); }
  void ConfirmEmailCode(std::string, std::string, online::Reply<online::Done> reply) override { Unsupported(reply); }
  void ReadStats(online::StatsQuery, online::Reply<online::Stats> reply) override {
    if (!Online(reply)) return;
    Post(reply, online::Stats{{"alias", "Gran"}, {"avatar", "2"}});
  }
  // Reports success but stores nothing, so ReadStats keeps its fixed answer.
  void WriteStats(std::string, online::Stats, online::Reply<online::Done> reply) override {
    if (!Online(reply)) return;
    Post(reply, online::Done{});
  }

  void ReadInventory(online::Reply<online::Inventory> reply) override {
    if (!Online(reply)) return;
    // exchange clears the fault, so just one read fails; an offline read has returned above and
    // leaves it set.
    if (std::exchange(nextRead, Fault::None) != Fault::None)
      return Post(reply, online::Failure{online::FailureKind::Timeout, "read lost"});
    // The inventory is copied now, so an update applied before the reply is delivered does not
    // show in it.
    Post(reply, server_.accounts[server_.signedIn].inventory);
  }
  void UpdateInventory(online::InventoryUpdate update, online::Reply<online::Done> reply) override {
    if (!Online(reply)) return;
    ++updatesSent;
    const Fault fault = std::exchange(nextUpdate, Fault::None);
    if (std::getenv("CRANKELS_HISTORY_SEED")) {
      std::printf("  update by %lld id %s fault %d:", static_cast<long long>(server_.signedIn), update.updateId.c_str(),
                  static_cast<int>(fault));
      for (const auto& [id, amount] : update.currencyChanges)
        std::printf(" %s %+lld", id.c_str(), static_cast<long long>(amount));
      for (const auto& item : update.newItems) std::printf(" new %s", item.itemId.c_str());
      for (const auto& item : update.itemChanges) std::printf(" change %s", item.itemId.c_str());
      std::printf("\n");
    }
    // Refuse and LoseRequest return before Apply, LoseAnswer after it. A caller sees the same
    // timeout for both losses and cannot tell whether the batch took effect, which is why a resend
    // needs the same update id.
    if (fault == Fault::Refuse) return Post(reply, online::Failure{online::FailureKind::Refused, "refused"});
    if (fault == Fault::LoseRequest) return Post(reply, online::Failure{online::FailureKind::Timeout, "lost"});
    server_.Apply(server_.signedIn, update);
    if (fault == Fault::LoseAnswer) return Post(reply, online::Failure{online::FailureKind::Timeout, "lost"});
    Post(reply, online::Done{});
  }

  void ReadEvents(online::Reply<online::Events> reply) override { Unsupported(reply); }
  void ReadBoard(std::string, std::int64_t, int, online::Reply<online::Board> reply) override { Unsupported(reply); }
  void ReadAssignedBoard(std::string, std::int64_t, int, online::Reply<online::Board> reply) override {
    Unsupported(reply);
  }
  void ClaimEventRewards(std::string, online::Reply<online::EventInfo> reply) override { Unsupported(reply); }
  void ReadAnnouncements(online::Reply<std::vector<online::AnnouncementInfo>> reply) override { Unsupported(reply); }
  void MarkAnnouncementsRead(std::vector<std::string>, online::Reply<online::Done> reply) override {
    Unsupported(reply);
  }
  void ClaimAnnouncementRewards(std::vector<std::string>, online::Reply<online::Done> reply) override {
    Unsupported(reply);
  }
  void CallService(online::ServiceRequest request, online::Reply<bool> reply) override {
    if (!Online(reply)) return;
    // boardId must hold a string, since std::get throws for another type.
    serviceCalls.push_back(request.endpoint + ":" + std::get<std::string>(request.arguments["boardId"]));
    Post(reply, true);
  }

  std::vector<std::string> serviceCalls;

 private:
  template <typename T, typename V>
  void Post(online::Reply<T> reply, V value) {
    if (!reply) return;
    // The task owns copies of the outcome and the reply, so it does not depend on the caller's
    // variables.
    world_.Post([reply, outcome = online::Outcome<T>(std::move(value))] { reply(outcome); });
  }
  template <typename T>
  bool Online(const online::Reply<T>& reply) {
    if (Connected()) return true;
    // The failure is posted here, so a caller that gets false must return without replying again.
    Post(reply, online::Failure{online::FailureKind::Offline, "offline"});
    return false;
  }
  template <typename T>
  void Unsupported(const online::Reply<T>& reply) {
    Post(reply, online::Failure{online::FailureKind::NotFound, "not in this fake"});
  }

  FakeServer& server_;
  World& world_;
  bool connected_ = false;
  bool started_ = false;
  bool stopped_ = false;
  std::function<void(bool)> listener_;
  std::function<void(online::Outcome<online::Done>)> pendingStart_;
};

}  // namespace crankels::testing
