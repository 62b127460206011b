/*
 * Connects the engine to the browser page: it owns the WebGL context and its device, queues input
 * and drives the frames. Open sets up the context and the event callbacks, then Run starts the
 * loop. Between frames the callbacks fill input_ or change flags such as visible_ and lost_, which
 * Tick checks before it hands the gathered events to the frame function. The pixel ratio and size
 * from the latest Resize serve the pointers, the safe area and the screen alike.
 */
#include "host/web/web_host.h"

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/screen.h"

// The page's side lives in pre.js as Module.crankelsPage; these only forward to it.
// clang-format off
EM_JS(double, crankels_page_ratio, (), { return Module.crankelsPage.pixelRatio(); });
EM_JS(int, crankels_page_safe, (int side), { return Module.crankelsPage.safeInset(side); });
// The text is allocated on the program's heap with room for the ending zero, and the caller must
// free it, which TakeString does.
EM_JS(char*, crankels_page_language, (), {
  const tag = Module.crankelsPage.language();
  const size = lengthBytesUTF8(tag) + 1;
  const text = _malloc(size);
  stringToUTF8(tag, text, size);
  return text;
});
// Gives null when nothing was typed; TakeString turns that into an empty string.
EM_JS(char*, crankels_page_take_typed, (), {
  const typed = Module.crankelsPage.takeTyped();
  if (!typed) return 0;
  const size = lengthBytesUTF8(typed) + 1;
  const text = _malloc(size);
  stringToUTF8(typed, text, size);
  return text;
});
EM_JS(void, crankels_page_want_text, (int wanted), { Module.crankelsPage.wantText(wanted !== 0); });
EM_JS(int, crankels_page_open, (const char* url), { return Module.crankelsPage.open(UTF8ToString(url)) ? 1 : 0; });
// Offline is reported only when the browser says exactly false; a missing value counts as online.
EM_JS(int, crankels_page_online, (), { return navigator.onLine === false ? 0 : 1; });
EM_JS(void, crankels_page_awake, (int awake), { Module.crankelsPage.keepAwake(awake !== 0); });
EM_JS(void, crankels_page_visible, (int visible), { Module.crankelsPage.visible(visible !== 0); });
EM_JS(void, crankels_page_quit, (), { Module.crankelsPage.quit(); });
EM_JS(void, crankels_page_ready, (), { Module.crankelsPage.ready(); });
// clang-format on

namespace crankels {
namespace {

constexpr const char* canvas = "#canvas";

// Takes ownership of a string allocated by the page's side: it is copied, then freed, so the
// pointer must not be used afterwards.
std::string TakeString(char* text) {
  if (!text) return {};
  std::string result(text);
  std::free(text);
  return result;
}

}  // namespace

// The context comes first, since without it there is no host to give. The callbacks receive the
// host's bare address, which stays the same when the unique_ptr is moved.
std::unique_ptr<WebHost> WebHost::Open(std::string& error) {
  std::unique_ptr<WebHost> host(new WebHost());
  if (!host->MakeContext(error)) return nullptr;
  host->Resize();
  WebHost* self = host.get();
  emscripten_set_touchstart_callback(canvas, self, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(canvas, self, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(canvas, self, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, self, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(canvas, self, EM_FALSE, OnMouse);
  // Moves and releases are heard on the whole window, while presses count only on the canvas: a
  // drag that leaves the canvas goes on and still ends when the button is let go outside it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(canvas, self, EM_FALSE, OnContext);
  emscripten_set_webglcontextrestored_callback(canvas, self, EM_FALSE, OnContext);
  return host;
}

// Used both at the start and after a lost context. The context must be made current before the
// error queue is read and before GlDevice is built, as both act on the current context. On failure
// the reason is in error, and context_ may be zero or negative, hence the tests for > 0 elsewhere.
bool WebHost::MakeContext(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  attributes.enableExtensionsByDefault = EM_TRUE;
  context_ = emscripten_webgl_create_context(canvas, &attributes);
  if (context_ <= 0) {
    error = "this browser has no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  // Errors the browser raised while the context was away would read as the new device's own.
  while (glGetError() != GL_NO_ERROR) {
  }
  device_ = std::make_unique<GlDevice>();
  if (!device_->ready()) {
    error = "WebGL 2 is not usable here: " + device_->error();
    return false;
  }
  return true;
}

WebHost::~WebHost() {
  // The device goes first, while the context that holds its GL objects still exists.
  device_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// One host plays four of these parts, so the pointers are good only as long as the host lives.
Devices WebHost::devices() {
  Devices devices;
  devices.surface = this;
  devices.gl = this;
  devices.time = this;
  devices.app = this;
  devices.input = &input_;
  return devices;
}

// The page gives its insets in CSS pixels; they are scaled to drawable pixels and rounded: 47 at
// ratio 1.5 is 70.5, which becomes 71.
SafeArea WebHost::safeArea() const {
  const auto inset = [this](int side) { return static_cast<int>(crankels_page_safe(side) * pixelRatio_ + 0.5f); };
  return {inset(0), inset(1), inset(2), inset(3)};
}

void WebHost::MakeCurrent() {
  if (context_ > 0) emscripten_webgl_make_context_current(context_);
}

double WebHost::NowSeconds() const { return emscripten_get_now() / 1000.0; }

// Raises the request once however often it is called. The loop itself stops at the next Tick, so
// the frame in progress can finish.
void WebHost::Quit() {
  if (quitting_) return;
  quitting_ = true;
  quitRequested.Raise();
}

bool WebHost::OpenLink(std::string_view url) { return crankels_page_open(std::string(url).c_str()) != 0; }

std::string WebHost::SystemLanguage() const { return LanguageFromTag(TakeString(crankels_page_language())); }

bool WebHost::InternetReachable() const { return crankels_page_online() != 0; }

// The wish is kept in awake_ because SetVisible repeats it to the page when the game comes back
// into view.
void WebHost::SetScreenSleep(bool allowed) {
  awake_ = !allowed;
  crankels_page_awake(awake_ ? 1 : 0);
}

// Called every frame by the game's loop, so the page is told only of changes.
void WebHost::WantText(bool wanted) {
  if (wanted == wantsText_) return;
  wantsText_ = wanted;
  crankels_page_want_text(wanted ? 1 : 0);
}

// The ratio is held between 0.5 and 4. A canvas 390.4 CSS pixels wide at ratio 2 gives 780.8,
// rounded to 781; a canvas with no layout size still gets one pixel each way.
void WebHost::Resize() {
  pixelRatio_ = static_cast<float>(std::clamp(crankels_page_ratio(), 0.5, 4.0));
  double width = 0, height = 0;
  emscripten_get_element_css_size(canvas, &width, &height);
  const glm::ivec2 size{std::max(1, static_cast<int>(width * pixelRatio_ + 0.5)),
                        std::max(1, static_cast<int>(height * pixelRatio_ + 0.5))};
  // Setting a canvas's size clears it even when the size is the same, so it is done only on a
  // change.
  if (size != pixels_) {
    pixels_ = size;
    emscripten_set_canvas_element_size(canvas, size.x, size.y);
  }
}

// The clock is set before the loop starts, so that loading time is not counted in the first frame.
// A rate of 0 follows the browser's animation frames, and EM_FALSE makes the call return at once
// instead of never coming back.
void WebHost::Run(std::function<void(float, std::vector<InputEvent>)> frame) {
  frame_ = std::move(frame);
  last_ = NowSeconds();
  crankels_page_ready();
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebHost*>(self)->Tick(); }, this, 0, EM_FALSE);
}

void WebHost::Tick() {
  if (quitting_) {
    emscripten_cancel_main_loop();
    crankels_page_quit();
    return;
  }
  // While hidden or without a context nothing is taken: queued input and typed text wait for the
  // next frame that runs.
  if (!visible_ || lost_) return;
  // The size comes before safeArea and Screen::Set below, which use the ratio and pixels it
  // updates.
  Resize();
  const std::string typed = TakeString(crankels_page_take_typed());
  // One entry a line: "T" and typed text, or "K" and the name of a key the on-screen keyboard pressed.
  for (std::size_t start = 0; start < typed.size();) {
    std::size_t end = typed.find('\n', start);
    if (end == std::string::npos) end = typed.size();
    const std::string_view entry(typed.data() + start, end - start);
    // For "Thi\nKEnter" this pushes the text "hi", then Enter pressed and released. An entry with
    // nothing after its letter is skipped.
    if (entry.size() > 1 && entry[0] == 'T') input_.Push(TextEvent{std::string(entry.substr(1))});
    if (entry.size() > 1 && entry[0] == 'K') {
      // There is no code for such a key, so KeyFromDom goes by its name. The release is pushed at
      // once, or the key would seem held.
      const Key key = KeyFromDom(entry.substr(1), {});
      input_.Push(KeyEvent{key, true, false, 0});
      input_.Push(KeyEvent{key, false, false, 0});
    }
    start = end + 1;
  }
  const double now = NowSeconds();
  // A frame after a long stall (a debugger, a busy tab) counts as a short one, so the game does not jump.
  const float seconds = static_cast<float>(std::min(now - last_, 0.25));
  // The time beyond the cap is dropped, not carried over: after a stall of 3 seconds the game
  // advances by 0.25 and the next frame counts from now.
  last_ = now;
  Screen::Set(pixels_, safeArea());
  MakeCurrent();
  if (frame_) frame_(seconds, input_.Take());
}

// Repeated reports of the same state do nothing. Hiding cancels the pointers, since their releases
// may never arrive; on return the clock restarts, so the time away is not played.
void WebHost::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible) {
    pointers_.CancelAll(input_);
  } else {
    last_ = NowSeconds();
    if (awake_) crankels_page_awake(1);
  }
  crankels_page_visible(visible ? 1 : 0);
  pausedChanged.Raise(!visible);
}

EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto* host = static_cast<WebHost*>(self);
  const DomPointerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? DomPointerPhase::Began
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? DomPointerPhase::Moved
                                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? DomPointerPhase::Ended
                                                                     : DomPointerPhase::Canceled;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The list also holds fingers that did not change. Without this test, lifting one finger would
    // end all the others still on the canvas.
    if (!touch.isChanged) continue;
    host->pointers_.Touch(touch.identifier, phase,
                          {static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)}, host->pixelRatio_,
                          host->pixels_, host->input_);
  }
  // Taken here, the touch neither scrolls nor zooms the page, nor becomes a mouse click.
  return EM_TRUE;
}

EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto* host = static_cast<WebHost*>(self);
  // Buttons other than the main one are passed on as plain button events and never become
  // pointers. Moves are let through whatever their button field says, as it has no meaning for
  // them.
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
    host->input_.Push(MouseButtonEvent{event->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN});
    return EM_FALSE;
  }
  const DomPointerPhase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? DomPointerPhase::Began
                                : type == EMSCRIPTEN_EVENT_MOUSEUP ? DomPointerPhase::Ended
                                                                   : DomPointerPhase::Moved;
  host->pointers_.Mouse(phase, {static_cast<float>(event->targetX), static_cast<float>(event->targetY)},
                        host->pixelRatio_, host->pixels_, host->input_);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

// Every key reaches the engine's queue; the return value only decides whether the browser's own
// action for it is stopped.
EM_BOOL WebHost::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  auto* host = static_cast<WebHost*>(self);
  const Key key = KeyFromDom(event->key, event->code);
  host->input_.Push(KeyEvent{key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0, 0});
  // Keys that would move the page or leave the text box are kept; typed characters go on to the text box.
  switch (key) {
    case Key::Backspace:
    case Key::Tab:
    case Key::Enter:
    case Key::Up:
    case Key::Down:
      return EM_TRUE;
    case Key::Space:
      // While text is wanted the space has to reach the text box; otherwise it would scroll the
      // page.
      return host->wantsText_ ? EM_FALSE : EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL WebHost::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  static_cast<WebHost*>(self)->SetVisible(!event->hidden);
  return EM_FALSE;
}

EM_BOOL WebHost::OnContext(int type, const void*, void* self) {
  auto* host = static_cast<WebHost*>(self);
  if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
    Log::Warning("the GL context was lost; waiting for the browser to give it back");
    host->lost_ = true;
    // Fingers lifted while no frames run should not leave a drag open, so all are canceled now.
    host->pointers_.CancelAll(host->input_);
    return EM_TRUE;  // tells the browser the page will restore it
  }
  // The old context's names are gone: a new context on the same canvas, and a device that uploads anew. The old
  // device is kept, not destroyed, since deleting its names on the restored context would only raise errors.
  host->lostDevices_.push_back(std::move(host->device_));
  if (host->context_ > 0) emscripten_webgl_destroy_context(host->context_);
  host->context_ = 0;
  std::string error;
  if (!host->MakeContext(error)) {
    Log::Error("the GL context came back unusable: {}", error);
    return EM_TRUE;
  }
  // Cleared only once the new device is ready: after a failure above, Tick goes on skipping
  // frames. The clock restarts so that the wait is not counted, and the event comes last so that
  // its subscribers can already build on the new device.
  host->lost_ = false;
  host->last_ = host->NowSeconds();
  Log::Info("the GL context is back");
  host->contextRestored.Raise();
  return EM_TRUE;
}

}  // namespace crankels
