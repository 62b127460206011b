/*
 * Passes the game's account, save, currency and ad requests on to a backend and an ads service,
 * either of which may be absent. Writes and account requests reach the backend only while Ready()
 * holds, whereas the progress, currency and slot getters need just a backend pointer. Progress,
 * currency and slot updates are handed over first and sent afterwards by SavePlayerData, which
 * asks the backend which items are being updated, so the updates have to come before the save.
 * Other code reaches the component through Instance, which is set in OnCreate and cleared in
 * OnDestroy.
 */
#include "game/player/services_manager.h"

#include <charconv>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/slot_limits.h"
#include "game/player/ads_service.h"
#include "game/player/backend_service.h"

namespace crankels {

using ErrorSystem::ErrorIds;

// Null until a component's OnCreate has run and again after that component's OnDestroy, so code
// that runs near startup or shutdown has to check it.
ServicesManager* ServicesManager::Instance = nullptr;

namespace {

// These ids are shared by the writing and reading methods below. Changing one here moves both
// sides to a different backend entry, and values stored under the old id are no longer found.
constexpr const char* coinsId = "currency.crankelCoins";
constexpr const char* storyId = "items.StoryData";
constexpr const char* survivalId = "items.SurvivalData";
constexpr const char* infiniteId = "items.InfiniteData";
constexpr const char* tapInfiniteId = "items.TapInfiniteData";
// The slot number is appended directly, so slot 2 is "items.ExtraSlot2".
constexpr const char* slotPrefix = "items.ExtraSlot";

std::string CurrencyOf(PowerUpTypeID powerUp) { return "currency." + std::string(PowerUpName(powerUp)); }

// Accepts a number only when it fills the whole text: "12" gives 12, while "12x", an empty text or
// a value beyond 32 bits gives nullopt. from_chars also rejects leading spaces and a plus sign.
std::optional<std::int32_t> ParseInt32(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ServicesManager::ServicesManager(BackendService* backend, AdsService* ads) : backend_(backend), ads_(ads) {}

void ServicesManager::OnCreate() {
  if (Instance && Instance != this) {
    // Only this component steps aside; the object it came with stays.
    SetEnabled(false);
    return;
  }
  // Claimed before the services start, so that anything they trigger during initialization already
  // finds this instance.
  Instance = this;
  // Only a root object is registered to survive scene loads here; with a parent, its lifetime is
  // left to that parent.
  if (!object().parent()) world().KeepAcrossLoads(object());
  if (backend_ && backend_->initialize()) {
    // Subscribed before Initialize() so that a connectivity change raised during startup is
    // forwarded too.
    Keep(backend_->onConnectivity.Subscribe([this](bool connected) { onConnectivity.Raise(connected); }));
    backend_->Initialize();
  }
  if (ads_) ads_->Initialize();
}

void ServicesManager::OnDestroy() {
  // The check keeps a disabled duplicate from clearing the pointer to the active instance when it
  // is destroyed.
  if (Instance == this) Instance = nullptr;
}

bool ServicesManager::Ready() const { return backend_ && backend_->IsReady(); }
bool ServicesManager::RequiredServicesStarted() const { return Ready(); }
bool ServicesManager::ServicesInitEnabled() const { return backend_ && backend_->initialize(); }
// A device without a backend has no other reachability report here; it counts as offline.
bool ServicesManager::InternetStatus() const { return Ready() && backend_->ConnectedToInternet(); }
// Reports true while the backend is not ready, so a caller waiting for the information does not
// wait forever; GetUserBasicInfo then returns an empty list, which callers must handle before
// indexing.
bool ServicesManager::IsBasicUserInfoReady() const { return !Ready() || backend_->IsBasicUserInfoReady(); }
std::vector<std::string> ServicesManager::GetUserBasicInfo() const {
  return Ready() ? backend_->GetBasicUserInfo() : std::vector<std::string>{};
}
bool ServicesManager::IsUserRegistered() const { return Ready() && backend_->IsUserRegistered(); }
bool ServicesManager::DidUserInfoChange() const { return Ready() && backend_->UserInfoChanged(); }
bool ServicesManager::IsCachedPlayerDataValid() const { return Ready() && backend_->HasSnapshot(); }
std::string ServicesManager::SignedInPlayer() const { return Ready() ? backend_->PlayerId() : std::string(); }

ServicesManager::RewardResponse ServicesManager::CanGetRewardedForPlaying() const {
  RewardResponse none;
  none.responded = true;
  return none;
}

// The password comes first here but the email comes first in the backend call. Both are strings,
// so the compiler would not notice a swap.
void ServicesManager::SignUp(std::string password, std::string email,
                             std::function<void(std::string, std::string)> success, Failed failure) {
  // The failure is reported inside this call, before it returns, and an empty failure function is
  // skipped. Callers must therefore be prepared for their handler to run immediately.
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  backend_->SignUp(std::move(email), std::move(password), std::move(success), std::move(failure));
}

void ServicesManager::LogIn(std::string email, std::string password, std::function<void()> success, Failed failure) {
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  backend_->LogIn(std::move(email), std::move(password), std::move(success), std::move(failure));
}

void ServicesManager::LogOut(std::function<void()> success, Failed) {
  if (success) success();
}

void ServicesManager::SendEmailConfirmation(std::string, std::function<void()> success, Failed) {
  if (success) success();
}

void ServicesManager::RecoverPassword(std::string email, std::function<void()> success, Failed failure) {
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  backend_->AskForPasswordRecoveryCode(std::move(email), std::move(success), std::move(failure));
}

void ServicesManager::PasswordReset(std::string code, std::string newPassword, std::function<void()> success,
                                    Failed failure) {
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  backend_->EnterPasswordRecoveryCode(std::move(code), std::move(newPassword), std::move(success), std::move(failure));
}

void ServicesManager::RecoverEmail(std::string newEmail, std::function<void()> success, Failed failure) {
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  backend_->AskForEmailUpdateCode(std::move(newEmail), std::move(success), std::move(failure));
}

void ServicesManager::EmailReset(std::string code, std::string password, std::function<void()> success,
                                 Failed failure) {
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  backend_->EnterEmailUpdateCode(std::move(code), std::move(password), std::move(success), std::move(failure));
}

// An empty string means "leave unchanged": it becomes nullopt instead of an empty value. Passing
// avatar "a3" with an empty username sends only the avatar. The backend takes the alias first, the
// reverse of the order here.
void ServicesManager::SetUserBasicInfo(std::string avatarId, std::string username, std::function<void()> success,
                                       Failed failure) {
  if (!Ready()) return failure ? failure(ErrorIds::GenericError) : void();
  std::optional<std::string> alias;
  std::optional<std::string> avatar;
  if (!username.empty()) alias = std::move(username);
  if (!avatarId.empty()) avatar = std::move(avatarId);
  backend_->SetBasicUserInfo(std::move(alias), std::move(avatar), std::move(success), std::move(failure));
}

// When the backend is not ready, the callback runs at once with nothing loaded. It carries no
// result, so its arrival alone does not prove that data was fetched.
void ServicesManager::LoadPlayerData(std::function<void()> callback) {
  if (!Ready()) {
    if (callback) callback();
    return;
  }
  backend_->LoadPlayerData(std::move(callback));
}

// Collects the boards whose progress item is being updated, then sends the batch with them. With
// only survival progress changed, the list is just "Survival"; story progress has no board here.
// The list must be built before the send, while the items still count as being updated.
void ServicesManager::SavePlayerData(std::string updateId, std::function<void()> callback,
                                     std::function<void(ErrorIds, bool)> failed) {
  if (!Ready()) return;
  std::vector<std::string> boards;
  if (backend_->IsItemBeingUpdated(infiniteId)) boards.emplace_back("NormalInfinite");
  if (backend_->IsItemBeingUpdated(tapInfiniteId)) boards.emplace_back("TapInfinite");
  if (backend_->IsItemBeingUpdated(survivalId)) boards.emplace_back("Survival");
  // The wrapper unpacks the backend's failure record into the two arguments that callers expect.
  backend_->SavePlayerData(std::move(updateId), std::move(boards), std::move(callback),
                           [failed](BackendService::SendFailure failure) {
                             if (failed) failed(failure.id, failure.answerLost);
                           });
}

// Level and stage are stored together as decimal text, so level 3, stage 7 becomes "3" and "7".
// ReadProgress depends on these same two property names.
void ServicesManager::UpdateProgress(const char* itemId, PlayerData::InfiniteData data) {
  if (!Ready()) return;
  backend_->UpdateItem(itemId, {{"level", std::to_string(data.level)}, {"stage", std::to_string(data.stage)}});
}

// Returns a default InfiniteData if the item, either property or either number is missing or
// malformed. A valid level is never combined with a defaulted stage, and the caller cannot tell
// this fallback from stored default values.
PlayerData::InfiniteData ServicesManager::ReadProgress(const char* itemId) const {
  if (!backend_) return {};
  const auto properties = backend_->GetItemProperties(itemId);
  if (!properties) return {};
  const auto level = properties->find("level");
  const auto stage = properties->find("stage");
  if (level == properties->end() || stage == properties->end()) return {};
  const auto levelValue = ParseInt32(level->second);
  const auto stageValue = ParseInt32(stage->second);
  if (!levelValue || !stageValue) return {};
  return {*levelValue, *stageValue};
}

void ServicesManager::UpdateStory(PlayerData::InfiniteData data) { UpdateProgress(storyId, data); }
void ServicesManager::UpdateSurvival(PlayerData::InfiniteData data) { UpdateProgress(survivalId, data); }
void ServicesManager::UpdateInfinite(PlayerData::InfiniteData data) { UpdateProgress(infiniteId, data); }
void ServicesManager::UpdateTapInfinite(PlayerData::InfiniteData data) { UpdateProgress(tapInfiniteId, data); }
PlayerData::InfiniteData ServicesManager::GetStory() const { return ReadProgress(storyId); }
PlayerData::InfiniteData ServicesManager::GetSurvival() const { return ReadProgress(survivalId); }
PlayerData::InfiniteData ServicesManager::GetInfinite() const { return ReadProgress(infiniteId); }
PlayerData::InfiniteData ServicesManager::GetTapInfinite() const { return ReadProgress(tapInfiniteId); }

// The amount is a change to be added to the balance, not the new balance; the same holds for
// UpdatePowerUps.
void ServicesManager::UpdateMoney(std::int32_t money) {
  if (Ready()) backend_->AddCurrency(coinsId, money);
}

std::int32_t ServicesManager::GetMoney() const { return backend_ ? backend_->GetCurrency(coinsId) : 0; }

void ServicesManager::UpdatePowerUps(PowerUpTypeID powerUp, std::int32_t quantity) {
  if (Ready()) backend_->AddCurrency(CurrencyOf(powerUp), quantity);
}

std::int32_t ServicesManager::CheckPowerUps(PowerUpTypeID powerUp) const {
  return backend_ ? backend_->GetCurrency(CurrencyOf(powerUp)) : 0;
}

// Adds up to amount slots and stops at maxExtraSlots, dropping any excess. A negative amount adds
// nothing, because added starts at 0 and the loop condition fails at once.
void ServicesManager::UpdateSlots(std::int32_t amount) {
  if (amount == 0 || !Ready()) return;
  // Each new slot is the lowest one not owned, so a gap left by an earlier failure is filled first instead of
  // a slot being paid for twice.
  std::int32_t added = 0;
  for (int slot = 1; slot <= maxExtraSlots && added < amount; ++slot) {
    const std::string id = slotPrefix + std::to_string(slot);
    if (backend_->GetItemCount(id) > 0) continue;
    backend_->AddItem(id);
    ++added;
  }
}

// Counts owned slots from the first up to the first gap. Owning 1 and 3 but not 2 gives 1; once
// UpdateSlots(1) fills slot 2, the result becomes 3. The checks stop at slot 3, so a higher slot
// limit needs a change here as well.
std::int32_t ServicesManager::GetSlots() const {
  if (!backend_) return 0;
  const auto owns = [&](int slot) { return backend_->GetItemCount(slotPrefix + std::to_string(slot)) > 0; };
  if (!owns(1)) return 0;
  if (!owns(2)) return 1;
  return owns(3) ? 3 : 2;
}

// An interstitial request shows nothing and reports None at once, without calling rewardCallback.
// A rewarded request without an ads service reports AdNotShown, so the caller still gets an
// answer.
void ServicesManager::ShowAd(std::function<void(ErrorIds)> callback, AdType adType,
                             std::function<void()> rewardCallback, std::string placement) {
  if (adType == AdType::Interstitial || !ads_) {
    if (callback) callback(adType == AdType::Interstitial ? ErrorIds::None : ErrorIds::AdNotShown);
    return;
  }
  ads_->ShowRewardedVideo(std::move(callback), std::move(rewardCallback), std::move(placement));
}

bool ServicesManager::IsAdReady(AdType adType, const std::string& placement) const {
  // Matches ShowAd, which completes interstitial requests immediately even without an ads service.
  if (adType == AdType::Interstitial) return true;
  return ads_ && ads_->IsRewardedReady(placement);
}

}  // namespace crankels
