#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace crankels {

// What the ads service needs of a source of rewarded advertisements. A provider reports through the listener
// it was initialised with, on the game's main thread; "Main_Menu" and other placements are its own names.
class AdProvider {
 public:
  struct Listener {
    std::function<void()> initialized;
    std::function<void()> available;
    std::function<void()> unavailable;
    std::function<void()> opened;
    std::function<void()> clicked;
    std::function<void()> rewarded;
    std::function<void()> closed;
    std::function<void(std::string description)> showFailed;
  };

  virtual ~AdProvider() = default;
  // Whether the provider is set up well enough to be initialised; a failure is the provider's to log.
  virtual bool CheckIntegration() = 0;
  virtual void Initialize(const std::string& appKey, Listener listener) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual bool IsPlacementCapped(std::string_view placement) const = 0;
  // Shows a rewarded video at a placement; the empty placement is the default one.
  virtual void ShowRewardedVideo(std::string_view placement) = 0;
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace crankels
