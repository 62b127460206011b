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
  std::filesystem::path content = "content";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--content") content = argv[i + 1];
  Log::SetQuiet(true);

  HeadlessHost host({true, screenSize, "English"});
  if (!host.drawing())
    std::fprintf(stderr, "bench_battle: no off-screen GL (%s); the figures leave out drawing\n", host.error().c_str());
  bench::LoadArt(content);
  std::string error;

  const bench::DataFolder data("bench-battle");
  GameOptions options;
  options.contentDir = content;
  options.dataDir = data.path();
  options.backend = "off";
  RenderedUiResources resources;
  GameApp game(options, resources);
  Renderer& renderer = host.Attach(game.world());
  UiOverlay overlay(renderer, game.ui());
  game.Feed({}, glm::vec2(screenSize));
  if (!game.Start(error)) {
    std::fprintf(stderr, "bench_battle: %s\n", error.c_str());
    return 1;
  }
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
