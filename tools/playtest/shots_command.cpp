/*
 * Walks the game's screens without a window and saves a picture of each one that opens, once for
 * every pair of language and size. RunShots checks the arguments and splits them into runs; a
 * single run stays in this process, while several go to RunEach, which forks a child for each.
 * RunOne sets up the host, the drawings and the game, then loads, opens, settles, checks,
 * photographs and leaves each wanted step. A child hands back only its exit status and its log
 * file, and RunEach folds the statuses into one.
 */
#include "shots_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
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

// Empty entries are dropped, so "a,,b," gives two items. An empty list means no filter to Wanted,
// but is refused by RunShots for sizes and languages.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream stream(list);
  for (std::string item; std::getline(stream, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

bool ParseSize(const std::string& text, glm::ivec2& size) {
  int width = 0, height = 0;
  char rest = 0;
  // The extra %c catches trailing text: "1280x720" converts two values and passes, "1280x720p"
  // converts three and is refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2) return false;
  if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
  size = {width, height};
  return true;
}

// Every catalog problem is printed before the result is given, and a single one fails the run. A
// missing font file is accepted, but one that exists and cannot be loaded is not.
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
  // Only picks a path; the directory itself is made by whoever uses it. The random number keeps
  // walks that run side by side out of each other's folders.
  ScratchFolder() {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() / ("crankels-shots-" + std::to_string(entropy()));
  }
  // The overload with an error code does not report a failed removal by throwing, which would end
  // the program from a destructor.
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Each scene of the walk starts as a player meets it: at normal speed, whatever pause the screen before left.
bool LoadFresh(GameApp& game, Player& player, const std::string& scene, std::string& error) {
  game.world().clock().SetTimeScale(1);
  auto load = game.world().LoadScene(scene);
  // Covers both a load that runs out of time and one that ends in failure; the general message is
  // used when the load gives no reason.
  if (!player.RunUntil([&] { return load->isDone; }, 5.0f) || load->failed) {
    error = load->error.empty() ? "the scene did not load" : load->error;
    return false;
  }
  return true;
}

// Matches from the start of the name only: "Sudoku_notes" picks that screen and
// "Sudoku_notes_digits", while "notes" picks nothing.
bool Wanted(const std::string& name, const std::vector<std::string>& prefixes) {
  return prefixes.empty() || std::any_of(prefixes.begin(), prefixes.end(),
                                         [&](const std::string& prefix) { return name.starts_with(prefix); });
}

// One walk in one language and size, in this process.
int RunOne(const ShotsOptions& options, glm::ivec2 size) {
  // Declared first, so it is destroyed last, after the game and the renderers that use its device.
  // A machine without GL is told apart by status 3 before the atlases are read.
  HeadlessHost host({true, size, options.language});
  if (!host.drawing()) {
    std::fprintf(stderr, "playtest shots: no off-screen GL: %s\n", host.error().c_str());
    return 3;
  }
  if (!LoadDrawings(options)) return 2;

  // Declared before the game, so the folder is removed only after the game has been destroyed.
  const ScratchFolder data;
  GameOptions gameOptions;
  gameOptions.contentDir = options.contentDir;
  gameOptions.dataDir = data.path();
  gameOptions.language = options.language;
  RenderedUiResources resources;
  GameApp game(gameOptions, resources);
  // The walk lays out and sorts every frame as the game does, but draws only the frames it photographs.
  const Renderer sorting(game.world(), nullptr);
  std::string error;
  if (!game.Start(error)) {
    std::fprintf(stderr, "playtest shots: %s\n", error.c_str());
    return 2;
  }
  const LocalizationManager* texts = LocalizationManager::Instance();
  const auto& names = texts ? texts->languages() : std::vector<std::string>{};
  // Without a manager the -1 turns into the largest index and fails the range check below.
  // Comparing the name as well stops a game that runs in another language from being photographed
  // under the requested one.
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
  const std::vector<std::string> only = Split(options.only);
  for (const WalkStep& step : GameWalk()) {
    const std::string name = step.scene + "_" + step.what;
    if (!Wanted(name, only)) continue;
    std::vector<std::string> faults;
    // One message serves both calls, as a failed load skips the opening. A step that fails here is
    // neither checked, photographed nor left; the next one loads its scene afresh.
    if (!LoadFresh(game, player, step.scene, error) || !step.open(walk, error)) {
      faults.push_back("cannot be reached: " + error);
    } else {
      // A condition that is never true makes the player run for the whole time.
      player.RunUntil([] { return false; }, settleSeconds);
      for (std::string& fault : CheckScreen(game.world(), game.ui())) faults.push_back(std::move(fault));
      {
        // The renderer with the real device lives for this block only, so one frame is drawn for
        // the picture and the other frames of the walk stay undrawn.
        Renderer drawing(game.world(), host.glDevice());
        const UiOverlay overlay(drawing, game.ui());
        player.Frame();
        const std::string path = (options.outDir / (name + suffix)).string();
        if (!host.SaveScreenshot(path, error)) faults.push_back("no picture: " + error);
      }
      // A screen that opened is left even when its checks found faults, so that its leave step can
      // undo what opening it changed.
      if (step.leave && !step.leave(walk, error)) faults.push_back("cannot be left: " + error);
    }
    for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s\n", name.c_str(), fault.c_str());
    // Counts screens, not faults: three faults on one screen add one.
    if (!faults.empty()) ++faulty;
    std::printf("%s%s %s\n", name.c_str(), suffix.c_str(), faults.empty() ? "sound" : "FAULTY");
  }
  if (faulty > 0) {
    std::fprintf(stderr, "playtest shots: %d screens have faults in %s at %s\n", faulty, options.language.c_str(),
                 options.size.c_str());
    return 1;
  }
  return 0;
}

// Each walk in a process of its own (the game keeps static state), `parallel` at a time. A walk's output goes to a
// file of its own and is printed whole when the walk ends, so that walks side by side do not mix their lines.
int RunEach(const std::vector<ShotsOptions>& runs, const std::vector<glm::ivec2>& sizes, int parallel) {
  struct Child {
    pid_t pid;
    std::size_t run;
    std::filesystem::path log;
  };
  std::vector<Child> running;
  // Starting at 1 makes a run that never got a process, or whose end was never collected, count as
  // faulty.
  std::vector<int> statuses(runs.size(), 1);
  const ScratchFolder logs;
  std::filesystem::create_directories(logs.path());
  // Text still in the buffers would be copied into every child and printed again from there.
  std::fflush(stdout);
  std::fflush(stderr);
  std::size_t next = 0;
  while (next < runs.size() || !running.empty()) {
    // Fills the free places, then waits below for one child to end. With six runs and four places,
    // the fifth starts once one of the first four is done.
    while (static_cast<int>(running.size()) < parallel && next < runs.size()) {
      const std::filesystem::path log = logs.path() / (std::to_string(next) + ".log");
      const pid_t pid = fork();
      if (pid == 0) {
        // Both streams append to the same file, so neither overwrites what the other wrote.
        if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr)) _exit(2);
        // Without buffers the lines of the two streams keep their order, and what was written
        // before a crash is still in the log.
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        const int status = RunOne(runs[next], sizes[next]);
        std::fflush(stdout);
        // Ends the child here without unwinding into the parent's frames; otherwise its copy of
        // `logs` would delete the folder that the other walks are writing to.
        _exit(status);
      }
      if (pid < 0) {
        std::fprintf(stderr, "playtest shots: no process for %s at %s\n", runs[next].language.c_str(),
                     runs[next].size.c_str());
        ++next;
        continue;
      }
      running.push_back({pid, next++, log});
    }
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      // An interrupted wait is tried again; another error, such as no children being left, ends
      // the loop.
      if (errno == EINTR) continue;
      break;
    }
    const auto child = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == ended; });
    if (child == running.end()) continue;
    const std::ifstream log(child->log);
    std::stringstream text;
    text << log.rdbuf();
    std::fputs(text.str().c_str(), stdout);
    const ShotsOptions& run = runs[child->run];
    if (WIFSIGNALED(status))
      std::printf("playtest shots: the walk in %s at %s crashed (signal %d)\n", run.language.c_str(), run.size.c_str(),
                  WTERMSIG(status));
    // A walk killed by a signal has no exit code and counts as 1.
    statuses[child->run] = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    std::fflush(stdout);
    running.erase(child);
  }
  // Bad arguments first, then no GL (so that a test can skip), then faults.
  for (const int wanted : {2, 3, 1})
    if (std::find(statuses.begin(), statuses.end(), wanted) != statuses.end()) return wanted;
  // Reached when no status is 1, 2 or 3, so it gives 0 after walks that were all sound. The list
  // is never empty, as RunShots comes here with at least two runs.
  return *std::max_element(statuses.begin(), statuses.end());
}

}  // namespace

int RunShots(const ShotsOptions& options) {
  const std::vector<std::string> sizeList = Split(options.size), languages = Split(options.language);
  if (sizeList.empty() || languages.empty()) {
    std::fprintf(stderr, "playtest shots: --size and --language need at least one entry each\n");
    return 2;
  }
  std::vector<glm::ivec2> sizes;
  for (const std::string& text : sizeList) {
    glm::ivec2 size;
    if (!ParseSize(text, size)) {
      std::fprintf(stderr, "playtest shots: --size must be WxH between 64 and 8192, such as 1280x720, not '%s'\n",
                   text.c_str());
      return 2;
    }
    sizes.push_back(size);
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
  std::vector<ShotsOptions> runs;
  std::vector<glm::ivec2> runSizes;
  // Two languages and three sizes make six runs, each with one language and one size, which RunOne
  // puts into the file names. `runSizes` holds the parsed size at the same index.
  for (const std::string& language : languages)
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      ShotsOptions run = options;
      run.language = language;
      run.size = sizeList[i];
      runs.push_back(run);
      runSizes.push_back(sizes[i]);
    }
  if (runs.size() == 1) return RunOne(runs.front(), runSizes.front());
  // The library may report 0 when it cannot tell the number of cores.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // Zero or fewer jobs means one for each core, and there are never more than there are runs: 8
  // jobs for 4 runs become 4.
  const int parallel = std::clamp(options.jobs > 0 ? options.jobs : cores, 1, static_cast<int>(runs.size()));
  return RunEach(runs, runSizes, parallel);
}

}  // namespace crankels
