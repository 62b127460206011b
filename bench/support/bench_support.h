// What the benchmark programs share: a data folder of their own, the baked art and the font loaded as the game
// loads them, frames run until something holds, and the way into a running level of a stage by touch.
#pragma once

#include <time.h>

#include <filesystem>
#include <functional>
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
