#include "host/headless/headless_host.h"

#include <SDL2/SDL.h>

#include <map>
#include <utility>

#include "engine/render/gl_device.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/scene/world.h"

namespace crankels {

class HeadlessHost::Services final : public AppServices {
 public:
  explicit Services(std::string language) : language_(std::move(language)) {}
  void Quit() override {
    if (!quit_) quitRequested.Raise();
    quit_ = true;
  }
  bool OpenLink(std::string_view url) override {
    links_.emplace_back(url);
    return true;
  }
  std::string SystemLanguage() const override { return language_; }
  bool InternetReachable() const override { return false; }
  void SetScreenSleep(bool) override {}

  bool quit_ = false;
  std::vector<std::string> links_;

 private:
  std::string language_;
};

class HeadlessHost::Clock final : public TimeSource {
 public:
  double NowSeconds() const override { return now; }
  double now = 0;
};

// An off-screen OpenGL ES 3.0 context: a hidden window of SDL's off-screen video driver, which needs no display.
class HeadlessHost::Offscreen final : public Surface, public GlContext {
 public:
  Offscreen(glm::ivec2 size, std::string& error) : size_(size) {
    Open(error);
    error_ = error;
  }
  void Open(std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Nothing here reads SDL's quit event, so a stop signal must end the process as it would without SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no off-screen video: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("crankels", 0, 0, size_.x, size_.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error = std::string("no off-screen window: ") + SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
  }
  // One off-screen context per size lives until the process ends and is shared by the hosts that ask for that
  // size: tearing it down unloads the GL driver, which keeps allocations of its own that then show as leaks,
  // and the next host would load it all again.
  static Offscreen* ForSize(glm::ivec2 size, std::string& error) {
    static auto* made = new std::map<std::pair<int, int>, Offscreen*>();
    Offscreen*& slot = (*made)[{size.x, size.y}];
    if (!slot) slot = new Offscreen(size, error);
    if (!slot->ok() && error.empty()) error = slot->error_;
    return slot;
  }
  bool ok() const { return context_ != nullptr; }
  glm::ivec2 pixelSize() const override { return size_; }
  SafeArea safeArea() const override { return {}; }
  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  void Present() override {}  // frames are read, not shown

 private:
  glm::ivec2 size_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)),
      services_(std::make_unique<Services>(options_.language)),
      clock_(std::make_unique<Clock>()) {
  Screen::Set(options_.size);
  if (!options_.draw) return;
  Offscreen* offscreen = Offscreen::ForSize(options_.size, error_);
  if (!offscreen->ok()) return;
  offscreen_ = offscreen;
  offscreen_->MakeCurrent();
  device_ = std::make_unique<GlDevice>();
  if (!device_->ready()) {
    error_ = device_->error();
    device_.reset();
    offscreen_ = nullptr;
  }
}

HeadlessHost::~HeadlessHost() {
  renderer_.reset();
  if (offscreen_) offscreen_->MakeCurrent();
  device_.reset();
}

bool HeadlessHost::drawing() const { return device_ != nullptr; }
GlDevice* HeadlessHost::glDevice() const { return device_.get(); }

Devices HeadlessHost::devices() {
  Devices devices;
  devices.surface = offscreen_;
  devices.gl = offscreen_;
  devices.time = clock_.get();
  devices.app = services_.get();
  devices.input = &input_;
  return devices;
}

Renderer& HeadlessHost::Attach(World& world) {
  renderer_ = std::make_unique<Renderer>(world, device_.get());
  return *renderer_;
}

void HeadlessHost::Frame(World& world, float seconds) {
  clock_->now += seconds;
  Screen::Set(options_.size);
  if (offscreen_) offscreen_->MakeCurrent();
  world.Frame(seconds);
}

bool HeadlessHost::SaveScreenshot(const std::string& path, std::string& error) const {
  if (!device_) {
    error = error_.empty() ? "this host does not draw" : error_;
    return false;
  }
  return crankels::SaveScreenshot(*device_, path, error);
}

bool HeadlessHost::quitAsked() const { return services_->quit_; }
const std::vector<std::string>& HeadlessHost::openedLinks() const { return services_->links_; }

}  // namespace crankels
