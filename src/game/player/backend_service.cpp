/*
 * Stands between the game and the online client: requests go out through client_, and their
 * answers come back through Guarded, which drops them once the component is gone. Initialize
 * starts the client and reads the player's alias and avatar; LogIn switches to another account and
 * drops the former snapshot and batch. Inventory changes are staged in batch_ and do not show in
 * snapshot_ until SavePlayerData has sent them and LoadPlayerData has read the inventory again.
 */
#include "game/player/backend_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "game/player/player_data.h"

namespace crankels {

using ErrorSystem::ErrorIds;

BackendService::BackendService(online::OnlineClient* client) : client_(client) {}

BackendService::~BackendService() { *alive_ = false; }

// From here on answers are dropped even while the object itself still exists; the weak pointers
// alone would fail only once alive_ is freed.
void BackendService::OnDestroy() { *alive_ = false; }

// The bodies capture a raw this, so the flag has to be checked before they run. A dropped answer
// runs none of the caller's callbacks.
template <typename T>
online::Reply<T> BackendService::Guarded(std::function<void(online::Outcome<T>)> body) {
  std::weak_ptr<bool> alive = alive_;
  return [alive, body = std::move(body)](online::Outcome<T> outcome) {
    const auto flag = alive.lock();
    if (flag && *flag) body(std::move(outcome));
  };
}

void BackendService::Initialize() {
  if (!client_) return;
  // Changes staged before the start are discarded.
  batch_ = {};
  client_->SetConnectivityListener([alive = std::weak_ptr<bool>(alive_), this](bool connected) {
    const auto flag = alive.lock();
    if (!flag || !*flag) return;
    Log::Info("Connection: {}", connected ? "True" : "False");
    onConnectivity.Raise(connected);
  });
  client_->Start(Guarded<online::Done>([this](online::Outcome<online::Done> outcome) {
    // Set even when the start failed, so the game can go on offline. It must come before
    // PlayerId(), which returns an empty string while the service is not ready.
    started_ = true;
    if (!outcome) Log::Warning("Backend start-up failed: {}", outcome.failure().reason);
    Log::Info("Backend player {}", PlayerId());
    // The flag rises whether or not the stats could be read; SetLeaderboardScore sends nothing
    // until then.
    FetchUserInfo([this](bool) { basicInfoReady_ = true; });
  }));
}

void BackendService::Exit() {
  if (client_ && client_->IsStarted() && !client_->IsStopped()) client_->Stop({});
}

bool BackendService::IsReady() const { return client_ && started_ && !client_->IsStopped(); }

bool BackendService::ConnectedToInternet() const { return client_ && client_->Connected(); }

bool BackendService::IsUserRegistered() const { return IsReady() && client_->CurrentUser().registered; }

std::string BackendService::PlayerId() const {
  if (!IsReady()) return {};
  const std::int64_t id = client_->CurrentUser().playerId;
  // An id of 0 means that no player is known and gives an empty string; 42 gives "42".
  return id == 0 ? std::string() : std::to_string(id);
}

std::vector<std::string> BackendService::GetBasicUserInfo() const {
  if (!IsReady()) return {};
  // The order is fixed: id, alias, avatar, email. While not ready the list is empty, so check its
  // size before indexing.
  return {PlayerId(), alias_, avatar_, client_->CurrentUser().email};
}

void BackendService::FetchUserInfo(std::function<void(bool)> done) {
  // Here done runs before this method returns, and alias_ and avatar_ keep their values.
  if (!ConnectedToInternet() || PlayerId().empty()) {
    done(false);
    return;
  }
  online::StatsQuery query;
  query.playerId = client_->CurrentUser().playerId;
  client_->ReadStats(query, Guarded<online::Stats>([this, done](online::Outcome<online::Stats> outcome) {
                       // A successful read that lacks a stat empties the field, while a failed
                       // read leaves both fields as they were.
                       if (outcome) {
                         const auto& stats = outcome.value();
                         const auto alias = stats.find("alias");
                         const auto avatar = stats.find("avatar");
                         alias_ = alias == stats.end() ? std::string() : alias->second;
                         avatar_ = avatar == stats.end() ? std::string() : avatar->second;
                       } else {
                         Log::Warning("Player stats not read: {}", outcome.failure().reason);
                       }
                       done(outcome.ok());
                     }));
}

// Reports the failure itself, so a caller that gets false only has to return.
bool BackendService::CheckOnline(const Failed& failure) const {
  if (ConnectedToInternet()) return true;
  if (failure) failure(ErrorIds::NoInternetConnection);
  return false;
}

namespace {

// Maps a client answer onto the pair of callbacks of an account operation.
template <typename T>
std::function<void(online::Outcome<T>)> Answer(std::function<void()> success, BackendService::Failed failure,
                                               ErrorIds refused) {
  // Whatever the client's reason, the caller gets the one id given as refused; the reason itself
  // goes only to the log.
  return [success = std::move(success), failure = std::move(failure), refused](online::Outcome<T> outcome) {
    if (outcome) {
      if (success) success();
    } else {
      Log::Warning("Account request failed: {}", outcome.failure().reason);
      if (failure) failure(refused);
    }
  };
}

}  // namespace

void BackendService::SignUp(std::string email, std::string password,
                            std::function<void(std::string, std::string)> success, Failed failure) {
  if (!CheckOnline(failure)) return;
  client_->RegisterEmail(std::move(email), std::move(password),
                         Guarded<online::UserInfo>([success, failure](online::Outcome<online::UserInfo> outcome) {
                           if (outcome) {
                             if (success) success(std::to_string(outcome.value().playerId), outcome.value().email);
                           } else {
                             Log::Warning("Sign-up failed: {}", outcome.failure().reason);
                             if (failure) failure(ErrorIds::RegistrationFailed);
                           }
                         }));
}

void BackendService::LogIn(std::string email, std::string password, std::function<void()> success, Failed failure) {
  if (!CheckOnline(failure)) return;
  // Held down during the switch, so that no leaderboard request goes out with the former player's
  // alias. Both fail and the last step of a successful log-in raise it again.
  basicInfoReady_ = false;
  auto fail = [this, failure](const std::string& reason) {
    Log::Warning("Log-in failed: {}", reason);
    basicInfoReady_ = true;
    if (failure) failure(ErrorIds::IncorrectCredentials);
  };
  client_->LogIn(std::move(email), std::move(password),
                 Guarded<online::SessionToken>([this, success, fail](online::Outcome<online::SessionToken> token) {
                   if (!token) return fail(token.failure().reason);
                   // The log-in only yields a token; applying it is what makes the client answer
                   // for the new user. A failure of either step ends in fail.
                   client_->ApplyToken(
                       token.value(),
                       Guarded<online::UserInfo>([this, success, fail](online::Outcome<online::UserInfo> user) {
                         if (!user) return fail(user.failure().reason);
                         // Both belong to the former player. A batch left here would be sent in
                         // the new player's name.
                         snapshot_.reset();
                         batch_ = {};
                         // The reads run one after the other, and each continues whether it
                         // succeeded or not. So success can run with HasSnapshot() false: the
                         // log-in held, but the inventory could not be read.
                         FetchUserInfo([this, success](bool) {
                           LoadPlayerData([this, success] {
                             basicInfoReady_ = true;
                             if (success) success();
                           });
                         });
                       }));
                 }));
}

void BackendService::AskForPasswordRecoveryCode(std::string email, std::function<void()> success, Failed failure) {
  if (!CheckOnline(failure)) return;
  client_->RequestPasswordCode(std::move(email),
                               Guarded<online::Done>(Answer<online::Done>(success, failure, ErrorIds::EmailNotSent)));
}

void BackendService::EnterPasswordRecoveryCode(std::string code, std::string newPassword, std::function<void()> success,
                                               Failed failure) {
  if (!CheckOnline(failure)) return;
  client_->ConfirmPasswordCode(
      std::move(code), std::move(newPassword),
      Guarded<online::Done>(Answer<online::Done>(success, failure, ErrorIds::IncorrectCredentials)));
}

void BackendService::AskForEmailUpdateCode(std::string newEmail, std::function<void()> success, Failed failure) {
  if (!CheckOnline(failure)) return;
  client_->RequestEmailCode(std::move(newEmail),
                            Guarded<online::Done>(Answer<online::Done>(success, failure, ErrorIds::EmailNotSent)));
}

void BackendService::EnterEmailUpdateCode(std::string code, std::string password, std::function<void()> success,
                                          Failed failure) {
  if (!CheckOnline(failure)) return;
  client_->ConfirmEmailCode(
      std::move(code), std::move(password),
      Guarded<online::Done>(Answer<online::Done>(success, failure, ErrorIds::IncorrectCredentials)));
}

void BackendService::SetBasicUserInfo(std::optional<std::string> alias, std::optional<std::string> avatar,
                                      std::function<void()> success, Failed failure) {
  if (!CheckOnline(failure)) return;
  online::Stats values;
  // A missing value is left out of the request and so is not written; an empty string counts as a
  // value and is.
  if (alias) values["alias"] = *alias;
  if (avatar) values["avatar"] = *avatar;
  client_->WriteStats(
      "public", values,
      Guarded<online::Done>([this, alias, avatar, success, failure](online::Outcome<online::Done> done) {
        if (!done) {
          Log::Warning("Alias and avatar not saved: {}", done.failure().reason);
          if (failure) failure(ErrorIds::DataNotSaved);
          return;
        }
        // The local copies change only after the backend has accepted them, so a refused save
        // leaves the old alias and avatar in use.
        if (alias) alias_ = *alias;
        if (avatar) avatar_ = *avatar;
        if (success) success();
      }));
}

const online::Inventory* BackendService::Snapshot() const {
  // Compared on each use, because the client's user can change while a snapshot is held: one read
  // for player 7 counts as none once player 9 is signed in.
  if (!snapshot_ || !client_ || client_->CurrentUser().playerId != snapshotPlayer_) return nullptr;
  return &*snapshot_;
}

std::int32_t BackendService::GetCurrency(std::string_view id) const {
  const online::Inventory* snapshot = Snapshot();
  // 0 also stands for a missing snapshot or an unlisted currency; HasSnapshot tells the first case
  // from a real zero.
  if (!snapshot) return 0;
  const auto found = snapshot->currencies.find(std::string(id));
  return found == snapshot->currencies.end() ? 0 : SaturatingNarrow(found->second);
}

std::optional<BackendService::Properties> BackendService::GetItemProperties(std::string_view id) const {
  const online::Inventory* snapshot = Snapshot();
  if (!snapshot) return std::nullopt;
  const auto found = snapshot->items.find(std::string(id));
  if (found == snapshot->items.end() || found->second.empty()) return std::nullopt;
  // Only the first instance speaks for the item; UpdateItem changes that same one.
  return found->second.front().properties;
}

std::int32_t BackendService::GetItemCount(std::string_view id) const {
  const online::Inventory* snapshot = Snapshot();
  if (!snapshot) return -1;
  const auto found = snapshot->items.find(std::string(id));
  // An item listed without instances gives 0, not -1.
  if (found == snapshot->items.end()) return -1;
  return SaturatingNarrow(static_cast<std::int64_t>(found->second.size()));
}

void BackendService::AddCurrency(std::string_view id, std::int32_t amount) {
  // A new entry starts at 0 and later changes add up in it: +50 and then -20 for one id are sent
  // as a single +30.
  auto& total = batch_.currencyChanges[std::string(id)];
  total += amount;  // 64-bit: 32-bit changes cannot overflow it within one batch
}

// Each call stages one more instance, without properties.
void BackendService::AddItem(std::string_view id) { batch_.newItems.push_back({std::string(id), std::nullopt}); }

void BackendService::UpdateItem(std::string_view id, Properties properties) {
  const online::Inventory* snapshot = Snapshot();
  // Without a snapshot nothing is staged, as it cannot be told whether the item has an instance to
  // change or must be created. The choice below looks at the snapshot and not at the batch, so two
  // calls for an item not yet owned stage two new instances; IsItemBeingUpdated lets a caller find
  // out first.
  if (!snapshot) return;
  const auto found = snapshot->items.find(std::string(id));
  if (found != snapshot->items.end() && !found->second.empty())
    batch_.itemChanges.push_back({std::string(id), found->second.front().instanceId, std::move(properties)});
  else
    batch_.newItems.push_back({std::string(id), std::move(properties)});
}

// Looks through new and changed items alike; currency changes do not count.
bool BackendService::IsItemBeingUpdated(std::string_view id) const {
  return std::any_of(batch_.newItems.begin(), batch_.newItems.end(), [&](const auto& i) { return i.itemId == id; }) ||
         std::any_of(batch_.itemChanges.begin(), batch_.itemChanges.end(),
                     [&](const auto& i) { return i.itemId == id; });
}

void BackendService::ClearUpdateBuilder() { batch_ = {}; }

void BackendService::LoadPlayerData(std::function<void()> callback) {
  if (!IsReady()) {
    // The callback runs before this method returns, so callers must not rely on it coming later.
    snapshot_.reset();
    if (callback) callback();
    return;
  }
  // Remembered at the time of asking, to be compared with the player signed in when the answer
  // comes.
  const std::int64_t player = client_->CurrentUser().playerId;
  client_->ReadInventory(
      Guarded<online::Inventory>([this, callback, player](online::Outcome<online::Inventory> outcome) {
        // A read asked for before a log-in answers for the player of before; it is no snapshot of this one.
        if (outcome && client_->CurrentUser().playerId == player) {
          // The inventory and its player are set together, since Snapshot() accepts the one only
          // by the other.
          snapshot_ = std::move(outcome.value());
          snapshotPlayer_ = player;
        } else if (outcome) {
          Log::Warning("Inventory read of player {} dropped: another player is signed in now", player);
          snapshot_.reset();
        } else {
          Log::Warning("Inventory not read: {}", outcome.failure().reason);
          snapshot_.reset();
        }
        if (callback) callback();
      }));
}

void BackendService::SavePlayerData(std::string updateId, std::vector<std::string> triggeredLeaderboards,
                                    std::function<void()> callback, std::function<void(SendFailure)> failed) {
  if (batch_.empty()) {
    if (callback) callback();
    return;
  }
  // The batch is taken out before the send, so changes staged while the answer is awaited land in
  // a new one. A refused batch is not put back: whoever wants it sent again must have kept the
  // changes and stage them anew.
  online::InventoryUpdate update = std::exchange(batch_, {});
  update.updateId = std::move(updateId);
  client_->UpdateInventory(std::move(update),
                           Guarded<online::Done>([this, boards = std::move(triggeredLeaderboards), callback,
                                                  failed](online::Outcome<online::Done> outcome) {
                             if (!outcome) {
                               Log::Warning("Inventory update not saved: {}", outcome.failure().reason);
                               if (failed) failed({ErrorIds::DataNotSaved, outcome.failure().answerLost()});
                               snapshot_.reset();
                               return;
                             }
                             // The snapshot still shows the amounts of before the update, hence
                             // the new read. The boards are asked without waiting for it to end.
                             LoadPlayerData(callback);
                             for (const auto& board : boards) SetLeaderboardScore(board);
                           }));
}

void BackendService::SetLeaderboardScore(const std::string& boardId) {
  // The request carries the alias and avatar, so it is dropped, not queued, while they are still
  // being read.
  if (!basicInfoReady_ || !IsReady()) return;
  online::ServiceRequest request;
  request.service = "LeaderboardsMS";
  request.endpoint = "SetLeaderboardScore";
  request.arguments["boardId"] = boardId;
  request.arguments["alias"] = alias_;
  request.arguments["avatar"] = avatar_;
  request.arguments["isUserRegistered"] = IsUserRegistered();
  // The caller is not told of the outcome; a failure is only logged.
  client_->CallService(std::move(request), Guarded<bool>([boardId](online::Outcome<bool> outcome) {
                         if (!outcome) Log::Warning("Board {} not refreshed: {}", boardId, outcome.failure().reason);
                       }));
}

}  // namespace crankels
