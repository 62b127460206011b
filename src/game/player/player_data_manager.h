#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/component.h"
#include "game/data/power_up_type.h"
#include "game/player/offline_buffer.h"
#include "game/player/player_data.h"
#include "game/shell/error_ids.h"

namespace crankels {

class ServicesManager;

// The one owner of the player's saved state. It reads "playerdata.dat" at start, hands the saved values to
// the game, collects every change in its cart and commits the cart when asked.
//
// What a caller may rely on:
// - A read returns the record: a change waiting in the cart shows only once the cart is committed.
// - Every commit applies the cart to the record and writes the save file at once. With the backend switched
//   on, the changes also go into the offline buffer, written before anything is sent, and leave it only when
//   the backend has confirmed them. Commits are queued: one exchange with the backend runs at a time, and a
//   send whose answer was lost goes again under the same id, so each change is applied online exactly once,
//   also across a restart.
// - Each player's buffered changes are sent only while that player is signed in.
// - A rebuild from the online inventory lays the changes still waiting in the buffer over it.
// - The ready flag is clear while an exchange with the backend runs; callers that read after a commit wait
//   for it with CheckIfDataIsReady.
class PlayerDataManager : public Component {
  CRANKELS_COMPONENT(PlayerDataManager)
 public:
  static constexpr std::string_view fileName = "playerdata.dat";
  static PlayerDataManager* Instance;
  // How long after a send whose answer was lost it goes again, unless a commit sends it sooner.
  static constexpr float retrySeconds = 5;

  // powerUps: the power-ups of the game tables, in their order; the record holds a count for each.
  PlayerDataManager(ServicesManager& services, DataFolder& folder,
                    std::vector<PowerUpTypeID> powerUps = {allPowerUps.begin(), allPowerUps.end()});

  // A message for the player (the interface translates and shows it), and the loading overlay's state.
  Event<ErrorSystem::ErrorIds> onMessage;
  Event<bool> onLoading;

  bool DataIsReady() const { return loaded_ && !sending_ && !refreshing_; }
  const PlayerData& playerData() const { return playerData_; }
  const PlayerDataCart& dataCart() const { return dataCart_; }
  OfflineBuffer& offlineBuffer() { return *offlineBuffer_; }

  std::int32_t GetMoneyQuantity() const { return playerData_.money; }
  void UpdateMoneyQuantity(std::int32_t money);
  std::int32_t GetSlotsQuantity() const { return playerData_.slots; }
  void UpdateSlotsQuantity();
  std::int32_t CheckPowerUpQuantity(PowerUpTypeID powerUp) const;
  void UpdatePowerUpsQuantity(PowerUpTypeID powerUp, std::int32_t quantity);
  PlayerData::InfiniteData GetStoryLevel() const { return playerData_.storyData; }
  void UpdateStoryLevel(PlayerData::InfiniteData data) { dataCart_.storyData = data; }
  PlayerData::InfiniteData GetSurvivalData() const { return playerData_.survivalData; }
  void UpdateSurvivalData(PlayerData::InfiniteData data) { dataCart_.survivalData = data; }
  PlayerData::InfiniteData GetInfiniteData() const { return playerData_.infiniteData; }
  void UpdateInfiniteData(PlayerData::InfiniteData data) { dataCart_.infiniteData = data; }
  PlayerData::InfiniteData GetTapInfiniteData() const { return playerData_.tapInfiniteData; }
  void UpdateTapInfiniteData(PlayerData::InfiniteData data) { dataCart_.tapInfiniteData = data; }
  const std::vector<SudokuCellData>& GetSudokuCells() const { return playerData_.sudokuCells; }
  void UpdateSudokuCells(std::vector<SudokuCellData> cells) { playerData_.sudokuCells = std::move(cells); }
  std::int32_t GetSudokuDifficulty() const { return playerData_.sudokuDifficulty; }
  void UpdateSudokuDifficulty(std::int32_t difficulty) { playerData_.sudokuDifficulty = difficulty; }
  const std::vector<PowerUpTypeID>& GetLastSelectedPowerUps() const { return playerData_.lastSelectedPowerUps; }
  void UpdateLastSelectedPowerUps(std::vector<PowerUpTypeID> picks) {
    playerData_.lastSelectedPowerUps = std::move(picks);
  }

  // Commits the cart; returns at once, the online part goes on later.
  void SavePlayerData();
  // Calls back, from a routine of this manager, once the ready flag is set.
  void CheckIfDataIsReady(std::function<void()> callback);
  // Rebuilds the record from the online inventory, with the changes still buffered laid over it.
  void SynchronizeLocalPlayerData(bool fullReset, bool resetCart);
  void CreateNewData(bool deleteFile);
  void ForceRefreshPlayerData();

  // The local file operations.
  void LoadDataLocal();
  bool SaveDataLocal();
  bool DeleteFile();
  void UpdateAvailablePowerUps();
  void ApplyDataCartToPlayerData() { ApplyCart(playerData_, dataCart_); }
  std::optional<std::string> GetCurrentFile() const;
  void WriteFileToLocal(std::string_view bytes);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine LoadDataOnline();
  Routine WaitForDataToBeReady(std::function<void()> callback);
  Routine RetryLater();
  void ConsumeCart();
  // Sends the signed-in player's buffered changes, one exchange at a time, while the backend is ready and
  // online. A commit during an exchange is sent after it.
  void Flush();
  void SendPending(const std::string& player);
  void OnSendAccepted(const std::string& player, const std::string& sendId);
  void OnSendFailed(ErrorSystem::ErrorIds id, bool answerLost);
  void FinishExchange();
  void PrepareOnlineDataCart(const PlayerDataCart& cart);
  std::string NewSendId();
  void ShowMessage(ErrorSystem::ErrorIds id) { onMessage.Raise(id); }
  // Wraps a continuation so that it is dropped once this manager is gone.
  template <typename F>
  auto Guarded(F body) {
    return [alive = std::weak_ptr<bool>(alive_), body = std::move(body)](auto&&... args) {
      if (const auto flag = alive.lock(); flag && *flag) body(std::forward<decltype(args)>(args)...);
    };
  }

  ServicesManager& services_;
  DataFolder& folder_;
  std::vector<PowerUpTypeID> powerUps_;
  std::unique_ptr<OfflineBuffer> offlineBuffer_;
  PlayerData playerData_;
  PlayerDataCart dataCart_;
  bool loaded_ = false;
  bool sending_ = false;
  bool refreshing_ = false;
  bool flushAgain_ = false;
  bool commitWaiting_ = false;  // a commit is in the buffer that no exchange has carried yet
  bool tellFailure_ = false;    // the running exchange carries a commit: a refusal shows its message
  bool duplicate_ = false;
  std::uint64_t sendCounter_ = 0;
  std::uint64_t readsAsked_ = 0;
  std::uint64_t readsEnded_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace crankels
