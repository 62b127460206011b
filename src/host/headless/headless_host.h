#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/devices.h"

namespace crankels {

class GlDevice;
class Renderer;
class World;

struct HeadlessOptions {
  // Draws into an off-screen buffer of `size` pixels, so that screenshots can be taken.
  bool draw = false;
  glm::ivec2 size{1280, 720};
  std::string language = "English";
};

// A host with no window, no sound and no network of its own, for tests, the benchmarks and playtest. Time moves
// only when a frame is stepped. With drawing asked for it makes an off-screen OpenGL ES context; when that is not
// possible it says why in error() and goes on without drawing, so a caller can tell a missing GL from a fault.
class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;
  ~HeadlessHost();

  bool drawing() const;
  const std::string& error() const { return error_; }
  Devices devices();
  InputQueue& input() { return input_; }
  GlDevice* glDevice() const;

  // Gives the world a renderer that draws through this host's device (or only sorts and batches without one).
  Renderer& Attach(World& world);
  Renderer* renderer() const { return renderer_.get(); }
  // Steps the world by a frame of this many seconds, drawing at its end.
  void Frame(World& world, float seconds = 1.0f / 60.0f);
  bool SaveScreenshot(const std::string& path, std::string& error) const;

  // What the game asked of the application services.
  bool quitAsked() const;
  const std::vector<std::string>& openedLinks() const;

 private:
  class Services;
  class Clock;
  class Offscreen;

  HeadlessOptions options_;
  std::string error_;
  InputQueue input_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Clock> clock_;
  Offscreen* offscreen_ = nullptr;  // shared, see Offscreen
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace crankels
