#pragma once
#include <memory>

#include "online/client.h"

namespace crankels {

// The online client of the web version. A page that is not cross-origin isolated (and a phone reaching the game
// over plain http never is) cannot run the native client's worker thread, so this one runs on the page's own
// thread and never waits: each request goes to the backend at the site's own address ("health", "v1/ROUTE")
// with the browser's fetch, and the next one leaves when its answer has come. It keeps the native client's
// promises: requests answer in order through the delivery function, the sign-in is resumed or a guest made at
// start, it is stored in the session file, and while offline it asks the backend's health every reconnect
// interval. An answer that is not the backend's JSON (a static host's page) counts as no answer.
class WebOnlineClient final : public online::OnlineClient {
 public:
  explicit WebOnlineClient(online::ClientOptions options);
  ~WebOnlineClient() override;
  WebOnlineClient(const WebOnlineClient&) = delete;
  WebOnlineClient& operator=(const WebOnlineClient&) = delete;

  void Start(online::Reply<online::Done> reply) override;
  void Stop(online::Reply<online::Done> reply) override;
  bool IsStarted() const override;
  bool IsStopped() const override;
  bool Connected() const override;
  void SetConnectivityListener(std::function<void(bool)> listener) override;
  void DisableConnectivity() override;
  online::UserInfo CurrentUser() const override;

  void RegisterEmail(std::string email, std::string password, online::Reply<online::UserInfo> reply) override;
  void LogIn(std::string email, std::string password, online::Reply<online::SessionToken> reply) override;
  void ApplyToken(online::SessionToken token, online::Reply<online::UserInfo> reply) override;
  void RequestPasswordCode(std::string email, online::Reply<online::Done> reply) override;
  void ConfirmPasswordCode(std::string code, std::string newPassword, online::Reply<online::Done> reply) override;
  void RequestEmailCode(std::string newEmail, online::Reply<online::Done> reply) override;
  void ConfirmEmailCode(std::string code, std::string password, online::Reply<online::Done> reply) override;

  void ReadStats(online::StatsQuery query, online::Reply<online::Stats> reply) override;
  void WriteStats(std::string visibility, online::Stats values, online::Reply<online::Done> reply) override;

  void ReadInventory(online::Reply<online::Inventory> reply) override;
  void UpdateInventory(online::InventoryUpdate update, online::Reply<online::Done> reply) override;

  void ReadEvents(online::Reply<online::Events> reply) override;
  void ReadBoard(std::string boardId, std::int64_t startRank, int maxRows, online::Reply<online::Board> reply) override;
  void ReadAssignedBoard(std::string boardId, std::int64_t startRank, int maxRows,
                         online::Reply<online::Board> reply) override;
  void ClaimEventRewards(std::string eventId, online::Reply<online::EventInfo> reply) override;

  void ReadAnnouncements(online::Reply<std::vector<online::AnnouncementInfo>> reply) override;
  void MarkAnnouncementsRead(std::vector<std::string> ids, online::Reply<online::Done> reply) override;
  void ClaimAnnouncementRewards(std::vector<std::string> ids, online::Reply<online::Done> reply) override;

  void CallService(online::ServiceRequest request, online::Reply<bool> reply) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace crankels
