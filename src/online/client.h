#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "online/link.h"
#include "online/online_client.h"
#include "online/transport.h"

namespace crankels::online {

// Hands a finished reply to the thread that should run it; the game posts it to its World.
using Deliver = std::function<void(std::function<void()>)>;

struct ClientOptions {
  // Where the sign-in and the device id are kept; one file per backend, so that switching backends
  // overwrites nothing. Empty: kept in memory only.
  std::filesystem::path sessionFile;
  // Empty: replies run on the link's thread.
  Deliver deliver;
  // How often an offline client checks whether the backend can be reached again.
  std::chrono::milliseconds reconnectInterval{5000};
  std::chrono::milliseconds startTimeout{3000};
  std::chrono::milliseconds requestTimeout{10000};
};

// The OnlineClient over a Link: it builds each request, reads its answer, keeps the sign-in (resumed or a guest
// made at start, and stored in the session file) and, while offline, asks the backend's health every reconnect
// interval. A request never blocks its caller; requests reach the backend in the order they were made, and their
// replies are handed on in that order through the delivery function.
class Client final : public OnlineClient {
 public:
  // Over a Transport, sent from a worker thread of the client's own.
  Client(std::unique_ptr<Transport> transport, ClientOptions options);
  Client(std::unique_ptr<Link> link, ClientOptions options);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void Start(Reply<Done> reply) override;
  void Stop(Reply<Done> reply) override;
  bool IsStarted() const override;
  bool IsStopped() const override;
  bool Connected() const override;
  void SetConnectivityListener(std::function<void(bool)> listener) override;
  void DisableConnectivity() override;
  UserInfo CurrentUser() const override;

  void RegisterEmail(std::string email, std::string password, Reply<UserInfo> reply) override;
  void LogIn(std::string email, std::string password, Reply<SessionToken> reply) override;
  void ApplyToken(SessionToken token, Reply<UserInfo> reply) override;
  void RequestPasswordCode(std::string email, Reply<Done> reply) override;
  void ConfirmPasswordCode(std::string code, std::string newPassword, Reply<Done> reply) override;
  void RequestEmailCode(std::string newEmail, Reply<Done> reply) override;
  void ConfirmEmailCode(std::string code, std::string password, Reply<Done> reply) override;

  void ReadStats(StatsQuery query, Reply<Stats> reply) override;
  void WriteStats(std::string visibility, Stats values, Reply<Done> reply) override;

  void ReadInventory(Reply<Inventory> reply) override;
  void UpdateInventory(InventoryUpdate update, Reply<Done> reply) override;

  void ReadEvents(Reply<Events> reply) override;
  void ReadBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<Board> reply) override;
  void ReadAssignedBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<Board> reply) override;
  void ClaimEventRewards(std::string eventId, Reply<EventInfo> reply) override;

  void ReadAnnouncements(Reply<std::vector<AnnouncementInfo>> reply) override;
  void MarkAnnouncementsRead(std::vector<std::string> ids, Reply<Done> reply) override;
  void ClaimAnnouncementRewards(std::vector<std::string> ids, Reply<Done> reply) override;

  void CallService(ServiceRequest request, Reply<bool> reply) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace crankels::online
