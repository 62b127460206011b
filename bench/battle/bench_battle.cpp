// The 200-visitor battle on the headless host, drawing off-screen at the phone's 1600 x 720 pixels with the
// machine's GL: the update and the drawing of a frame, and the draw calls. The browser measures the same battle
// in the page's bench mode (scripts/bench prints both).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/headless/headless_host.h"
#include "host/web/battle_bench.h"
#include "support/bench_support.h"

namespace {

using namespace crankels;

constexpr glm::ivec2 screenSize{1600, 720};

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  bench::BenchGame bench("bench_battle", bench::ContentArgument(argc, argv), screenSize, "off");
  Renderer& renderer = bench.Attach();
  if (!bench.Start()) return 1;
  GameApp& game = bench.game();
  HeadlessHost& host = bench.host();
  BattleBench battle(game);
  while (!battle.done()) {
    battle.BeforeFrame();
    host.Frame(game.world());
    battle.AfterFrame(renderer.stats());
  }
  if (!battle.error().empty()) {
    std::fprintf(stderr, "bench_battle: %s\n", battle.error().c_str());
    return 1;
  }
  std::fputs(battle.Lines("battle_").c_str(), stdout);
  return 0;
}
