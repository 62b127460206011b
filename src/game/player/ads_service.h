#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/player/ad_provider.h"
#include "game/shell/error_ids.h"

namespace crankels {

// The game's rewarded advertisements: a video the player chooses to watch for a reward. It initialises its
// provider, reports whether a video can be shown and turns the provider's events into two callbacks: the
// completion callback (None when the video was closed, AdNotShown when none could be shown) and the reward
// callback, which runs once when the reward was earned, also when that is reported after the close.
// It lives on the services facade's object. No interstitial or banner advertisement is ever shown.
class AdsService : public Component {
  CRANKELS_COMPONENT(AdsService)
 public:
  static constexpr std::string_view REWARDED_PLACEMENT_MAIN_MENU = "Main_Menu";

  // provider may be none: no advertisement is then ever shown.
  AdsService(AdProvider* provider, std::string appKey, bool start = true);

  void Initialize();
  bool Initialized() const { return initialized_; }

  void ShowRewardedVideo(std::function<void(ErrorSystem::ErrorIds)> callback, std::function<void()> rewardCallback,
                         std::string placement = {});
  bool IsRewardedReady(std::string_view placement = {}) const;
  void LoadRewardedVideo() {}
  void LoadInterstitial() {}
  void ShowInterstitial(const std::function<void(ErrorSystem::ErrorIds)>& callback);
  // The application paused or resumed.
  void SetPaused(bool paused);

 private:
  bool VideoAvailable() const;
  void OnClosed();
  void OnShowFailed(const std::string& description);

  AdProvider* provider_;
  std::string appKey_;
  bool start_;
  bool initialized_ = false;
  bool rewardedReady_ = false;
  std::function<void(ErrorSystem::ErrorIds)> callback_;
  std::function<void()> rewardCallback_;
};

}  // namespace crankels
