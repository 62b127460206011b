#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/shell/error_ids.h"
#include "online/online_client.h"

namespace crankels {

// The game's side of the online client: readiness and connectivity, the signed-in player, the accounts, and
// the inventory as the game sees it: a snapshot of the last read and one update batch in which changes are
// staged before they are sent. It lives on the services facade's object, which is its only caller.
//
// Every answer of the client arrives through World::Post at the start of a frame; an answer that arrives after
// this component is gone is dropped. Each operation with callbacks calls exactly one of them, exactly once.
class BackendService : public Component {
  CRANKELS_COMPONENT(BackendService)
 public:
  using Properties = online::Properties;
  using Failed = std::function<void(ErrorSystem::ErrorIds)>;

  // client may be none: the backend is then switched off.
  explicit BackendService(online::OnlineClient* client);
  ~BackendService() override;

  // Whether the backend is switched on at all.
  bool initialize() const { return client_ != nullptr; }
  // Starts the client. Readiness follows when it has started, online or not.
  void Initialize();
  void Exit();

  bool IsReady() const;
  bool ConnectedToInternet() const;
  bool IsUserRegistered() const;
  bool IsBasicUserInfoReady() const { return basicInfoReady_; }
  bool UserInfoChanged() const { return userInfoChanged_; }
  // The signed-in player's id in decimal; empty while not ready or not known.
  std::string PlayerId() const;
  std::vector<std::string> GetBasicUserInfo() const;
  // Called with the new state whenever connectivity changes.
  Event<bool> onConnectivity;

  // Accounts. A failure while offline is NoInternetConnection, before anything is asked.
  void SignUp(std::string email, std::string password, std::function<void(std::string, std::string)> success,
              Failed failure);
  // Logs in, switches to that account's player and reads its inventory; success once all of that is done.
  void LogIn(std::string email, std::string password, std::function<void()> success, Failed failure);
  void AskForPasswordRecoveryCode(std::string email, std::function<void()> success, Failed failure);
  void EnterPasswordRecoveryCode(std::string code, std::string newPassword, std::function<void()> success,
                                 Failed failure);
  void AskForEmailUpdateCode(std::string newEmail, std::function<void()> success, Failed failure);
  void EnterEmailUpdateCode(std::string code, std::string password, std::function<void()> success, Failed failure);
  void SetBasicUserInfo(std::optional<std::string> alias, std::optional<std::string> avatar,
                        std::function<void()> success, Failed failure);

  // The inventory snapshot. Amounts are read into 32 bits, stopped at the ends of the range.
  // A snapshot is held only for the player it was read for: after a switch of player it no longer counts.
  bool HasSnapshot() const { return Snapshot() != nullptr; }
  std::int32_t GetCurrency(std::string_view id) const;
  std::optional<Properties> GetItemProperties(std::string_view id) const;
  // The number of instances of an item; -1 without a snapshot or when the item is not in it.
  std::int32_t GetItemCount(std::string_view id) const;

  // The update batch.
  void AddCurrency(std::string_view id, std::int32_t amount);
  void AddItem(std::string_view id);
  void UpdateItem(std::string_view id, Properties properties);
  bool IsItemBeingUpdated(std::string_view id) const;
  void ClearUpdateBuilder();
  bool BatchIsEmpty() const { return batch_.empty(); }

  // Reads the inventory again; callback runs when the read has ended, with the snapshot held or dropped.
  void LoadPlayerData(std::function<void()> callback);

  // How a send ended when it did not succeed.
  struct SendFailure {
    ErrorSystem::ErrorIds id = ErrorSystem::ErrorIds::DataNotSaved;
    // No answer came, so the batch may have been applied; sending it again under its id is safe.
    bool answerLost = false;
  };
  // Sends the batch under updateId. Accepted: the inventory is read again, callback runs after that read,
  // and each board of triggeredLeaderboards is asked to refresh. Refused or unanswered: failed runs while the
  // snapshot of before the send is still held, then the snapshot is dropped. A new batch is made either way.
  // An empty batch calls back at once.
  void SavePlayerData(std::string updateId, std::vector<std::string> triggeredLeaderboards,
                      std::function<void()> callback, std::function<void(SendFailure)> failed);

  void SetLeaderboardScore(const std::string& boardId);

 protected:
  void OnDestroy() override;

 private:
  // Wraps a reply so that it is dropped once this component is gone.
  template <typename T>
  online::Reply<T> Guarded(std::function<void(online::Outcome<T>)> body);
  bool CheckOnline(const Failed& failure) const;
  const online::Inventory* Snapshot() const;
  void FetchUserInfo(std::function<void(bool)> done);

  online::OnlineClient* client_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool started_ = false;
  bool basicInfoReady_ = false;
  bool userInfoChanged_ = false;
  std::string alias_;
  std::string avatar_ = "0";
  std::optional<online::Inventory> snapshot_;
  std::int64_t snapshotPlayer_ = 0;
  online::InventoryUpdate batch_;
};

}  // namespace crankels
