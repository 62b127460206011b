#include "game/player/backend_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/player/player_data.h"

namespace crankels {

using ErrorSystem::ErrorIds;

BackendService::BackendService(online::OnlineClient* client, DataFolder* folder, RewardChances chances)
    : client_(client), folder_(folder), chances_(std::move(chances)) {}

BackendService::~BackendService() { *alive_ = false; }

void BackendService::OnDestroy() { *alive_ = false; }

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
  if (disableConnectivity) client_->DisableConnectivity();
  batch_ = {};
  client_->SetConnectivityListener([alive = std::weak_ptr<bool>(alive_), this](bool connected) {
    const auto flag = alive.lock();
    if (!flag || !*flag) return;
    Log::Info("Connection: {}", connected ? "True" : "False");
    onConnectivity.Raise(connected);
  });
  client_->Start(Guarded<online::Done>([this](online::Outcome<online::Done> outcome) {
    started_ = true;
    if (!outcome) {
      Log::Warning("Backend start-up failed: {}", outcome.failure().reason);
      LoadUserInfoCache();
      basicInfoReady_ = true;
      canGetRewarded_ = {false, true, PowerUpTypeID::PutOutFire, 0, 0};
      return;
    }
    FinishStart();
  }));
}

void BackendService::FinishStart() {
  const online::UserInfo user = client_->CurrentUser();
  Log::Info("Backend player {} ({})", PlayerId(), user.email.empty() ? "guest" : user.email);
  const bool noCacheFile = LoadUserInfoCache();
  const auto settle = [this] {
    basicInfoReady_ = true;
    CanGetRewardedForPlaying();
  };
  if (PlayerId() == userInfoCache_.id) return settle();
  if (!noCacheFile) userInfoChanged_ = true;
  FetchUserInfo([this, settle](bool fetched) {
    if (fetched) SaveUserInfoCache();
    settle();
  });
}

bool BackendService::LoadUserInfoCache() {
  userInfoCache_ = UserInfoCache();
  if (!folder_) return true;
  const auto text = folder_->Read(UserInfoCache::fileName);
  if (!text) return true;
  if (auto cache = UserInfoCache::Decode(*text)) {
    userInfoCache_ = std::move(*cache);
    return false;
  }
  // A damaged cache counts as missing; it is kept aside rather than overwritten.
  Log::Warning("{} cannot be read; it counts as missing", UserInfoCache::fileName);
  folder_->SetAside(UserInfoCache::fileName);
  return true;
}

void BackendService::SaveUserInfoCache() {
  if (folder_) folder_->Replace(UserInfoCache::fileName, userInfoCache_.Encode());
}

void BackendService::DeleteUserInfoCache() {
  userInfoCache_ = UserInfoCache();
  if (folder_) folder_->Remove(UserInfoCache::fileName);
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
  return id == 0 ? std::string() : std::to_string(id);
}

std::vector<std::string> BackendService::GetBasicUserInfo() const {
  if (!IsReady()) return {};
  return {PlayerId(), userInfoCache_.alias, userInfoCache_.avatar, client_->CurrentUser().email};
}

void BackendService::FetchUserInfo(std::function<void(bool)> done) {
  if (!ConnectedToInternet() || PlayerId().empty()) {
    done(false);
    return;
  }
  online::StatsQuery query;
  query.playerId = client_->CurrentUser().playerId;
  client_->ReadStats(query, Guarded<online::Stats>([this, done, query](online::Outcome<online::Stats> outcome) {
                       if (outcome) {
                         const auto& stats = outcome.value();
                         const auto alias = stats.find("alias");
                         const auto avatar = stats.find("avatar");
                         userInfoCache_.alias = alias == stats.end() ? std::string() : alias->second;
                         userInfoCache_.avatar = avatar == stats.end() ? std::string() : avatar->second;
                         userInfoCache_.id = std::to_string(query.playerId);
                       } else {
                         Log::Warning("Player stats not read: {}", outcome.failure().reason);
                       }
                       done(outcome.ok());
                     }));
}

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
  basicInfoReady_ = false;
  auto fail = [this, failure](const std::string& reason) {
    Log::Warning("Log-in failed: {}", reason);
    basicInfoReady_ = true;
    if (failure) failure(ErrorIds::IncorrectCredentials);
  };
  client_->LogIn(std::move(email), std::move(password),
                 Guarded<online::SessionToken>([this, success, fail](online::Outcome<online::SessionToken> token) {
                   if (!token) return fail(token.failure().reason);
                   client_->ApplyToken(
                       token.value(),
                       Guarded<online::UserInfo>([this, success, fail](online::Outcome<online::UserInfo> user) {
                         if (!user) return fail(user.failure().reason);
                         snapshot_.reset();
                         batch_ = {};
                         DeleteUserInfoCache();
                         FetchUserInfo([this, success](bool fetched) {
                           if (fetched) SaveUserInfoCache();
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
        if (alias) userInfoCache_.alias = *alias;
        if (avatar) userInfoCache_.avatar = *avatar;
        SaveUserInfoCache();
        if (success) success();
      }));
}

const online::Inventory* BackendService::Snapshot() const {
  if (!snapshot_ || !client_ || client_->CurrentUser().playerId != snapshotPlayer_) return nullptr;
  return &*snapshot_;
}

std::int32_t BackendService::GetCurrency(std::string_view id) const {
  const online::Inventory* snapshot = Snapshot();
  if (!snapshot) return 0;
  const auto found = snapshot->currencies.find(std::string(id));
  return found == snapshot->currencies.end() ? 0 : SaturatingNarrow(found->second);
}

std::optional<BackendService::Properties> BackendService::GetItemProperties(std::string_view id) const {
  const online::Inventory* snapshot = Snapshot();
  if (!snapshot) return std::nullopt;
  const auto found = snapshot->items.find(std::string(id));
  if (found == snapshot->items.end() || found->second.empty()) return std::nullopt;
  return found->second.front().properties;
}

std::int32_t BackendService::GetItemCount(std::string_view id) const {
  const online::Inventory* snapshot = Snapshot();
  if (!snapshot) return -1;
  const auto found = snapshot->items.find(std::string(id));
  if (found == snapshot->items.end()) return -1;
  return SaturatingNarrow(static_cast<std::int64_t>(found->second.size()));
}

void BackendService::AddCurrency(std::string_view id, std::int32_t amount) {
  auto& total = batch_.currencyChanges[std::string(id)];
  total += amount;  // 64-bit: 32-bit changes cannot overflow it within one batch
}

void BackendService::AddItem(std::string_view id) { batch_.newItems.push_back({std::string(id), std::nullopt}); }

void BackendService::UpdateItem(std::string_view id, Properties properties) {
  const online::Inventory* snapshot = Snapshot();
  if (!snapshot) return;
  const auto found = snapshot->items.find(std::string(id));
  if (found != snapshot->items.end() && !found->second.empty())
    batch_.itemChanges.push_back({std::string(id), found->second.front().instanceId, std::move(properties)});
  else
    batch_.newItems.push_back({std::string(id), std::move(properties)});
}

bool BackendService::IsItemBeingUpdated(std::string_view id) const {
  return std::any_of(batch_.newItems.begin(), batch_.newItems.end(), [&](const auto& i) { return i.itemId == id; }) ||
         std::any_of(batch_.itemChanges.begin(), batch_.itemChanges.end(),
                     [&](const auto& i) { return i.itemId == id; });
}

void BackendService::ClearUpdateBuilder() { batch_ = {}; }

void BackendService::LoadPlayerData(std::function<void()> callback) {
  if (!IsReady()) {
    snapshot_.reset();
    if (callback) callback();
    return;
  }
  const std::int64_t player = client_->CurrentUser().playerId;
  client_->ReadInventory(
      Guarded<online::Inventory>([this, callback, player](online::Outcome<online::Inventory> outcome) {
        // A read asked for before a log-in answers for the player of before; it is no snapshot of this one.
        if (outcome && client_->CurrentUser().playerId == player) {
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
                             LoadPlayerData(callback);
                             for (const auto& board : boards) SetLeaderboardScore(board);
                           }));
}

void BackendService::SetLeaderboardScore(const std::string& boardId) {
  if (!basicInfoReady_ || !IsReady()) return;
  online::ServiceRequest request;
  request.service = "LeaderboardsMS";
  request.endpoint = "SetLeaderboardScore";
  request.arguments["boardId"] = boardId;
  request.arguments["alias"] = userInfoCache_.alias;
  request.arguments["avatar"] = userInfoCache_.avatar;
  request.arguments["isUserRegistered"] = IsUserRegistered();
  client_->CallService(std::move(request), Guarded<bool>([boardId](online::Outcome<bool> outcome) {
                         if (!outcome) Log::Warning("Board {} not refreshed: {}", boardId, outcome.failure().reason);
                       }));
}

void BackendService::LoadAnnouncements() {
  announcements_.reset();
  if (!IsReady()) {
    announcements_.emplace();
    return;
  }
  client_->ReadAnnouncements(Guarded<std::vector<online::AnnouncementInfo>>(
      [this](online::Outcome<std::vector<online::AnnouncementInfo>> read) {
        std::vector<Announcement> list;
        if (!read) {
          Log::Warning("Announcements not read: {}", read.failure().reason);
        } else {
          for (const auto& info : read.value()) {
            if (info.claimsAvailable)
              list.push_back({info.id, info.body, Announcement::AnnouncementType::Reward});
            else if (!info.read)
              list.push_back({info.id, info.body, Announcement::AnnouncementType::Info});
          }
        }
        announcements_ = std::move(list);
      }));
}

void BackendService::ReadAnnouncements(std::vector<std::string> ids) {
  if (!IsReady()) return;
  client_->MarkAnnouncementsRead(std::move(ids), Guarded<online::Done>([](online::Outcome<online::Done> done) {
                                   if (!done) Log::Warning("Announcements not marked read: {}", done.failure().reason);
                                 }));
}

void BackendService::ClaimAnnouncementRewards(std::vector<std::string> ids) {
  if (!IsReady()) return;
  client_->ClaimAnnouncementRewards(std::move(ids), Guarded<online::Done>([](online::Outcome<online::Done> done) {
                                      if (!done)
                                        Log::Warning("Announcement rewards not claimed: {}", done.failure().reason);
                                    }));
}

void BackendService::CanGetRewardedForPlaying() {
  const auto refuse = [this] { canGetRewarded_ = {false, true, PowerUpTypeID::PutOutFire, 0, 0}; };
  if (!IsReady()) return refuse();
  struct Tier {
    double upTo;
    const std::vector<PowerUpTypeID>* list;
    std::int32_t items;
    std::int32_t coins;
  };
  const std::array<Tier, 5> tiers = {{{2.5, &chances_.veryLowChances, 1, 10},
                                      {10, &chances_.lowChances, 1, 10},
                                      {25, &chances_.midChances, 1, 25},
                                      {50, &chances_.highChances, 1, 50},
                                      {100, &chances_.veryHighChances, 2, 25}}};
  Random& random = world().random();
  const double r = 1.0 + 99.0 * static_cast<double>(random.Next()) / 4294967295.0;
  const Tier* tier = &tiers.back();
  for (const Tier& t : tiers)
    if (r <= t.upTo) {
      tier = &t;
      break;
    }
  if (tier->list->empty()) return refuse();
  const PowerUpTypeID powerUp =
      (*tier->list)[static_cast<std::size_t>(random.Range(0, static_cast<int>(tier->list->size()) - 1))];
  online::ServiceRequest request;
  request.service = "GeneralInfoMS";
  request.endpoint = "CanGetRewardedForPlaying";
  request.arguments["item"] = "currency." + std::string(PowerUpName(powerUp));
  request.arguments["coins"] = std::int64_t{tier->coins};
  request.arguments["itemAmount"] = std::int64_t{tier->items};
  const std::int32_t items = tier->items;
  const std::int32_t coins = tier->coins;
  client_->CallService(std::move(request),
                       Guarded<bool>([this, refuse, powerUp, items, coins](online::Outcome<bool> answer) {
                         if (!answer) {
                           Log::Warning("Reward for playing not asked: {}", answer.failure().reason);
                           return refuse();
                         }
                         canGetRewarded_ = {answer.value(), true, powerUp, items, coins};
                       }));
}

void BackendService::LoadLeaderboards(std::function<void(bool)> success, Failed failure) {
  if (events_) {
    if (success) success(true);
    return;
  }
  if (!IsReady()) {
    if (failure) failure(ErrorIds::DataNotLoaded);
    return;
  }
  client_->ReadEvents(Guarded<online::Events>([this, success, failure](online::Outcome<online::Events> read) {
    if (!read) {
      Log::Warning("Events not read: {}", read.failure().reason);
      events_.reset();
      if (failure) failure(ErrorIds::DataNotLoaded);
      return;
    }
    events_ = std::move(read.value());
    if (success) success(events_->running && !events_->running->empty());
  }));
}

namespace {

std::string ScoreText(double score) { return fmt::format("{}", score); }

LeaderboardData BoardData(const online::Board* board, std::int64_t secondsRemaining) {
  LeaderboardData data;
  data.timeRemaining = secondsRemaining;
  if (!board) return data;
  for (const auto& row : board->rows) {
    const auto stat = [&](const char* name) {
      const auto found = row.stats.find(name);
      return found == row.stats.end() ? std::string() : found->second;
    };
    data.division.push_back(
        {stat("alias"), ScoreText(row.score), std::to_string(row.gamerTag), stat("avatar"), row.rank});
  }
  return data;
}

std::optional<LeaderboardType> TypeOfEvent(const std::string& name) {
  if (name == "Survival") return LeaderboardType::Survival;
  if (name == "NormalInfinite") return LeaderboardType::Infinite;
  if (name == "TapInfinite") return LeaderboardType::TapInfinite;
  return std::nullopt;
}

constexpr int boardRows = 50;

}  // namespace

void BackendService::GetLeaderboard(const std::string& boardId, std::function<void(LeaderboardData)> success,
                                    Failed failure) {
  const auto fail = [failure] {
    if (failure) failure(ErrorIds::DataNotLoaded);
  };
  if (!events_ || !events_->running) return fail();
  const auto& running = *events_->running;
  const auto event = std::find_if(running.begin(), running.end(), [&](const auto& e) { return e.name == boardId; });
  if (event == running.end() || !IsReady()) return fail();
  const std::int64_t seconds = event->secondsRemaining;
  for (const auto& board : leaderboards_)
    if (!event->boardId.empty() && board.id == event->boardId) {
      if (success) success(BoardData(&board, seconds));
      return;
    }
  if (event->boardId.empty()) {
    client_->ReadBoard("event_" + event->id + ".1", 0, boardRows,
                       Guarded<online::Board>([success, seconds](online::Outcome<online::Board> board) {
                         if (!board) Log::Info("No players competing");
                         if (success) success(BoardData(board ? &board.value() : nullptr, seconds));
                       }));
    return;
  }
  client_->ReadAssignedBoard(
      event->boardId, 0, boardRows,
      Guarded<online::Board>([this, success, fail, seconds](online::Outcome<online::Board> board) {
        if (!board) return fail();
        leaderboards_.push_back(board.value());
        if (success) success(BoardData(&leaderboards_.back(), seconds));
      }));
}

void BackendService::ClearLocalLeaderboards() {
  leaderboards_.clear();
  events_.reset();
}

void BackendService::LookUpLeaderboardRewards(std::function<void(std::vector<std::string>)> success,
                                              std::function<void()> failure) {
  std::vector<std::string> ids;
  if (events_ && events_->finished)
    for (const auto& event : *events_->finished)
      if (std::any_of(event.rankRewards.begin(), event.rankRewards.end(),
                      [](const auto& reward) { return reward.earned && !reward.claimed; }))
        ids.push_back(event.id);
  if (ids.empty()) {
    if (failure) failure();
    return;
  }
  if (success) success(std::move(ids));
}

void BackendService::ClaimLeaderboardRewards(std::vector<std::string> ids,
                                             std::function<void(std::vector<RankRewardObtained>)> success,
                                             Failed failure) {
  if (!events_ || !events_->finished) {
    if (failure) failure(ErrorIds::GenericError);
    return;
  }
  ClaimNext(std::make_shared<std::vector<std::string>>(std::move(ids)), 0,
            std::make_shared<std::vector<RankRewardObtained>>(), std::move(success), std::move(failure));
}

void BackendService::ClaimNext(std::shared_ptr<std::vector<std::string>> ids, std::size_t next,
                               std::shared_ptr<std::vector<RankRewardObtained>> result,
                               std::function<void(std::vector<RankRewardObtained>)> success, Failed failure) {
  if (next >= ids->size() || !IsReady()) {
    for (std::size_t i = next; i < ids->size(); ++i)
      if (failure) failure(ErrorIds::GenericError);
    if (success) success(std::move(*result));
    return;
  }
  client_->ClaimEventRewards((*ids)[next], Guarded<online::EventInfo>([this, ids, next, result, success, failure](
                                                                          online::Outcome<online::EventInfo> claimed) {
                               if (!claimed) {
                                 Log::Warning("Rank reward not claimed: {}", claimed.failure().reason);
                                 if (failure) failure(ErrorIds::GenericError);
                               } else {
                                 const auto& event = claimed.value();
                                 RankRewardObtained obtained;
                                 obtained.gameMode = TypeOfEvent(event.name).value_or(LeaderboardType::Survival);
                                 obtained.position = event.rank;
                                 for (const auto& reward : event.rankRewards)
                                   if (reward.earned && reward.claimed && !reward.currencies.empty())
                                     obtained.reward = reward.currencies.front().amount;
                                 result->push_back(obtained);
                               }
                               ClaimNext(ids, next + 1, result, success, failure);
                             }));
}

void BackendService::GetLeaderboardRewards(std::function<void(Rewards)> success, std::function<void()> failure) {
  if (!events_ || !events_->running || events_->running->empty()) {
    if (failure) failure();
    return;
  }
  Rewards rewards;
  for (const auto& event : *events_->running) {
    std::array<std::int64_t, 5> amounts{};
    for (std::size_t i = 0; i < amounts.size() && i < event.rankRewards.size(); ++i)
      if (!event.rankRewards[i].currencies.empty()) amounts[i] = event.rankRewards[i].currencies.front().amount;
    rewards[event.name] = amounts;
  }
  if (success) success(std::move(rewards));
}

}  // namespace crankels
