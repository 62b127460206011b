#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/world.h"
#include "engine/ui/text_target.h"
#include "engine/ui/ui_system.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/web/battle_bench.h"
#include "host/web/web_audio_device.h"
#include "host/web/web_host.h"

// clang-format off
EM_JS(void, crankels_page_fail, (const char* reason), { Module.crankelsPage.fail(UTF8ToString(reason)); });
EM_JS(int, crankels_page_backend, (), { return Module.crankelsBackend === 'site' ? 1 : 0; });
EM_JS(int, crankels_page_bench, (), { return /[?&]bench=battle(&|$)/.test(location.search) ? 1 : 0; });
EM_JS(void, crankels_page_bench_done, (const char* lines, const char* error), {
  Module.crankelsBench = { lines: UTF8ToString(lines), error: UTF8ToString(error) };
  document.body.dataset.bench = 'done';
});
// clang-format on

namespace {

// The page's file system: the packed content, atlases and font, and the data folder that the page keeps in the
// browser's storage and writes back after every change.
constexpr const char* contentFolder = "/content";
constexpr const char* bakedFolder = "/baked";
constexpr const char* fontFile = "/fonts/Quicksand-Bold.ttf";
constexpr const char* dataFolder = "/data";

// Everything the game keeps lives for the page's life: the browser calls the frame long after main returns.
struct Running {
  std::unique_ptr<crankels::WebHost> host;
  crankels::RenderedUiResources resources;
  std::unique_ptr<crankels::GameApp> game;
  std::unique_ptr<crankels::Renderer> renderer;
  std::unique_ptr<crankels::UiOverlay> overlay;
  crankels::Subscription restored;
  // The page's bench mode (the address asks for "?bench=battle"): the battle the benchmarks measure, in place of
  // the game's own start.
  std::unique_ptr<crankels::BattleBench> bench;
  bool benchReported = false;
};

Running* running = nullptr;

void Draw(Running& run) {
  run.overlay.reset();
  run.renderer = std::make_unique<crankels::Renderer>(run.game->world(), run.host->device());
  run.overlay = std::make_unique<crankels::UiOverlay>(*run.renderer, run.game->ui());
}

void Fail(const std::string& reason) {
  crankels::Log::Error("{}", reason);
  crankels_page_fail(reason.c_str());
}

}  // namespace

namespace {

// Where a touch would land on an object: the screen point of an interface element, or of a world object through
// the main camera, in pixels from the canvas's top left. False for an element that a touch cannot reach.
bool ScreenPointOf(const crankels::SceneObject& object, float* xy) {
  if (!object.activeInHierarchy()) return false;
  crankels::UiSystem& ui = running->game->ui();
  if (const auto centre = ui.ScreenCenter(object)) {
    if (!ui.Reachable(object)) return false;
    xy[0] = centre->x;
    xy[1] = centre->y;
    return true;
  }
  const crankels::Camera* camera = crankels::Camera::Main(running->game->world());
  if (!camera) return false;
  const glm::vec3 screen = camera->WorldToScreenPoint(object.WorldPosition());
  // The camera counts its rows from the bottom.
  xy[0] = screen.x;
  xy[1] = static_cast<float>(crankels::Screen::size().y) - screen.y;
  return screen.z > 0;
}

}  // namespace

// Where a touch would land on the object at a path, for the page's tests. False when there is none, or an element
// that a touch cannot reach.
extern "C" EMSCRIPTEN_KEEPALIVE int crankels_where(const char* path, float* xy) {
  if (!running || !running->game) return 0;
  const crankels::SceneObject* object = running->game->world().Find(path);
  return object && ScreenPointOf(*object, xy) ? 1 : 0;
}

// The same for every child of the object at PARENT that has the name NAME ("*": any name), for the page's tests:
// up to `most` points go to xy, two numbers each. Gives how many there are.
extern "C" EMSCRIPTEN_KEEPALIVE int crankels_where_each(const char* parent, const char* name, float* xy, int most) {
  if (!running || !running->game) return 0;
  const crankels::SceneObject* holder = running->game->world().Find(parent);
  if (!holder || !holder->activeInHierarchy()) return 0;
  const std::string_view wanted(name);
  int found = 0;
  for (const auto& child : holder->children()) {
    if (found >= most) break;
    if (child->markedForDestroy() || (wanted != "*" && child->name() != wanted)) continue;
    if (ScreenPointOf(*child, xy + 2 * found)) ++found;
  }
  return found;
}

// The text that the object at a path shows (an interface label or a label drawn in the world), for the page's
// tests: at most size bytes of it go to out, with the ending zero. Gives the text's whole length, or -1 when
// there is no such object, it is not shown, or it shows no text.
extern "C" EMSCRIPTEN_KEEPALIVE int crankels_text(const char* path, char* out, int size) {
  if (!running || !running->game || size <= 0) return -1;
  const crankels::SceneObject* object = running->game->world().Find(path);
  if (!object || !object->activeInHierarchy()) return -1;
  const crankels::TextTarget* label = nullptr;
  for (const auto& component : object->components()) {
    label = component->destroyed() ? nullptr : dynamic_cast<const crankels::TextTarget*>(component.get());
    if (label) break;
  }
  if (!label) return -1;
  const std::string_view text = label->GetText();
  const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::copy_n(text.data(), kept, out);
  out[kept] = '\0';
  return static_cast<int>(text.size());
}

int main() {
  std::string error;
  running = new Running();
  Running& run = *running;
  run.host = crankels::WebHost::Open(error);
  if (!run.host) {
    Fail(error);
    return 1;
  }
  std::vector<std::string> problems;
  crankels::SpriteCatalog::LoadFolder(bakedFolder, problems);
  for (const std::string& problem : problems) crankels::Log::Error("{}", problem);
  if (auto font = crankels::Font::Load(fontFile, error))
    crankels::Font::SetDefault(font);
  else
    crankels::Log::Error("{}", error);

  crankels::GameOptions options;
  options.contentDir = contentFolder;
  options.dataDir = dataFolder;
  options.seed = std::random_device{}();
  // The page found the backend beside the game (crankels-server serving the site) or not. The bench plays offline,
  // as its native twin does.
  const bool bench = crankels_page_bench() != 0;
  options.backend = !bench && crankels_page_backend() != 0 ? "site" : "off";
  options.language = run.host->SystemLanguage();
  run.game = std::make_unique<crankels::GameApp>(options, run.resources, std::make_unique<crankels::WebAudioDevice>());
  run.game->world().SetService<crankels::AppServices>(run.host.get());
  Draw(run);
  run.restored = run.host->contextRestored.Subscribe([&run] { Draw(run); });
  if (!run.game->Start(error)) {
    Fail(error);
    return 1;
  }
  run.host->SetScreenSleep(false);
  if (bench) run.bench = std::make_unique<crankels::BattleBench>(*run.game);
  run.host->Run([&run](float seconds, std::vector<crankels::InputEvent> events) {
    const crankels::SafeArea safe = run.host->safeArea();
    run.game->Feed(events, glm::vec2(run.host->pixelSize()),
                   glm::vec4(static_cast<float>(safe.left), static_cast<float>(safe.top),
                             static_cast<float>(safe.right), static_cast<float>(safe.bottom)));
    if (run.bench) {
      // The world's frame alone, of a sixtieth of a second whatever the page's pace, as on the headless host: the
      // same battle, step for step.
      run.bench->BeforeFrame();
      run.game->world().Frame(1.0f / 60.0f);
      run.bench->AfterFrame(run.renderer->stats());
      if (run.bench->done() && !run.benchReported) {
        run.benchReported = true;
        crankels_page_bench_done(run.bench->error().empty() ? run.bench->Lines("web_battle_").c_str() : "",
                                 run.bench->error().c_str());
      }
      return;
    }
    run.game->Frame(seconds);
    run.host->WantText(run.game->input().textInputActive);
  });
  return 0;
}
