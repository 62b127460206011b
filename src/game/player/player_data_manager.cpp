#include "game/player/player_data_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/player/save_codec.h"
#include "game/player/services_manager.h"

namespace crankels {

using ErrorSystem::ErrorIds;

PlayerDataManager* PlayerDataManager::Instance = nullptr;

PlayerDataManager::PlayerDataManager(ServicesManager& services, DataFolder& folder, std::vector<PowerUpTypeID> powerUps)
    : services_(services), folder_(folder), powerUps_(std::move(powerUps)) {}

void PlayerDataManager::OnCreate() {
  if (Instance && Instance != this) {
    duplicate_ = true;
    object().Destroy();
    return;
  }
  Instance = this;
  if (!object().parent()) world().KeepAcrossLoads(object());
  offlineBuffer_ = std::make_unique<OfflineBuffer>(folder_);
  playerData_ = PlayerData();
  dataCart_.Reset();
  LoadDataLocal();
  Keep(services_.onConnectivity.Subscribe([this](bool connected) {
    if (connected && loaded_) Flush();
  }));
  StartRoutine(LoadDataOnline());
}

void PlayerDataManager::OnDestroy() {
  *alive_ = false;
  if (Instance == this) Instance = nullptr;
}

void PlayerDataManager::UpdateMoneyQuantity(std::int32_t money) {
  dataCart_.money = SaturatingAdd(dataCart_.money, money);
}

void PlayerDataManager::UpdateSlotsQuantity() { dataCart_.slots = SaturatingAdd(dataCart_.slots, 1); }

std::int32_t PlayerDataManager::CheckPowerUpQuantity(PowerUpTypeID powerUp) const {
  const auto found = playerData_.powerUpsQuantity.find(powerUp);
  return found == playerData_.powerUpsQuantity.end() ? 0 : found->second;
}

void PlayerDataManager::UpdatePowerUpsQuantity(PowerUpTypeID powerUp, std::int32_t quantity) {
  dataCart_.powerUps[powerUp] = SaturatingAdd(dataCart_.powerUps[powerUp], quantity);
}

void PlayerDataManager::LoadDataLocal() {
  if (const auto bytes = folder_.Read(fileName)) {
    auto decoded = SaveCodec::DecodePlayerData(*bytes);
    if (decoded.value) {
      playerData_ = std::move(*decoded.value);
    } else {
      if (decoded.outcome == SaveCodec::Outcome::Undecodable)
        Log::Error("Failed to deserialize. Reason: {} in {}", decoded.error, fileName);
      // Kept on disk under another name, so that the next write cannot destroy what the player saved.
      folder_.SetAside(fileName);
    }
  }
  UpdateAvailablePowerUps();
}

bool PlayerDataManager::SaveDataLocal() {
  if (folder_.Replace(fileName, SaveCodec::Encode(playerData_))) return true;
  Log::Error("Failed to serialize. Reason: {} could not be written", fileName);
  return false;
}

bool PlayerDataManager::DeleteFile() { return folder_.Remove(fileName); }

void PlayerDataManager::UpdateAvailablePowerUps() {
  if (powerUps_.size() == playerData_.powerUpsQuantity.size()) return;
  for (const PowerUpTypeID id : powerUps_) playerData_.powerUpsQuantity.try_emplace(id, 0);
}

std::optional<std::string> PlayerDataManager::GetCurrentFile() const { return folder_.Read(fileName); }

void PlayerDataManager::WriteFileToLocal(std::string_view bytes) {
  if (folder_.Replace(fileName, bytes)) LoadDataLocal();
}

void PlayerDataManager::ConsumeCart() {
  ApplyDataCartToPlayerData();
  SaveDataLocal();
  dataCart_.Reset();
}

void PlayerDataManager::SavePlayerData() {
  if (!services_.ServicesInitEnabled()) {
    ConsumeCart();
    return;
  }
  // Whether or not the backend can take them now, the changes are on disk in the buffer before anything is
  // sent, and shown in the record at once. An empty cart still writes the save file, which carries the Sudoku
  // game and the last selection.
  if (!dataCart_.CheckIfEmpty()) offlineBuffer_->SaveBuffer(dataCart_, services_.SignedInPlayer());
  ConsumeCart();
  commitWaiting_ = true;
  if (loaded_) Flush();
}

void PlayerDataManager::Flush() {
  if (sending_) {
    flushAgain_ = true;
    return;
  }
  if (!services_.RequiredServicesStarted() || !services_.InternetStatus()) return;
  const std::string player = services_.SignedInPlayer();
  if (player.empty()) return;
  offlineBuffer_->SetSignedIn(player);
  if (!offlineBuffer_->Find(player)) {
    commitWaiting_ = false;
    return;
  }
  sending_ = true;
  flushAgain_ = false;
  // A refusal is told once, for the exchange that carries a commit: not for the start-up send of an old buffer,
  // nor for each retry of a send that went unanswered.
  tellFailure_ = commitWaiting_;
  commitWaiting_ = false;
  if (services_.IsCachedPlayerDataValid()) {
    SendPending(player);
    return;
  }
  // Staging needs the inventory: item instances and owned slots are read from it.
  services_.LoadPlayerData(Guarded([this, player] {
    if (services_.IsCachedPlayerDataValid() && services_.SignedInPlayer() == player)
      SendPending(player);
    else
      FinishExchange();
  }));
}

void PlayerDataManager::SendPending(const std::string& player) {
  const PendingChanges* pending =
      services_.RequiredServicesStarted() ? offlineBuffer_->PrepareSend(player, NewSendId()) : nullptr;
  if (!pending) {
    FinishExchange();
    return;
  }
  const std::string sendId = *pending->sendId;
  PrepareOnlineDataCart(pending->sending);
  services_.SavePlayerData(sendId, Guarded([this, player, sendId] { OnSendAccepted(player, sendId); }),
                           Guarded([this](ErrorIds id, bool answerLost) { OnSendFailed(id, answerLost); }));
}

void PlayerDataManager::OnSendAccepted(const std::string& player, const std::string& sendId) {
  offlineBuffer_->ConsumeBuffer(player, sendId);
  if (services_.IsCachedPlayerDataValid())
    SynchronizeLocalPlayerData(false, false);
  else
    ShowMessage(ErrorIds::InventoryNotUpdated);  // the record already shows the changes
  // Commits made during the exchange go out now, under their own id.
  if (offlineBuffer_->Find(player)) flushAgain_ = true;
  FinishExchange();
}

void PlayerDataManager::OnSendFailed(ErrorIds id, bool answerLost) {
  // The changes stay in the buffer under their id and go again with the next exchange; a lost answer is
  // retried when connectivity comes back, a refusal with the next commit.
  if (answerLost) {
    Log::Warning("Inventory update unanswered; it will be sent again under the same id");
    StartRoutine(RetryLater());
  }
  if (tellFailure_) ShowMessage(id);
  flushAgain_ = false;
  FinishExchange();
}

Routine PlayerDataManager::RetryLater() {
  co_await SecondsUnscaled(retrySeconds);
  Flush();
}

void PlayerDataManager::FinishExchange() {
  sending_ = false;
  if (flushAgain_) Flush();
}

void PlayerDataManager::PrepareOnlineDataCart(const PlayerDataCart& cart) {
  // Progress never goes backwards online: progress below what the inventory holds is not staged.
  const auto forward = [](const std::optional<PlayerData::InfiniteData>& change, PlayerData::InfiniteData held) {
    return change && *change > held;
  };
  if (forward(cart.storyData, services_.GetStory())) services_.UpdateStory(*cart.storyData);
  if (forward(cart.tapInfiniteData, services_.GetTapInfinite())) services_.UpdateTapInfinite(*cart.tapInfiniteData);
  if (forward(cart.infiniteData, services_.GetInfinite())) services_.UpdateInfinite(*cart.infiniteData);
  if (forward(cart.survivalData, services_.GetSurvival())) services_.UpdateSurvival(*cart.survivalData);
  if (cart.slots != 0) services_.UpdateSlots(cart.slots);
  if (cart.money != 0) services_.UpdateMoney(cart.money);
  for (const auto& [id, amount] : cart.powerUps) services_.UpdatePowerUps(id, amount);
}

void PlayerDataManager::SynchronizeLocalPlayerData(bool fullReset, bool resetCart) {
  CreateNewData(fullReset);
  if (services_.IsCachedPlayerDataValid()) {
    playerData_.storyData = services_.GetStory();
    playerData_.survivalData = services_.GetSurvival();
    playerData_.infiniteData = services_.GetInfinite();
    playerData_.tapInfiniteData = services_.GetTapInfinite();
    playerData_.money = services_.GetMoney();
    playerData_.slots = services_.GetSlots();
    for (auto& [id, count] : playerData_.powerUpsQuantity) count = services_.CheckPowerUps(id);
    const std::string player = services_.SignedInPlayer();
    offlineBuffer_->SetSignedIn(player);
    if (const auto waiting = offlineBuffer_->Buffer(player)) ApplyCart(playerData_, *waiting, ProgressRule::Forward);
  }
  if (resetCart) dataCart_.Reset();
  SaveDataLocal();
}

void PlayerDataManager::CreateNewData(bool deleteFile) {
  if (deleteFile) DeleteFile();
  playerData_.Reset(deleteFile);
  UpdateAvailablePowerUps();
}

void PlayerDataManager::ForceRefreshPlayerData() {
  refreshing_ = true;
  StartRoutine(LoadDataOnline());
}

Routine PlayerDataManager::LoadDataOnline() {
  if (!services_.ServicesInitEnabled()) {
    loaded_ = true;
    refreshing_ = false;
    co_return;
  }
  co_await Until([this] { return services_.RequiredServicesStarted(); });
  // Changes made before any player was known go to the one the backend now reports, also while offline.
  offlineBuffer_->SetSignedIn(services_.SignedInPlayer());
  if (!services_.InternetStatus()) {
    loaded_ = true;
    refreshing_ = false;
    co_return;
  }
  // Only trivially destructible captures here: the waits keep copies of their conditions.
  const std::uint64_t ticket = ++readsAsked_;
  services_.LoadPlayerData(Guarded([this, ticket] { readsEnded_ = std::max(readsEnded_, ticket); }));
  co_await Until([this, ticket] { return readsEnded_ >= ticket; });
  if (services_.IsCachedPlayerDataValid())
    SynchronizeLocalPlayerData(false, false);
  else
    ShowMessage(ErrorIds::InventoryNotUpdated);
  loaded_ = true;
  refreshing_ = false;
  Flush();
}

void PlayerDataManager::CheckIfDataIsReady(std::function<void()> callback) {
  StartRoutine(WaitForDataToBeReady(std::move(callback)));
}

Routine PlayerDataManager::WaitForDataToBeReady(std::function<void()> callback) {
  onLoading.Raise(true);
  co_await Until([this] { return DataIsReady(); });
  onLoading.Raise(false);
  if (callback) callback();
}

std::string PlayerDataManager::NewSendId() {
  // Unique across restarts and devices, so it is drawn from the system, not from the game's seeded numbers.
  std::random_device device;
  const std::uint64_t high = (static_cast<std::uint64_t>(device()) << 32) | device();
  const std::uint64_t low = (static_cast<std::uint64_t>(device()) << 32) | device();
  return fmt::format("{:016x}{:016x}{:x}", high, low, ++sendCounter_);
}

}  // namespace crankels
