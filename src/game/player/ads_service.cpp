/*
 * Passes rewarded-video requests to the provider and turns its events back into the two callbacks
 * stored for the current show. Initialize must run first: nothing is shown until the provider has
 * reported initialized. The completion callback ends with the close or the failure, while the
 * reward callback waits for its own event, and each is taken out of its field before it runs.
 */
#include "game/player/ads_service.h"

#include <utility>

#include "engine/core/log.h"

namespace crankels {

using ErrorSystem::ErrorIds;

AdsService::AdsService(AdProvider* provider, std::string appKey, bool start)
    : provider_(provider), appKey_(std::move(appKey)), start_(start) {}

void AdsService::Initialize() {
  if (!start_ || !provider_) return;
  // A failed check is only logged; initialisation still goes on.
  if (!provider_->CheckIntegration()) Log::Warning("Advertisement provider integration check failed");
  // The provider may outlive this service: every listener first checks that the service is still there.
  std::weak_ptr<Component> self = weak_from_this();
  AdProvider::Listener listener;
  listener.initialized = [self, this] {
    if (self.lock()) initialized_ = true;
  };
  listener.available = [self, this] {
    if (self.lock()) rewardedReady_ = true;
  };
  listener.unavailable = [self, this] {
    if (self.lock()) rewardedReady_ = false;
  };
  listener.opened = [] {};
  listener.clicked = [] {};
  listener.rewarded = [self, this] {
    if (!self.lock()) return;
    // Emptied before the call, so a second report pays nothing and a reward that starts another
    // video can store its own callback.
    if (auto reward = std::exchange(rewardCallback_, nullptr)) reward();
  };
  listener.closed = [self, this] {
    if (self.lock()) OnClosed();
  };
  listener.showFailed = [self, this](const std::string& description) {
    if (self.lock()) OnShowFailed(description);
  };
  provider_->Initialize(appKey_, std::move(listener));
}

bool AdsService::VideoAvailable() const {
  return rewardedReady_ || (provider_ && provider_->IsRewardedVideoAvailable());
}

bool AdsService::IsRewardedReady(std::string_view placement) const {
  if (!initialized_ || !VideoAvailable()) return false;
  // provider_ cannot be null here: only its own listener sets initialized_.
  return placement.empty() || !provider_->IsPlacementCapped(placement);
}

void AdsService::ShowRewardedVideo(std::function<void(ErrorIds)> callback, std::function<void()> rewardCallback,
                                   std::string placement) {
  if (!initialized_ || !VideoAvailable()) {
    if (callback) callback(ErrorIds::AdNotShown);
    return;
  }
  // Stored before the provider is asked, so a report made during the call already finds them.
  callback_ = std::move(callback);
  rewardCallback_ = std::move(rewardCallback);
  provider_->ShowRewardedVideo(placement);
}

void AdsService::OnClosed() {
  rewardedReady_ = false;
  // The reward callback stays: a reward reported after the close still counts.
  if (auto callback = std::exchange(callback_, nullptr)) callback(ErrorIds::None);
}

void AdsService::OnShowFailed(const std::string& description) {
  Log::Warning("Rewarded video failed to show: {}", description);
  rewardedReady_ = false;
  // Without this, a late reward event could still pay for a video that failed.
  rewardCallback_ = nullptr;
  if (auto callback = std::exchange(callback_, nullptr)) callback(ErrorIds::AdNotShown);
}

void AdsService::ShowInterstitial(const std::function<void(ErrorIds)>& callback) {
  if (callback) callback(ErrorIds::None);
}

void AdsService::SetPaused(bool paused) {
  if (initialized_ && provider_) provider_->SetPaused(paused);
}

}  // namespace crankels
