#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/devices.h"
#include "host/desktop/wheel_pinch.h"

namespace crankels {

class GlDevice;
class World;

struct DesktopOptions {
  glm::ivec2 size{1280, 720};
  std::string title = "Crankels";
};

// The game on a desktop: one resizable SDL2 window with an OpenGL ES 3.0 context and vsync, the mouse acting as
// one finger and its wheel as a pinch, touch screens as fingers, keys and typed text. It sleeps while minimised.
// Sound is not its business: it opens no audio device, so a machine without one runs silently.
class DesktopHost final : public Surface, public GlContext, public TimeSource, public AppServices {
 public:
  // None, with a one-line reason in error, when there is no display or no OpenGL ES 3.0.
  static std::unique_ptr<DesktopHost> Open(const DesktopOptions& options, std::string& error);
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;
  ~DesktopHost() override;

  Devices devices();
  GlDevice& device() { return *device_; }

  // Runs frames until the player closes the window or the game quits.
  void Run(World& world);
  // Runs frames until the window closes: each gets the real seconds since the last and the events gathered.
  void Run(const std::function<void(float seconds, std::vector<InputEvent> events)>& frame);
  InputQueue& input() { return input_; }

  glm::ivec2 pixelSize() const override;
  SafeArea safeArea() const override { return {}; }
  void MakeCurrent() override;
  void Present() override;
  double NowSeconds() const override;
  void Quit() override;
  bool OpenLink(std::string_view url) override;
  std::string SystemLanguage() const override;
  bool InternetReachable() const override { return true; }
  void SetScreenSleep(bool allowed) override;

 private:
  DesktopHost() = default;
  // Handles what happened since the last frame; false once the application should end.
  bool Pump();
  void Handle(const SDL_Event& event);
  // Minimised or hidden: the loop waits for the window to come back, and the game is told.
  void SetAsleep(bool asleep);
  glm::vec2 ToPixels(float x, float y) const;
  int FingerId(SDL_FingerID finger);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  InputQueue input_;
  WheelPinch pinch_;
  bool quitting_ = false;
  bool asleep_ = false;
  bool mouseDown_ = false;
  glm::vec2 mouseAt_{0.0f};
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace crankels
