/*
 * Starts the desktop game. Command-line values are checked before a window opens, so a bad size or
 * a missing content folder ends the process with only a message. Then the host supplies the window
 * and graphics device, sprites and the default font are loaded, and the game, its renderer and its
 * overlay are built on top. The host runs the loop and calls back into the game once a frame until
 * it ends.
 */
#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/audio/sdl/sdl_mixer_device.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_catalog.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/desktop/desktop_host.h"

namespace {

// The user's data folder by the desktop's convention, made by the data folder when first written.
std::string DefaultDataFolder() {
  // An empty variable counts as unset. With XDG_DATA_HOME empty and HOME set to /home/player the
  // result is /home/player/.local/share/crankels; with neither, the folder is relative to the
  // working directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/crankels";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/crankels";
  return "crankels-data";
}

bool ParseSize(const std::string& text, glm::ivec2& size) {
  int width = 0, height = 0;
  char rest = 0;
  // The extra %c catches trailing text: 1280x720 fills two fields and passes, 1280x720p fills
  // three and 1280 only one, so both are refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2) return false;
  // Both limits are inclusive, and the lower one also turns away negative numbers. The caller's
  // size is written only after this check.
  if (width < 64 || height < 64 || width > 16384 || height > 16384) return false;
  size = {width, height};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Crankels: cranky pensioners defend their house."};
  std::string content = "content";
  std::string dataDir = DefaultDataFolder();
  std::string scene = "MainMenu";
  std::string sizeText = "1280x720";
  // Each run draws a new seed unless --seed replaces it.
  std::uint64_t seed = std::random_device{}();
  std::string language;
  std::string backend = "embedded";
  app.add_option("--content", content, "the folder of the game's content")->capture_default_str();
  app.add_option("--data-dir", dataDir, "where saves and preferences are kept")->capture_default_str();
  app.add_option("--scene", scene, "the scene to start in")->capture_default_str();
  app.add_option("--size", sizeText, "the window's size, as WxH")->capture_default_str();
  app.add_option("--seed", seed, "the seed of the game's random numbers");
  app.add_option("--language", language, "the language to start in (English or Spanish); the system's by default");
  app.add_option("--backend", backend,
                 "the online services: embedded (in this process), off, or a server's URL such as "
                 "https://example.org")
      ->capture_default_str();
  // The macro returns from main itself when parsing fails or help is asked for, so nothing below
  // runs then.
  CLI11_PARSE(app, argc, argv);

  glm::ivec2 size;
  if (!ParseSize(sizeText, size)) {
    std::fprintf(stderr, "crankels: --size must be WxH between 64 and 16384, such as 1280x720, not '%s'\n",
                 sizeText.c_str());
    return 2;
  }
  std::error_code code;
  // The overload with an error code reports a failed lookup as false, where the other one would
  // throw.
  if (!std::filesystem::is_directory(content, code)) {
    std::fprintf(stderr, "crankels: no content folder at '%s'\n", content.c_str());
    return 1;
  }

  std::string error;
  auto host = crankels::DesktopHost::Open({size, "Crankels"}, error);
  if (!host) {
    std::fprintf(stderr, "crankels: %s\n", error.c_str());
    return 1;
  }

  // Baked atlases lie beside the program's folder in the build tree.
  if (char* base = SDL_GetBasePath()) {
    // The path copies the string, so SDL's buffer can be freed straight after.
    const std::filesystem::path baked = std::filesystem::path(base) / ".." / "baked";
    SDL_free(base);
    std::vector<std::string> problems;
    if (std::filesystem::is_directory(baked, code)) crankels::SpriteCatalog::LoadFolder(baked.string(), problems);
    for (const std::string& problem : problems) crankels::Log::Error("{}", problem);
  }
  const std::filesystem::path font = std::filesystem::path(content) / "fonts" / "Quicksand-Bold.ttf";
  if (std::filesystem::exists(font, code)) {
    // A font that fails to load is logged and the start goes on.
    if (auto loaded = crankels::Font::Load(font.string(), error))
      crankels::Font::SetDefault(loaded);
    else
      crankels::Log::Error("{}", error);
  }

  crankels::GameOptions options;
  options.contentDir = content;
  options.dataDir = dataDir;
  options.scene = scene;
  options.seed = seed;
  options.backend = backend;
  options.language = language.empty() ? host->SystemLanguage() : language;
  crankels::RenderedUiResources resources;
  crankels::GameApp game(options, resources, crankels::OpenDesktopAudioDevice());
  game.world().SetService<crankels::AppServices>(host.get());
  // Locals are destroyed in reverse order, so the overlay, the renderer and the game are gone
  // before the host whose device the renderer was given.
  crankels::Renderer renderer(game.world(), &host->device());
  crankels::UiOverlay overlay(renderer, game.ui());
  if (!game.Start(error)) {
    std::fprintf(stderr, "crankels: %s\n", error.c_str());
    return 1;
  }
  // Events are fed before the frame is stepped, so input counts in the frame that gathered it. The
  // size is read again each time because the window can be resized.
  host->Run([&](float seconds, std::vector<crankels::InputEvent> events) {
    game.Feed(events, glm::vec2(host->pixelSize()));
    game.Frame(seconds);
  });
  return 0;
}

// The system's message bus library, which SDL uses, keeps a buffer for the life of the process; the sanitizer
// builds' leak check is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
