#include <emscripten.h>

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
#include "engine/ui/ui_system.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/web/web_audio_device.h"
#include "host/web/web_host.h"

// clang-format off
EM_JS(void, crankels_page_fail, (const char* reason), { Module.crankelsPage.fail(UTF8ToString(reason)); });
EM_JS(int, crankels_page_backend, (), { return Module.crankelsBackend === 'site' ? 1 : 0; });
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

// Where a touch would land on an object, for the page's tests: the screen point of the interface element or world
// object at that path, in pixels from the canvas's top left. False when there is none, or an element that a
// touch cannot reach.
extern "C" EMSCRIPTEN_KEEPALIVE int crankels_where(const char* path, float* xy) {
  if (!running || !running->game) return 0;
  crankels::World& world = running->game->world();
  crankels::SceneObject* object = world.Find(path);
  if (!object || !object->activeInHierarchy()) return 0;
  crankels::UiSystem& ui = running->game->ui();
  if (const auto centre = ui.ScreenCenter(*object)) {
    if (!ui.Reachable(*object)) return 0;
    xy[0] = centre->x;
    xy[1] = centre->y;
    return 1;
  }
  const crankels::Camera* camera = crankels::Camera::Main(world);
  if (!camera) return 0;
  const glm::vec3 screen = camera->WorldToScreenPoint(object->WorldPosition());
  // The camera counts its rows from the bottom.
  xy[0] = screen.x;
  xy[1] = static_cast<float>(crankels::Screen::size().y) - screen.y;
  return screen.z > 0 ? 1 : 0;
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
  // The page found the backend beside the game (crankels-server serving the site) or not.
  options.backend = crankels_page_backend() != 0 ? "site" : "off";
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
  run.host->Run([&run](float seconds, std::vector<crankels::InputEvent> events) {
    const crankels::SafeArea safe = run.host->safeArea();
    run.game->Feed(events, glm::vec2(run.host->pixelSize()),
                   glm::vec4(static_cast<float>(safe.left), static_cast<float>(safe.top),
                             static_cast<float>(safe.right), static_cast<float>(safe.bottom)));
    run.game->Frame(seconds);
    run.host->WantText(run.game->input().textInputActive);
  });
  return 0;
}
