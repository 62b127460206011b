#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "game/player/ad_provider.h"

namespace crankels {

// The game's own advertisement: a five-second spot drawn in the game's style, with no ad network behind it.
// Watching it to the end earns the reward; closing it early earns nothing. After a spot in the level menu's
// placement, that placement is capped for a while. This component keeps the logic and raises events; the
// interface draws the spot while `showing()` and calls CloseSpot when the player closes it.
class SpotAdProvider : public Component, public AdProvider {
  CRANKELS_COMPONENT(SpotAdProvider)
 public:
  static constexpr float spotSeconds = 5;

  // How long, in real seconds, the "Main_Menu" placement stays capped after a spot shown there.
  float mainMenuCapSeconds = 600;

  // Raised when a spot starts, with its placement, and when it ends, with whether it earned the reward.
  Event<std::string> onSpotStarted;
  Event<bool> onSpotEnded;

  bool showing() const { return showing_; }
  float secondsLeft() const;
  // The player closes the spot; before its end this gives no reward.
  void CloseSpot();

  bool CheckIntegration() override { return true; }
  void Initialize(const std::string& appKey, Listener listener) override;
  bool IsRewardedVideoAvailable() const override;
  bool IsPlacementCapped(std::string_view placement) const override;
  void ShowRewardedVideo(std::string_view placement) override;
  void SetPaused(bool paused) override { paused_ = paused; }

 protected:
  void OnFrame() override;

 private:
  void End(bool rewarded);

  Listener listener_;
  bool initialized_ = false;
  bool showing_ = false;
  bool paused_ = false;
  float watched_ = 0;
  std::optional<double> mainMenuShownAt_;
};

}  // namespace crankels
