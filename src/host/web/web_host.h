#pragma once
#include <emscripten/html5.h>

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/devices.h"
#include "host/web/dom_input.h"

namespace crankels {

class GlDevice;

// The game in a browser page: a WebGL 2 context on the page's canvas, sized to it in device pixels so a dense
// screen stays sharp; touches (and a mouse) as fingers; keys, and typed text through the page's hidden text box,
// which raises the on-screen keyboard while a text field has the focus. Frames come from the browser's animation
// callback. In the background the loop stops and every finger is cancelled; a lost GL context is waited out
// and, when the browser gives it back, a new device is made and `contextRestored` raised so the drawing is
// rebuilt on it.
class WebHost final : public Surface, public GlContext, public TimeSource, public AppServices {
 public:
  // None, with a one-line reason in error, when the page has no WebGL 2.
  static std::unique_ptr<WebHost> Open(std::string& error);
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;
  ~WebHost() override;

  Devices devices();
  GlDevice* device() { return device_.get(); }
  InputQueue& input() { return input_; }

  // Runs `frame` once per animation frame from now on, with the real seconds since the last and the events
  // gathered; returns at once, the browser calls back.
  void Run(std::function<void(float seconds, std::vector<InputEvent> events)> frame);
  // Whether a text field wants the keyboard; the host focuses or releases the page's text box to match.
  void WantText(bool wanted);

  Event<> contextRestored;

  glm::ivec2 pixelSize() const override { return pixels_; }
  SafeArea safeArea() const override;
  void MakeCurrent() override;
  void Present() override {}  // the browser shows the frame when the callback returns
  double NowSeconds() const override;
  void Quit() override;
  bool OpenLink(std::string_view url) override;
  std::string SystemLanguage() const override;
  bool InternetReachable() const override;
  void SetScreenSleep(bool allowed) override;

 private:
  WebHost() = default;
  void Tick();
  void Resize();
  void SetVisible(bool visible);
  bool MakeContext(std::string& error);

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static EM_BOOL OnContext(int type, const void* reserved, void* self);

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<GlDevice> device_;
  std::vector<std::unique_ptr<GlDevice>> lostDevices_;
  InputQueue input_;
  DomPointers pointers_;
  std::function<void(float, std::vector<InputEvent>)> frame_;
  glm::ivec2 pixels_{1, 1};
  float pixelRatio_ = 1;
  double last_ = 0;
  bool visible_ = true;
  bool lost_ = false;
  bool quitting_ = false;
  bool wantsText_ = false;
  bool awake_ = false;
};

}  // namespace crankels
