/*
 * Runs a timed rewarded spot and reports its progress to one listener. ShowRewardedVideo starts
 * it, OnFrame adds up watched time, and both the timer and CloseSpot finish through End, which
 * later announces availability again.
 */
#include "game/player/spot_ad_provider.h"

#include <algorithm>
#include <memory>

#include "engine/scene/world.h"
#include "game/player/ads_service.h"

namespace crankels {

void SpotAdProvider::Initialize(const std::string&, Listener listener) {
  listener_ = std::move(listener);
  // Like a network, the provider answers later, never inside the call that asked.
  std::weak_ptr<Component> self = weak_from_this();
  // The weak pointer is checked before any member is touched, as the component may be gone when
  // the task runs.
  world().Post([self, this] {
    if (!self.lock()) return;
    initialized_ = true;
    if (listener_.initialized) listener_.initialized();
    if (listener_.available) listener_.available();
  });
}

bool SpotAdProvider::IsRewardedVideoAvailable() const { return initialized_ && !showing_; }

bool SpotAdProvider::IsPlacementCapped(std::string_view placement) const {
  if (placement != AdsService::REWARDED_PLACEMENT_MAIN_MENU || !mainMenuShownAt_) return false;
  // Shown at 100 s with a 600 s cap, the placement is blocked until 700 s.
  return world().clock().unscaledTime() - *mainMenuShownAt_ < mainMenuCapSeconds;
}

void SpotAdProvider::ShowRewardedVideo(std::string_view placement) {
  if (!IsRewardedVideoAvailable() || IsPlacementCapped(placement)) {
    if (listener_.showFailed) listener_.showFailed(showing_ ? "a spot is already showing" : "no spot to show");
    return;
  }
  // Set before the listeners run, so they already see the provider as unavailable.
  showing_ = true;
  watched_ = 0;
  // The cap counts from the start, so closing early does not avoid it.
  if (placement == AdsService::REWARDED_PLACEMENT_MAIN_MENU) mainMenuShownAt_ = world().clock().unscaledTime();
  if (listener_.unavailable) listener_.unavailable();
  if (listener_.opened) listener_.opened();
  onSpotStarted.Raise(std::string(placement));
}

float SpotAdProvider::secondsLeft() const { return showing_ ? std::max(0.0f, spotSeconds - watched_) : 0.0f; }

void SpotAdProvider::OnFrame() {
  if (!showing_ || paused_) return;
  watched_ += world().clock().unscaledDelta();
  if (watched_ >= spotSeconds) End(true);
}

void SpotAdProvider::CloseSpot() {
  if (showing_) End(watched_ >= spotSeconds);
}

void SpotAdProvider::End(bool rewarded) {
  // Cleared first, so a CloseSpot call from a listener cannot end the spot twice.
  showing_ = false;
  if (rewarded && listener_.rewarded) listener_.rewarded();
  if (listener_.closed) listener_.closed();
  onSpotEnded.Raise(rewarded);
  std::weak_ptr<Component> self = weak_from_this();
  world().Post([self, this] {
    // A listener may have started another spot meanwhile; that spot's own End then announces
    // availability.
    if (self.lock() && !showing_ && listener_.available) listener_.available();
  });
}

}  // namespace crankels
