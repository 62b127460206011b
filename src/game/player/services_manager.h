#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/data/power_up_type.h"
#include "game/player/player_data.h"
#include "game/shell/error_ids.h"

namespace crankels {

class AdsService;
class BackendService;

// The game's single entry to the online services. It sits on a persistent object with the backend and ads
// services, answers for the backend when it is not ready, and turns the game's data into the backend's
// identifiers. The first facade made is the one; a later one removes itself.
class ServicesManager : public Component {
  CRANKELS_COMPONENT(ServicesManager)
 public:
  enum class AdType { Interstitial = 0, Rewarded = 1 };

  // The reward-for-playing answer.
  struct RewardResponse {
    bool rewarded = false;
    bool responded = false;
    PowerUpTypeID powerUp = PowerUpTypeID::PutOutFire;
    std::int32_t powerUpAmount = 0;
    std::int32_t coins = 0;
  };

  using Failed = std::function<void(ErrorSystem::ErrorIds)>;

  static ServicesManager* Instance;

  // Either service may be none: no backend, no advertisements.
  ServicesManager(BackendService* backend, AdsService* ads);

  bool claimedRewards = false;

  bool RequiredServicesStarted() const;
  bool ServicesInitEnabled() const;
  bool InternetStatus() const;
  bool IsBasicUserInfoReady() const;
  std::vector<std::string> GetUserBasicInfo() const;
  bool IsUserRegistered() const;
  bool DidUserInfoChange() const;
  bool IsCachedPlayerDataValid() const;
  RewardResponse CanGetRewardedForPlaying() const;
  // The signed-in player's id, or empty while the backend is not ready or the player not known.
  std::string SignedInPlayer() const;
  // Raised with the new state whenever the backend's connectivity changes.
  Event<bool> onConnectivity;

  void SignUp(std::string password, std::string email, std::function<void(std::string, std::string)> success,
              Failed failure);
  void LogIn(std::string email, std::string password, std::function<void()> success, Failed failure);
  void LogOut(std::function<void()> success, Failed failure);
  void SendEmailConfirmation(std::string email, std::function<void()> success, Failed failure);
  void RecoverPassword(std::string email, std::function<void()> success, Failed failure);
  void PasswordReset(std::string code, std::string newPassword, std::function<void()> success, Failed failure);
  void RecoverEmail(std::string newEmail, std::function<void()> success, Failed failure);
  void EmailReset(std::string code, std::string password, std::function<void()> success, Failed failure);
  void SetUserBasicInfo(std::string avatarId, std::string username, std::function<void()> success, Failed failure);

  void LoadPlayerData(std::function<void()> callback);
  // Sends the staged batch under updateId, which makes a repeated send of the same changes harmless.
  // failed receives the id and whether the answer was lost (the batch may then have been applied).
  void SavePlayerData(std::string updateId, std::function<void()> callback,
                      std::function<void(ErrorSystem::ErrorIds, bool answerLost)> failed);
  void UpdateStory(PlayerData::InfiniteData data);
  void UpdateSurvival(PlayerData::InfiniteData data);
  void UpdateInfinite(PlayerData::InfiniteData data);
  void UpdateTapInfinite(PlayerData::InfiniteData data);
  void UpdateMoney(std::int32_t money);
  void UpdateSlots(std::int32_t amount);
  void UpdatePowerUps(PowerUpTypeID powerUp, std::int32_t quantity);
  PlayerData::InfiniteData GetStory() const;
  PlayerData::InfiniteData GetSurvival() const;
  PlayerData::InfiniteData GetInfinite() const;
  PlayerData::InfiniteData GetTapInfinite() const;
  std::int32_t GetMoney() const;
  std::int32_t GetSlots() const;
  std::int32_t CheckPowerUps(PowerUpTypeID powerUp) const;

  void ShowAd(std::function<void(ErrorSystem::ErrorIds)> callback, AdType adType, std::function<void()> rewardCallback,
              std::string placement = {});
  void LoadAd(AdType) {}
  bool IsAdReady(AdType adType, const std::string& placement = {}) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool Ready() const;
  void UpdateProgress(const char* itemId, PlayerData::InfiniteData data);
  PlayerData::InfiniteData ReadProgress(const char* itemId) const;

  BackendService* backend_;
  AdsService* ads_;
};

}  // namespace crankels
