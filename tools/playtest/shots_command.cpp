#include "shots_command.h"

#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/sprite_catalog.h"
#include "game/shell/localization_manager.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/headless/headless_host.h"
#include "screen_checks.h"
#include "screen_walk.h"

namespace crankels {

namespace {

// Time for a screen's entrance animations to end before its picture is taken.
constexpr float settleSeconds = 0.5f;

bool ParseSize(const std::string& text, glm::ivec2& size) {
  int width = 0, height = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2) return false;
  if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
  size = {width, height};
  return true;
}

bool LoadDrawings(const ShotsOptions& options) {
  std::vector<std::string> problems;
  std::error_code code;
  if (!std::filesystem::is_directory(options.bakedDir, code)) {
    std::fprintf(stderr, "playtest shots: no baked atlases at %s\n", options.bakedDir.string().c_str());
    return false;
  }
  SpriteCatalog::LoadFolder(options.bakedDir.string(), problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "playtest shots: %s\n", problem.c_str());
  // The game's own font when the content carries one, else the system's.
  const std::filesystem::path font = options.contentDir / "fonts" / "Quicksand-Bold.ttf";
  if (std::filesystem::exists(font, code)) {
    std::string error;
    auto loaded = Font::Load(font.string(), error);
    if (!loaded) {
      std::fprintf(stderr, "playtest shots: %s\n", error.c_str());
      return false;
    }
    Font::SetDefault(loaded);
  }
  return problems.empty();
}

// A data folder of its own for the run, so that no saved choice (such as the language) colours the pictures.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() / ("crankels-shots-" + std::to_string(entropy()));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool LoadFresh(GameApp& game, Player& player, const std::string& scene, std::string& error) {
  auto load = game.world().LoadScene(scene);
  if (!player.RunUntil([&] { return load->isDone; }, 5.0f) || load->failed) {
    error = load->error.empty() ? "the scene did not load" : load->error;
    return false;
  }
  return true;
}

}  // namespace

int RunShots(const ShotsOptions& options) {
  glm::ivec2 size;
  if (!ParseSize(options.size, size)) {
    std::fprintf(stderr, "playtest shots: --size must be WxH between 64 and 8192, such as 1280x720, not '%s'\n",
                 options.size.c_str());
    return 2;
  }
  std::error_code code;
  if (!std::filesystem::is_directory(options.contentDir / "scenes", code)) {
    std::fprintf(stderr, "playtest shots: no content folder at %s\n", options.contentDir.string().c_str());
    return 2;
  }
  std::filesystem::create_directories(options.outDir, code);
  if (code) {
    std::fprintf(stderr, "playtest shots: %s cannot be made: %s\n", options.outDir.string().c_str(),
                 code.message().c_str());
    return 2;
  }

  HeadlessHost host({true, size, options.language});
  if (!host.drawing()) {
    std::fprintf(stderr, "playtest shots: no off-screen GL: %s\n", host.error().c_str());
    return 3;
  }
  if (!LoadDrawings(options)) return 2;

  const ScratchFolder data;
  GameOptions gameOptions;
  gameOptions.contentDir = options.contentDir;
  gameOptions.dataDir = data.path();
  gameOptions.language = options.language;
  RenderedUiResources resources;
  GameApp game(gameOptions, resources);
  UiOverlay overlay(host.Attach(game.world()), game.ui());
  std::string error;
  if (!game.Start(error)) {
    std::fprintf(stderr, "playtest shots: %s\n", error.c_str());
    return 2;
  }
  const LocalizationManager* texts = LocalizationManager::Instance();
  const auto& names = texts ? texts->languages() : std::vector<std::string>{};
  const auto chosen = static_cast<std::size_t>(texts ? texts->currentLanguage() : -1);
  if (chosen >= names.size() || names[chosen] != options.language) {
    std::fprintf(stderr, "playtest shots: the game has no language '%s'\n", options.language.c_str());
    return 2;
  }
  game.Feed({}, glm::vec2(size));
  Player player(game.world(), game.ui());
  WalkContext walk{game, player};

  int faulty = 0;
  const std::string suffix = "_" + options.language + "_" + options.size + ".png";
  for (const WalkStep& step : GameWalk()) {
    const std::string name = step.scene + "_" + step.what;
    if (!name.starts_with(options.only)) continue;
    std::vector<std::string> faults;
    if (!LoadFresh(game, player, step.scene, error) || !step.open(walk, error)) {
      faults.push_back("cannot be reached: " + error);
    } else {
      player.RunUntil([] { return false; }, settleSeconds);
      for (std::string& fault : CheckScreen(game.world(), resources)) faults.push_back(std::move(fault));
      const std::string path = (options.outDir / (name + suffix)).string();
      if (!host.SaveScreenshot(path, error)) faults.push_back("no picture: " + error);
      if (step.leave && !step.leave(walk, error)) faults.push_back("cannot be left: " + error);
    }
    for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s\n", name.c_str(), fault.c_str());
    if (!faults.empty()) ++faulty;
    std::printf("%s%s %s\n", name.c_str(), suffix.c_str(), faults.empty() ? "sound" : "FAULTY");
  }
  if (faulty > 0) {
    std::fprintf(stderr, "playtest shots: %d screens have faults\n", faulty);
    return 1;
  }
  return 0;
}

}  // namespace crankels
