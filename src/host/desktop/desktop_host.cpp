/*
 * Runs the game in a desktop window through SDL, with an OpenGL ES 3.0 context. Open builds the
 * host step by step and returns null when a required step fails; the destructor undoes whatever
 * was made by then. Each pass of Run calls Pump, which passes waiting SDL events to Handle to
 * become the engine's input events, then sets the screen size, runs one frame and presents it.
 * Pointer positions go out in drawable pixels, with y upward from the bottom. Quit leaves a flag
 * that makes Pump return false, which ends the loop.
 */
#include "host/desktop/desktop_host.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "host/desktop/key_map.h"

namespace crankels {
namespace {

// The system's language codes the game has names for; anything else reads as English.
std::string LanguageName(std::string_view code) {
  static const std::pair<const char*, const char*> names[] = {{"en", "English"}, {"es", "Spanish"},
                                                              {"fr", "French"},  {"de", "German"},
                                                              {"it", "Italian"}, {"pt", "Portuguese"}};
  // The whole code must match: "de" gives German, while "de_AT" would give English.
  for (const auto& [prefix, name] : names)
    if (code == prefix) return name;
  return "English";
}

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::Open(const DesktopOptions& options, std::string& error) {
  // Touches arrive as fingers; SDL's copies of them as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other direction as well: a mouse press must not arrive a second time as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A variable that is set but empty counts as not set.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drawing nowhere; a window nobody can see is no window. Asking for such
  // a driver on purpose (SDL_VIDEODRIVER) still works.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !set("SDL_VIDEODRIVER")) {
    // No host exists yet whose destructor would shut SDL down, so it is done by hand here.
    SDL_Quit();
    error = "no display to open a window on";
    return nullptr;
  }
  // From here on an early return destroys the host, which frees what exists and quits SDL. The
  // error text is therefore copied before each return.
  std::unique_ptr<DesktopHost> host(new DesktopHost());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  host->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                       options.size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!host->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  host->context_ = SDL_GL_CreateContext(host->window_);
  if (!host->context_) {
    error = std::string("no OpenGL ES 3.0: ") + SDL_GetError();
    return nullptr;
  }
  // Works on the current context, which SDL_GL_CreateContext has just made this one. A refusal is
  // only logged; the loop then runs without waiting for the display.
  if (SDL_GL_SetSwapInterval(1) != 0) Log::Warning("no vsync: {}", SDL_GetError());
  host->device_ = std::make_unique<GlDevice>();
  if (!host->device_->ready()) {
    error = "no usable OpenGL ES 3.0: " + host->device_->error();
    return nullptr;
  }
  // SDL sends SDL_TEXTINPUT only while text input is on, so it stays on for the whole run.
  SDL_StartTextInput();
  return host;
}

DesktopHost::~DesktopHost() {
  if (context_) {
    // The device goes first, while its context still exists and is current; then the context, the
    // window and SDL itself.
    SDL_GL_MakeCurrent(window_, context_);
    device_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// The pointers lead into this host, so they are valid only while it lives.
Devices DesktopHost::devices() {
  Devices devices;
  devices.surface = this;
  devices.gl = this;
  devices.time = this;
  devices.app = this;
  devices.input = &input_;
  return devices;
}

// The drawable's size, which on a high-density display is larger than the window's size in SDL's
// own units.
glm::ivec2 DesktopHost::pixelSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {width, height};
}

void DesktopHost::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
void DesktopHost::Present() { SDL_GL_SwapWindow(window_); }
// The counter starts at an arbitrary point, so only differences between two readings mean
// anything.
double DesktopHost::NowSeconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopHost::Quit() {
  if (!quitting_) quitRequested.Raise();
  quitting_ = true;
}

// SDL needs a terminated string, which a string_view does not promise, hence the copy.
bool DesktopHost::OpenLink(std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; }

std::string DesktopHost::SystemLanguage() const {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string name = "English";
  // Only the first preferred locale counts: Polish before German gives English. SDL may return no
  // list at all, which leaves English too.
  if (locales && locales[0].language) name = LanguageName(locales[0].language);
  SDL_free(locales);
  return name;
}

void DesktopHost::SetScreenSleep(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

// Goes from window units, y down from the top, to pixels, y up from the bottom: in an 800x600
// window with 1600x1200 pixels, (100, 50) becomes (200, 1100).
glm::vec2 DesktopHost::ToPixels(float x, float y) const {
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const glm::ivec2 pixels = pixelSize();
  const float scaleX = static_cast<float>(pixels.x) / std::max(windowWidth, 1);
  const float scaleY = static_cast<float>(pixels.y) / std::max(windowHeight, 1);
  return {x * scaleX, static_cast<float>(pixels.y) - y * scaleY};
}

// Gives a finger a small number for as long as it touches. Handle forgets it on release, so the
// next touch gets a new number even if SDL reuses its id.
int DesktopHost::FingerId(SDL_FingerID finger) {
  auto found = fingers_.find(finger);
  if (found != fingers_.end()) return found->second;
  return fingers_[finger] = nextFinger_++;
}

void DesktopHost::SetAsleep(bool asleep) {
  // One restore can bring several window events; listeners hear only of a real change.
  if (asleep == asleep_) return;
  asleep_ = asleep;
  pausedChanged.Raise(asleep);
}

void DesktopHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
        SetAsleep(true);
      else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
               event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        SetAsleep(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Other buttons go out as plain button events; only the left one acts as a pointer.
      if (event.button.button != SDL_BUTTON_LEFT) {
        input_.Push(MouseButtonEvent{event.button.button, down});
        break;
      }
      mouseAt_ = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      // A repeated state is ignored, so Began and Ended alternate.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      // The mouse is pointer 0.
      input_.Push(PointerSample{0, down ? PointerPhase::Began : PointerPhase::Ended, mouseAt_, {0, 0}});
      // While captured, the mouse still reports moves and its release outside the window, so a
      // drag that leaves it can end.
      if (down)
        SDL_CaptureMouse(SDL_TRUE);
      else
        SDL_CaptureMouse(SDL_FALSE);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 at = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      // The step is taken from the old mouseAt_, so it must come before the update below. With no
      // button held, the mouse only updates its position, which the wheel uses.
      if (mouseDown_) input_.Push(PointerSample{0, PointerPhase::Moved, at, at - mouseAt_});
      mouseAt_ = at;
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      pinch_.OnWheel(mouseAt_, event.wheel.preciseY, NowSeconds(), input_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::ivec2 pixels = pixelSize();
      // SDL gives finger positions as shares of the window: y 0.25 on 800 pixels becomes 600 from
      // the bottom. The movement needs only its sign turned.
      const glm::vec2 at{event.tfinger.x * pixels.x, (1.0f - event.tfinger.y) * pixels.y};
      const glm::vec2 delta{event.tfinger.dx * pixels.x, -event.tfinger.dy * pixels.y};
      const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Began
                                 : event.type == SDL_FINGERUP ? PointerPhase::Ended
                                                              : PointerPhase::Moved;
      input_.Push(PointerSample{FingerId(event.tfinger.fingerId), phase, at, delta});
      // Forgotten only after the push, so the Ended sample carries the same number as the rest of
      // the touch.
      if (phase == PointerPhase::Ended) fingers_.erase(event.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      input_.Push(KeyEvent{KeyFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0,
                           static_cast<int>(event.key.keysym.sym)});
      break;
    case SDL_TEXTINPUT:
      input_.Push(TextEvent{event.text.text});
      break;
    default:
      break;
  }
}

bool DesktopHost::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // Minimised, the game waits for the window to come back and draws nothing.
  while (asleep_ && !quitting_ && SDL_WaitEvent(&event)) Handle(event);
  // Runs on every pass, with or without a wheel event.
  pinch_.Update(NowSeconds(), input_);
  return !quitting_;
}

void DesktopHost::Run(World& world) {
  double last = NowSeconds();
  while (Pump()) {
    // Read after Pump, so time spent minimised is part of the step handed to the frame.
    const double now = NowSeconds();
    Screen::Set(pixelSize());
    MakeCurrent();
    world.Frame(static_cast<float>(now - last));
    // The engine's input takes the events during the frame; what nobody took is stale by the next one.
    input_.Take();
    last = now;
    Present();
  }
}

void DesktopHost::Run(const std::function<void(float, std::vector<InputEvent>)>& frame) {
  double last = NowSeconds();
  while (Pump()) {
    const double now = NowSeconds();
    Screen::Set(pixelSize());
    MakeCurrent();
    // Unlike the other Run, this one hands the pass's events straight to the callback, which must
    // use them in this frame or keep them itself.
    frame(static_cast<float>(now - last), input_.Take());
    last = now;
    Present();
  }
}

}  // namespace crankels
