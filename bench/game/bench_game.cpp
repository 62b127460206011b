// The whole game on the headless host, drawing off-screen at 1280 x 720 with the software GL: how long it takes
// from the start of the program to a main menu that takes touches, how long the first stage takes to load, the
// memory in the menu and in a battle, and whether a hundred levels in a row leave memory and objects flat.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/headless/headless_host.h"
#include "support/bench_support.h"

namespace {

using namespace crankels;
using WallClock = std::chrono::steady_clock;
using bench::frameSeconds;
using bench::LoadScene;
using bench::NoLoading;
using bench::RunUntil;
using bench::StartLevel;

constexpr glm::ivec2 screenSize{1280, 720};

double Milliseconds(WallClock::time_point from) {
  return std::chrono::duration<double, std::milli>(WallClock::now() - from).count();
}

// The resident memory of this process, from the kernel's own count.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const WallClock::time_point launched = WallClock::now();
  const std::filesystem::path content = bench::ContentArgument(argc, argv);
  int levelsInARow = 100;  // --levels 0 stops after the battle, for a profile of the start
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--levels") levelsInARow = std::stoi(argv[i + 1]);
  Log::SetQuiet(true);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as soon as it is measured

  bench::BenchGame bench("bench_game", content, screenSize, "embedded");
  bench.Attach();
  if (!bench.Start()) return 1;
  GameApp& game = bench.game();
  HeadlessHost& host = bench.host();
  Player player(game.world(), game.ui(), frameSeconds);
  const bool menuUp = RunUntil(
      game, host,
      [&] {
        return NoLoading() && game.world().Find("Menu/Main/Play") &&
               game.ui().Reachable(*game.world().Find("Menu/Main/Play"));
      },
      20);
  if (!menuUp) {
    std::fprintf(stderr, "bench_game: the main menu never took touches\n");
    return 1;
  }
  std::printf("start_ms %.0f ms\n", Milliseconds(launched));
  RunUntil(
      game, host, [] { return false; }, 3);
  std::printf("menu_rss_mb %.0f MB\n", ResidentMb());

  const WallClock::time_point loading = WallClock::now();
  if (!LoadScene(game, host, "Stage1")) {
    std::fprintf(stderr, "bench_game: Stage1 did not load\n");
    return 1;
  }
  std::printf("stage_load_ms %.0f ms\n", Milliseconds(loading));
  if (!StartLevel(game, host, player)) {
    std::fprintf(stderr, "bench_game: the first level did not begin\n");
    return 1;
  }
  RunUntil(
      game, host, [] { return false; }, 30);
  std::printf("battle_rss_mb %.0f MB\n", ResidentMb());

  // A hundred levels, each played for a few seconds and left for the next: what grows between the tenth and
  // the hundredth is kept by mistake.
  if (levelsInARow < 10) return 0;
  double rssAtTen = 0;
  std::size_t objectsAtTen = 0;
  for (int level = 1; level <= levelsInARow; ++level) {
    if (!LoadScene(game, host, "Stage1") || !StartLevel(game, host, player)) {
      std::fprintf(stderr, "bench_game: level %d of the row did not begin\n", level);
      return 1;
    }
    RunUntil(
        game, host, [] { return false; }, 4);
    if (level == 10) {
      rssAtTen = ResidentMb();
      objectsAtTen = game.world().objectCount();
    }
  }
  std::printf("levels_rss_growth_mb %.1f MB\n", ResidentMb() - rssAtTen);
  std::printf("levels_object_growth %lld objects\n",
              static_cast<long long>(game.world().objectCount()) - static_cast<long long>(objectsAtTen));
  return 0;
}
