// What the benchmark programs share: the game on the headless host in a data folder of their own, with the baked
// art and the font loaded as the game loads them, frames run until something holds, and the way into a running
// level of a stage by touch.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/world.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/headless/headless_host.h"

namespace crankels::bench {

inline constexpr float frameSeconds = 1.0f / 60.0f;

// A data folder that is the program's alone and goes when it ends.
class DataFolder {
 public:
  explicit DataFolder(const std::string& program) {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() / ("crankels-" + program + "-" + std::to_string(entropy()));
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The CPU time this thread has used, in seconds.
inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The baked atlases and the game's font, as the desktop game loads them.
inline void LoadArt(const std::filesystem::path& content) {
  std::vector<std::string> problems;
  SpriteCatalog::LoadFolder(CRANKELS_BAKED_DIR, problems);
  std::string error;
  if (auto font = Font::Load((content / "fonts" / "Quicksand-Bold.ttf").string(), error)) Font::SetDefault(font);
}

// The folder that follows --content on the command line; "content" when none does.
inline std::filesystem::path ContentArgument(int argc, char** argv) {
  std::filesystem::path content = "content";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--content") content = argv[i + 1];
  return content;
}

// A benchmark program's game: the headless host drawing off-screen at `screen` pixels where the machine can (it
// says on stderr when it cannot, and what the figures then lack), the baked art, and the whole game on
// a data folder of the program's own, with `backend`. Attach hands the world to the host's renderer with the UI
// drawn over it; Start gives the game its screen and starts it, saying on stderr why when it cannot.
class BenchGame {
 public:
  BenchGame(const std::string& program, const std::filesystem::path& content, glm::ivec2 screen,
            const std::string& backend, const char* withoutDrawing = "the figures leave out drawing")
      : program_(program),
        screen_(screen),
        host_({true, screen, "English"}),
        artLoaded_(LoadArtFor(program, content, withoutDrawing)),
        data_(FolderName(program)),
        game_(Options(content, data_.path(), backend), resources_) {}

  HeadlessHost& host() { return host_; }
  GameApp& game() { return game_; }

  Renderer& Attach() {
    Renderer& renderer = host_.Attach(game_.world());
    overlay_.emplace(renderer, game_.ui());
    return renderer;
  }

  bool Start() {
    game_.Feed({}, glm::vec2(screen_));
    std::string error;
    if (game_.Start(error)) return true;
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), error.c_str());
    return false;
  }

 private:
  bool LoadArtFor(const std::string& program, const std::filesystem::path& content, const char* withoutDrawing) {
    if (!host_.drawing())
      std::fprintf(stderr, "%s: no off-screen GL (%s); %s\n", program.c_str(), host_.error().c_str(), withoutDrawing);
    LoadArt(content);
    return true;
  }
  static std::string FolderName(std::string program) {
    std::replace(program.begin(), program.end(), '_', '-');
    return program;
  }
  static GameOptions Options(const std::filesystem::path& content, const std::filesystem::path& data,
                             const std::string& backend) {
    GameOptions options;
    options.contentDir = content;
    options.dataDir = data;
    options.backend = backend;
    return options;
  }

  std::string program_;
  glm::ivec2 screen_;
  HeadlessHost host_;
  bool artLoaded_;  // after the host and before the game, as the desktop game loads it
  DataFolder data_;
  RenderedUiResources resources_;
  GameApp game_;
  std::optional<UiOverlay> overlay_;
};

inline bool NoLoading() { return UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0; }

// Runs drawn frames until the condition holds or the game time is up.
inline bool RunUntil(GameApp& game, HeadlessHost& host, const std::function<bool()>& condition, float seconds) {
  for (float spent = 0; spent < seconds; spent += frameSeconds) {
    host.Frame(game.world(), frameSeconds);
    if (condition()) return true;
  }
  return false;
}

inline bool LoadScene(GameApp& game, HeadlessHost& host, const std::string& name) {
  auto load = game.world().LoadScene(name);
  return RunUntil(
             game, host, [&] { return load->isDone; }, 10) &&
         !load->failed;
}

// Through a stage's picking screens by touch, to a running level.
inline bool StartLevel(GameApp& game, HeadlessHost& host, Player& player) {
  if (!RunUntil(
          game, host, [&] { return NoLoading() && player.Tap("CharSelect/Panel/Continue"); }, 10) ||
      !RunUntil(
          game, host, [&] { return NoLoading() && player.Tap("PowerUpSelect/Panel/Ready"); }, 10))
    return false;
  GameManager* stage = GameManager::Instance();
  return stage && RunUntil(
                      game, host, [stage] { return stage->IsGameRunning(); }, 10);
}

}  // namespace crankels::bench
