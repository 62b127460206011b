/*
 * Plays the chosen levels with bots over a range of seeds, then judges win rates, lengths and
 * health left against fixed bands. RunBalance checks the options, lists the levels from the
 * content folder, and builds jobs alongside parallel lists of keys. RunAll forks one process for
 * each job, and the result comes back through a pipe as text written by Encode and read by Decode.
 * Results keep the order of the jobs, so an index finds the key again and the result lands in the
 * right Tally. The tables go to stdout; progress, errors and broken bands go to stderr, and the
 * return code sums them up.
 */
#include "balance_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "balance_bots.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "game/data/data_asset.h"
#include "game/data/data_between_scenes.h"
#include "game/data/level_sequence.h"
#include "host/app/game_app.h"

namespace crankels {

namespace {

// One level to play, of the story or of an endless mode. Jobs and tallies refer to it by its index
// in RunBalance's list, so that list must not be reordered or filtered once jobs exist.
struct Level {
  int stage = 0;  // 0-based
  int level = 0;  // 0-based position in the sequence
  bool tap = false;
  // Taken from the whole sequence before any filter, so leaving out other levels does not change
  // it. The last level has a lower win band.
  bool lastOfStage = false;
  // Set for story levels alone. The type experiment plays only levels with this on, since
  // elsewhere the bot could not be held to one type.
  bool openRoster = false;
  // Stays -1 for tap and endless levels, which keeps them out of the count that spares the first
  // three story levels from the ready-only band.
  int storyIndex = -1;  // the story levels counted over all stages, from 0
  // An endless mode's level: the save's level (0 for the first) and whether it is the mode's top tier.
  GameMode endless = GameMode::None;
  int endlessLevel = 0;
  bool top = false;
};

// The endless modes as --modes names them, with the save's level at which each reaches its top tier of
// intensities (the survival's veteran list from its sixteenth level, the others' from their hundredth).
struct EndlessMode {
  GameMode mode;
  const char* name;
  // Counted from 0 like the save's level, so 15 is the sixteenth level and is printed as 16.
  int topLevel;
};
constexpr EndlessMode endlessModes[] = {{GameMode::Survival, "survival", 15},
                                        {GameMode::Infinite, "infinite", 99},
                                        {GameMode::TapInfinite, "tap-infinite", 99}};
// The first levels of each endless mode that the bots must win.
constexpr int endlessFirstLevels = 5;

// Looks the mode up in the table above. Callers ask only when the mode is not None, so "?" would
// mean a mode the table lacks.
const char* EndlessName(GameMode mode) {
  for (const EndlessMode& known : endlessModes)
    if (known.mode == mode) return known.name;
  return "?";
}

// "1-4,12" -> {1, 2, 3, 4, 12}; false on anything else.
bool ParseList(const std::string& text, std::set<int>& out) {
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) {
    int from = 0, to = 0;
    char dash = 0, rest = 0;
    // The count of converted items tells the forms apart: "12" gives 1 and "1-4" gives 3. The last
    // %c exists to catch trailing text: "1-4x" gives 4 and "5x" gives 2, and both are refused. An
    // empty piece, as in "1,,2", converts nothing and is refused too.
    const int read = std::sscanf(part.c_str(), "%d%c%d%c", &from, &dash, &to, &rest);
    if (read == 1) {
      to = from;
    } else if (read != 3 || dash != '-') {
      return false;
    }
    // Numbers are 1-based as the user types them. A reversed range such as "7-3" is refused rather
    // than swapped, and the limit of 99 bounds the loop below.
    if (from < 1 || to < from || to > 99) return false;
    for (int i = from; i <= to; ++i) out.insert(i);
  }
  return !out.empty();
}

// A job's result travels from its process to the runner as one line.
std::string Encode(const BalanceResult& result) {
  std::string error = result.error;
  // A line break inside the message would break the one-line form.
  std::replace(error.begin(), error.end(), '\n', ' ');
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%d %d %.4f %.3f ", result.won ? 1 : 0, result.stalled ? 1 : 0,
                static_cast<double>(result.healthLeft), static_cast<double>(result.seconds));
  // A win with 0.75 of the health after 92.5 s and no error becomes "1 0 0.7500 92.500 " and a
  // line break. The error comes last because it is free text that may hold spaces. Decode reads
  // the fields in this same order, so the two must change together.
  return numbers + error + "\n";
}

// The reverse of Encode. Text without the four numbers, such as the empty text of a process that
// ended before writing, becomes an error and not a plain loss.
BalanceResult Decode(const std::string& line) {
  BalanceResult result;
  int won = 0, stalled = 0;
  double health = 0, seconds = 0;
  int used = 0;
  // %n stores how many characters were read and does not add to the returned count, so four is a
  // full match. The space before it skips to the start of the error text; when there is none it
  // also eats the line break, and the substr below starts at the very end and gives an empty
  // string.
  if (std::sscanf(line.c_str(), "%d %d %lf %lf %n", &won, &stalled, &health, &seconds, &used) < 4) {
    result.error = "the run gave no result";
    return result;
  }
  result.won = won != 0;
  result.stalled = stalled != 0;
  result.healthLeft = static_cast<float>(health);
  result.seconds = static_cast<float>(seconds);
  result.error = line.substr(static_cast<std::size_t>(used));
  while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' ')) result.error.pop_back();
  return result;
}

// Runs every job in a process of its own (each with its own world and static state), `parallel` at a time.
std::vector<BalanceResult> RunAll(const std::vector<BalanceJob>& jobs, const std::filesystem::path& content,
                                  int parallel) {
  // Sized at the start so that each run can be stored under its job's index, whatever order the
  // runs finish in.
  std::vector<BalanceResult> results(jobs.size());
  struct Child {
    pid_t pid;
    int fd;
    std::size_t job;
  };
  std::vector<Child> running;
  std::size_t next = 0, done = 0;
  // Flushed before forking, because a child gets a copy of whatever is still buffered and could
  // print it a second time.
  std::fflush(stdout);
  std::fflush(stderr);
  while (next < jobs.size() || !running.empty()) {
    // Tops the running set up to `parallel` before waiting. The caller passes at least 1; with 0
    // nothing would ever start.
    while (static_cast<int>(running.size()) < parallel && next < jobs.size()) {
      int pipeEnds[2];
      if (pipe(pipeEnds) != 0) {
        // A job that cannot start still uses up its index and keeps its error, so the loop moves
        // on and the results stay in step with the jobs.
        results[next++].error = "no pipe for the run";
        continue;
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(pipeEnds[0]);
        // The run's own complaints (missing drawings and the like) are the content check's to report.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        // The child reads `next` before the parent's copy moves on, so this is the same job the
        // parent records for this process below.
        const std::string line = Encode(PlayBalanceJob(jobs[next], content));
        // write may take only part of the line, so the loop goes on from what was sent and gives
        // up on an error.
        for (std::size_t sent = 0; sent < line.size();) {
          const ssize_t wrote = write(pipeEnds[1], line.data() + sent, line.size() - sent);
          if (wrote <= 0) break;
          sent += static_cast<std::size_t>(wrote);
        }
        close(pipeEnds[1]);
        // _exit skips the exit handlers and static destructors inherited from the parent, and the
        // child never returns into the parent's loop.
        _exit(0);
      }
      // The parent must drop its copy of the writing end before the next fork. While any process
      // holds one open, the read below gets no end of file, and a later child would inherit it.
      close(pipeEnds[1]);
      if (pid < 0) {
        close(pipeEnds[0]);
        results[next++].error = "no process for the run";
        continue;
      }
      running.push_back({pid, pipeEnds[0], next++});
    }
    // Read whichever run finishes first: its line fits in the pipe, so it never waits for the reader.
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      // Reached when no child is left to wait for, for instance when the last jobs got no pipe or
      // process and the running set is empty.
      break;
    }
    const auto child = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == ended; });
    // A process that is not in the list is not one of the runs, so it is passed over.
    if (child == running.end()) continue;
    std::string line;
    char buffer[512];
    // The child has already ended, so the reads drain what it left in the pipe and then meet the
    // end of file.
    for (ssize_t got; (got = read(child->fd, buffer, sizeof buffer)) > 0;)
      line.append(buffer, static_cast<std::size_t>(got));
    close(child->fd);
    BalanceResult& result = results[child->job];
    // A run killed by a signal is reported as a crash even if it had written something. One that
    // exited without a line gets its error from Decode.
    if (WIFSIGNALED(status)) {
      result.error = "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    } else {
      result = Decode(line);
    }
    running.erase(child);
    if (++done % 20 == 0 || done == jobs.size())
      std::fprintf(stderr, "playtest balance: %zu of %zu runs\n", done, jobs.size());
  }
  return results;
}

// Sums over the runs of one key. Sums and lists are kept, not averages, so two tallies can be
// merged exactly by adding them.
struct Tally {
  int runs = 0;
  int wins = 0;
  int stalled = 0;
  float health = 0;
  // Holds only the runs without an error, so it can be shorter than `runs`.
  std::vector<float> lengths;
  std::vector<std::string> errors;
  void Add(const BalanceResult& result) {
    // A run with an error still counts here, so it lowers WinRate and Health like a loss with no
    // health left: 7 wins, 2 losses and 1 error give 70%.
    ++runs;
    if (!result.error.empty()) {
      errors.push_back(result.error);
      return;
    }
    if (result.won) ++wins;
    if (result.stalled) ++stalled;
    health += result.healthLeft;
    lengths.push_back(result.seconds);
  }
  // Merges another tally, as when the steady bot's runs at 30 and 120 frames a second are judged
  // together.
  void Add(const Tally& other) {
    runs += other.runs;
    wins += other.wins;
    stalled += other.stalled;
    health += other.health;
    lengths.insert(lengths.end(), other.lengths.begin(), other.lengths.end());
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
  }
  float WinRate() const { return runs ? 100.0f * static_cast<float>(wins) / static_cast<float>(runs) : 0; }
  float Health() const { return runs ? health / static_cast<float>(runs) : 0; }
  // Takes the upper of the two middle values when the count is even: 40, 50, 60 and 70 s give 60.
  // The copy is sorted so that the method can stay const. Stalled runs are included, and no
  // lengths at all give 0.
  float MedianLength() const {
    if (lengths.empty()) return 0;
    std::vector<float> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

// The name used in messages, counted from 1 as the user types it.
std::string LevelName(const Level& level) {
  if (level.endless != GameMode::None)
    return std::string(EndlessName(level.endless)) + " level " + std::to_string(level.endlessLevel + 1);
  return "stage " + std::to_string(level.stage + 1) + " level " + std::to_string(level.level + 1);
}

// The table's first column: "2.5 tap", "survival 3", "infinite 100 top".
std::string RowName(const Level& level) {
  if (level.endless != GameMode::None)
    return std::string(EndlessName(level.endless)) + " " + std::to_string(level.endlessLevel + 1) +
           (level.top ? " top" : "");
  return std::to_string(level.stage + 1) + "." + std::to_string(level.level + 1) + (level.tap ? " tap" : "");
}

}  // namespace

// Returns 0 when the runs were played, 1 when bands are being enforced and one is broken, 2 for
// bad options, unreadable content or nothing to play, and 4 when some run ended with an error. The
// checks that return 2 all come before the first run.
int RunBalance(const BalanceOptions& options) {
  std::error_code code;
  if (!std::filesystem::is_directory(options.contentDir / "scenes", code)) {
    std::fprintf(stderr, "playtest balance: no content folder at %s\n", options.contentDir.string().c_str());
    return 2;
  }
  std::set<int> stageFilter, levelFilter;
  if ((!options.stages.empty() && !ParseList(options.stages, stageFilter)) ||
      (!options.levels.empty() && !ParseList(options.levels, levelFilter))) {
    std::fprintf(stderr, "playtest balance: --stages and --levels take lists such as 1-4,12\n");
    return 2;
  }
  // An empty filter means every bot, here and for the stages and levels below. An unknown name
  // stops the command, as it would otherwise quietly match nothing.
  std::set<std::string> botFilter;
  {
    std::stringstream stream(options.bots);
    for (std::string name; std::getline(stream, name, ',');) {
      bool known = false;
      for (BotKind kind : {BotKind::Steady, BotKind::ReadyOnly, BotKind::DragOnly, BotKind::Tap4, BotKind::Tap1})
        known = known || BotName(kind) == name;
      if (!known) {
        std::fprintf(stderr, "playtest balance: no bot '%s' (steady, ready, drag, tap4, tap1)\n", name.c_str());
        return 2;
      }
      botFilter.insert(name);
    }
  }
  // The modes: the story always unless left out; the endless modes unless left out, or when --stages or --levels
  // chose story levels and --modes names none.
  std::set<std::string> modeFilter;
  {
    std::stringstream stream(options.modes);
    for (std::string name; std::getline(stream, name, ',');) {
      bool known = name == "story";
      for (const EndlessMode& mode : endlessModes) known = known || name == mode.name;
      if (!known) {
        std::fprintf(stderr, "playtest balance: no mode '%s' (story, survival, infinite, tap-infinite)\n",
                     name.c_str());
        return 2;
      }
      modeFilter.insert(name);
    }
  }
  const bool storyFiltered = !options.stages.empty() || !options.levels.empty();
  // Naming modes overrides the default entirely: `--modes survival` leaves the story out. The
  // stage list is then read but has no effect, because only the story loop consults it.
  auto modeWanted = [&](const std::string& name) {
    if (!modeFilter.empty()) return modeFilter.count(name) > 0;
    return name == "story" || !storyFiltered;
  };
  if (options.seeds < 1) {
    std::fprintf(stderr, "playtest balance: --seeds must be 1 or more\n");
    return 2;
  }

  // The story as the content has it: each stage whose sequence and scene exist.
  std::vector<Level> levels;
  // With stageAmount, describes the whole content and not the selection: three sequence files give
  // 2 and 3, even under `--stages 1`.
  int lastStage = -1;
  int stageAmount = 0;
  {
    Log::SetQuiet(true);
    ComponentTypes types;
    RegisterAllComponents(types);
    ContentLibrary library(options.contentDir, types);
    const std::vector<std::string> sceneNames = library.SceneNames();
    auto hasScene = [&](const std::string& name) {
      return std::find(sceneNames.begin(), sceneNames.end(), name) != sceneNames.end();
    };
    int storyIndex = 0;
    // Stops at the first missing number, so with stages 1, 2 and 4 on disk only the first two are
    // found.
    for (int stage = 0;; ++stage) {
      const std::string path = "stages/stage" + std::to_string(stage + 1);
      if (!std::filesystem::exists(options.contentDir / "data" / (path + ".jsonc"), code)) break;
      std::vector<std::string> errors;
      const auto sequence = LoadDataAsset<LevelSequence>(library, path, errors);
      // One unreadable sequence ends the command, since skipping it would shift the story count
      // and the stage amount that later steps rely on.
      if (!sequence || !errors.empty()) {
        for (const std::string& error : errors) std::fprintf(stderr, "playtest balance: %s\n", error.c_str());
        std::fprintf(stderr, "playtest balance: the sequence %s cannot be read\n", path.c_str());
        return 2;
      }
      lastStage = stage;
      stageAmount = stage + 1;
      // Comes after the two counters are set, because the endless modes need the stage amount even
      // when the story is not played.
      if (!modeWanted("story")) continue;
      const int count = static_cast<int>(sequence->sequence.size());
      for (int at = 0; at < count; ++at) {
        const LevelSetup* setup = sequence->sequence[static_cast<std::size_t>(at)].get();
        Level level;
        level.stage = stage;
        level.level = at;
        // An entry may be null; it then counts as an ordinary level with a closed roster.
        level.tap = setup && setup->gameMode == GameMode::Tap;
        level.lastOfStage = at == count - 1;
        level.openRoster = setup && !setup->setupInfo.disableCrankelSelection;
        // Counted before the scene check and the filters, so `--stages 2` does not make that
        // stage's first level look like the first of the story.
        if (!level.tap) level.storyIndex = storyIndex++;
        const std::string scene = level.tap ? scenes::TapStage(stage) : scenes::Stage(stage);
        if (!hasScene(scene)) {
          std::fprintf(stderr, "playtest balance: %s is left out: no scene %s\n", LevelName(level).c_str(),
                       scene.c_str());
          continue;
        }
        if (!stageFilter.empty() && !stageFilter.count(stage + 1)) continue;
        if (!levelFilter.empty() && !levelFilter.count(at + 1)) continue;
        levels.push_back(level);
      }
    }
    // Each endless mode's first levels and its top tier, in the scenes the game would open for them.
    for (const EndlessMode& mode : endlessModes) {
      if (!modeWanted(mode.name)) continue;
      std::vector<int> saved;
      for (int at = 0; at < endlessFirstLevels; ++at) saved.push_back(at);
      // For survival this gives the saved levels 0, 1, 2, 3, 4 and 15, printed as 1 to 5 and 16.
      saved.push_back(mode.topLevel);
      for (std::size_t index = 0; index < saved.size(); ++index) {
        // --levels counts an endless mode's six as 1 to 5 and 6 for the top tier.
        if (!levelFilter.empty() && !levelFilter.count(static_cast<int>(index) + 1)) continue;
        const int at = saved[index];
        Level level;
        level.endless = mode.mode;
        level.endlessLevel = at;
        level.top = at == mode.topLevel;
        level.tap = mode.mode == GameMode::TapInfinite;
        // The scene is not chosen freely: the stage follows from the mode, the saved level and how
        // many stages exist, so adding a stage may move these runs to another scene.
        level.stage = EndlessStage(mode.mode, at, stageAmount);
        const std::string scene = level.tap ? scenes::TapStage(level.stage) : scenes::Stage(level.stage);
        if (!hasScene(scene)) {
          std::fprintf(stderr, "playtest balance: %s is left out: no scene %s\n", LevelName(level).c_str(),
                       scene.c_str());
          continue;
        }
        levels.push_back(level);
      }
    }
  }
  if (levels.empty()) {
    std::fprintf(stderr, "playtest balance: no level to play\n");
    return 2;
  }

  // Every level with its bots and seeds.
  struct Key {
    // Index into `levels`. It comes first in the ordering, so the map below, and with it the
    // table, follows the order in which the levels were listed.
    std::size_t level;
    BotKind bot;
    int fps;
    bool operator<(const Key& o) const { return std::tie(level, bot, fps) < std::tie(o.level, o.bot, o.fps); }
  };
  std::vector<BalanceJob> jobs;
  // Runs parallel to `jobs`: entry j of each belongs together, so both must be pushed in the same
  // step.
  std::vector<Key> keys;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    std::vector<std::pair<BotKind, int>> bots;
    if (level.endless != GameMode::None) {
      // An endless level is played by the bot that should win its first levels: the steady one, or four taps a
      // second in tap-infinite.
      bots = {{level.tap ? BotKind::Tap4 : BotKind::Steady, 60}};
    } else if (level.tap) {
      bots = {{BotKind::Tap4, 60}, {BotKind::Tap1, 60}};
    } else {
      if (options.frameRateGap) {
        // The two rates replace the usual 60 for the steady bot. They get a table row each, but
        // the bands judge them as one.
        bots = {{BotKind::Steady, 30}, {BotKind::Steady, 120}};
      } else {
        bots = {{BotKind::Steady, 60}};
      }
      bots.push_back({BotKind::ReadyOnly, 60});
      bots.push_back({BotKind::DragOnly, 60});
    }
    for (const auto& [bot, fps] : bots) {
      // A level can lose all its bots here. It stays in `levels` with no runs, which is why the
      // bands below check the run count first.
      if (!botFilter.empty() && !botFilter.count(std::string(BotName(bot)))) continue;
      // With a first seed of 5 and 3 seeds this plays 5, 6 and 7. Every bot and level gets the
      // same seeds.
      for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
        BalanceJob job;
        job.stage = level.stage;
        job.level = level.level;
        job.tapLevel = level.tap;
        job.bot = bot;
        job.framesPerSecond = fps;
        job.seed = static_cast<std::uint64_t>(seed);
        job.endless = level.endless;
        job.endlessLevel = level.endlessLevel;
        jobs.push_back(job);
        keys.push_back({i, bot, fps});
      }
    }
  }
  // The type experiment: jobs after the others, keyed by level and type.
  std::vector<std::pair<std::size_t, CrankelTypeID>> typeKeys;
  // Marks where the type runs begin: job j at or past it has its key at typeKeys[j -
  // ordinaryJobs]. These runs never enter the ordinary table or the win bands.
  const std::size_t ordinaryJobs = jobs.size();
  constexpr CrankelTypeID mutations[] = {CrankelTypeID::FlameThrower,  CrankelTypeID::ElectricGun,
                                         CrankelTypeID::TeethLauncher, CrankelTypeID::Golfer,
                                         CrankelTypeID::WaveImpact,    CrankelTypeID::DiaperSlingshot,
                                         CrankelTypeID::CatMachine,    CrankelTypeID::IceBeam};
  if (options.types)
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i].tap || !levels[i].openRoster || levels[i].endless != GameMode::None) continue;
      // Every type is played on each level that gets this far, so a level has tallies for all
      // eight or for none. The type table relies on that.
      for (CrankelTypeID type : mutations)
        for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
          BalanceJob job;
          job.stage = levels[i].stage;
          job.level = levels[i].level;
          job.bot = BotKind::Steady;
          job.seed = static_cast<std::uint64_t>(seed);
          job.onlyType = type;
          jobs.push_back(job);
          typeKeys.push_back({i, type});
        }
    }
  const int parallel =
      options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::fprintf(stderr, "playtest balance: %zu levels, %zu runs, %d at a time\n", levels.size(), jobs.size(), parallel);
  const std::vector<BalanceResult> results = RunAll(jobs, options.contentDir, parallel);

  std::map<Key, Tally> tallies;
  for (std::size_t j = 0; j < ordinaryJobs; ++j) tallies[keys[j]].Add(results[j]);
  std::map<std::pair<std::size_t, CrankelTypeID>, Tally> typeTallies;
  for (std::size_t j = ordinaryJobs; j < jobs.size(); ++j) typeTallies[typeKeys[j - ordinaryJobs]].Add(results[j]);
  // Sums one bot's runs on a level over all frame rates. A bot that was not played gives an empty
  // tally with zero runs, whose rates are also zero and must not be judged.
  auto tally = [&](std::size_t level, BotKind bot) {
    Tally sum;
    for (const auto& [key, value] : tallies)
      if (key.level == level && key.bot == bot) sum.Add(value);
    return sum;
  };

  // The table.
  std::printf("| level | bot | runs | won %% | health left | length s | stalled |\n|---|---|---|---|---|---|---|\n");
  for (const auto& [key, value] : tallies) {
    const Level& level = levels[key.level];
    std::printf("| %s | %s %d fps | %d | %.0f | %.2f | %.0f | %d |\n", RowName(level).c_str(),
                std::string(BotName(key.bot)).c_str(), key.fps, value.runs, static_cast<double>(value.WinRate()),
                static_cast<double>(value.Health()), static_cast<double>(value.MedianLength()), value.stalled);
  }
  // The stalled runs by seed, to be played again alone (`--first-seed N --seeds 1`, with the trace on).
  for (std::size_t j = 0; j < ordinaryJobs; ++j)
    if (results[j].stalled)
      std::printf("stalled: %s, %s %d fps, seed %llu\n", RowName(levels[keys[j].level]).c_str(),
                  std::string(BotName(keys[j].bot)).c_str(), keys[j].fps,
                  static_cast<unsigned long long>(jobs[j].seed));

  // The bands.
  std::vector<std::string> outside;
  // Runs that could not be played to their end, kept apart from `outside`, which holds levels that
  // played but missed a band. Faults always fail the command, missed bands only with bandsOnAll.
  std::vector<std::string> faults;
  // The text is copied when the band is missed, so callers can format each message into the same
  // buffer beforehand, whether or not it is needed.
  auto band = [&](bool held, const std::string& what) {
    if (!held) outside.push_back(what);
  };
  std::map<int, std::pair<float, int>> stageHealth;  // steady bot's health left per stage
  std::map<int, std::pair<int, int>> dragLosses;     // levels the drag bot loses most of, of those played
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    for (BotKind bot : {BotKind::Steady, BotKind::ReadyOnly, BotKind::DragOnly, BotKind::Tap4, BotKind::Tap1}) {
      const Tally t = tally(i, bot);
      for (const std::string& error : t.errors)
        faults.push_back(LevelName(level) + ", " + std::string(BotName(bot)) + " bot: " + error);
    }
    char line[200];
    if (level.endless != GameMode::None) {
      const Tally t = tally(i, level.tap ? BotKind::Tap4 : BotKind::Steady);
      if (t.runs == 0) continue;
      if (level.top) {
        std::snprintf(line, sizeof line, "%s: the top intensities beat the bot only %.0f%% of the time",
                      LevelName(level).c_str(), static_cast<double>(100 - t.WinRate()));
        // Here the bot is meant to lose more often than not, and exactly 50% is already outside.
        // With 6 wins in 10 the message says the level beat the bot only 40% of the time.
        band(t.WinRate() < 50, line);
      } else {
        std::snprintf(line, sizeof line, "%s: the %s bot wins %.0f%%, below 80%%", LevelName(level).c_str(),
                      level.tap ? "tapping" : "steady", static_cast<double>(t.WinRate()));
        band(t.WinRate() >= 80, line);
        const float length = t.MedianLength();
        std::snprintf(line, sizeof line, "%s: lasts %.0f s, outside 45 to 180 s", LevelName(level).c_str(),
                      static_cast<double>(length));
        band(length >= 45 && length <= 180, line);
      }
      std::snprintf(line, sizeof line, "%s: %d generated levels did not end", LevelName(level).c_str(), t.stalled);
      band(t.stalled == 0, line);
    } else if (!level.tap) {
      const Tally steady = tally(i, BotKind::Steady);
      const Tally ready = tally(i, BotKind::ReadyOnly);
      const Tally drag = tally(i, BotKind::DragOnly);
      if (steady.runs > 0) {
        // A stage's last level may be harder: 7 wins in 10 pass there but miss the band on any
        // other level. Reaching the bound exactly is enough.
        const float need = level.lastOfStage ? 60 : 80;
        std::snprintf(line, sizeof line, "%s: the steady bot wins %.0f%%, below %.0f%%", LevelName(level).c_str(),
                      static_cast<double>(steady.WinRate()), static_cast<double>(need));
        band(steady.WinRate() >= need, line);
        const float length = steady.MedianLength();
        std::snprintf(line, sizeof line, "%s: lasts %.0f s, outside 45 to 180 s", LevelName(level).c_str(),
                      static_cast<double>(length));
        band(length >= 45 && length <= 180, line);
        stageHealth[level.stage].first += steady.Health();
        // Counts levels, not runs, so each level weighs the same in its stage's mean.
        stageHealth[level.stage].second += 1;
        // Only the final level of the whole story is held to this, and only when there are at
        // least three stages.
        if (level.stage == lastStage && level.lastOfStage && lastStage >= 2) {
          std::snprintf(line, sizeof line, "%s: the steady bot keeps %.0f%% of the health, more than half",
                        LevelName(level).c_str(), static_cast<double>(100 * steady.Health()));
          band(steady.Health() <= 0.5f, line);
        }
      }
      // From the fourth story level on, watching alone must hardly ever win. Tap levels do not
      // count towards the four.
      if (level.storyIndex >= 3 && ready.runs > 0) {
        std::snprintf(line, sizeof line, "%s: the ready-only bot wins %.0f%%, above 10%%", LevelName(level).c_str(),
                      static_cast<double>(ready.WinRate()));
        band(ready.WinRate() <= 10, line);
      }
      // The first stage is exempt. The verdict is given on the stage as a whole after this loop,
      // so one level the drag-only bot wins is not a miss by itself.
      if (level.stage >= 1 && drag.runs > 0) {
        dragLosses[level.stage].second += 1;
        if (drag.WinRate() < 50) dragLosses[level.stage].first += 1;
      }
    } else {
      const Tally fast = tally(i, BotKind::Tap4);
      const Tally slow = tally(i, BotKind::Tap1);
      if (fast.runs > 0) {
        std::snprintf(line, sizeof line, "%s: four taps a second win %.0f%%, below 90%%", LevelName(level).c_str(),
                      static_cast<double>(fast.WinRate()));
        band(fast.WinRate() >= 90, line);
        const float length = fast.MedianLength();
        std::snprintf(line, sizeof line, "%s: lasts %.0f s, outside 45 to 180 s", LevelName(level).c_str(),
                      static_cast<double>(length));
        band(length >= 45 && length <= 180, line);
      }
      // Slow tapping is judged from the third stage on; before that it may win freely.
      if (level.stage >= 2 && slow.runs > 0) {
        std::snprintf(line, sizeof line, "%s: one tap a second wins %.0f%%, above 20%%", LevelName(level).c_str(),
                      static_cast<double>(slow.WinRate()));
        band(slow.WinRate() <= 20, line);
      }
    }
  }
  for (const auto& [stage, losses] : dragLosses) {
    char line[160];
    std::snprintf(line, sizeof line, "stage %d: the drag-only bot loses most of only %d of %d levels", stage + 1,
                  losses.first, losses.second);
    // More than half is needed: 2 lost levels of 3 pass, 2 of 4 do not. Doubling avoids the
    // rounding of an integer division.
    band(2 * losses.first > losses.second, line);
  }
  // Above any possible mean, which is at most 1, so the first stage listed always passes.
  float previous = 2;
  std::printf("\n| stage | steady bot's health left |\n|---|---|\n");
  for (const auto& [stage, sum] : stageHealth) {
    const float mean = sum.first / static_cast<float>(std::max(1, sum.second));
    std::printf("| %d | %.2f |\n", stage + 1, static_cast<double>(mean));
    char line[160];
    std::snprintf(line, sizeof line, "stage %d: the steady bot keeps %.2f of the health, no less than the stage before",
                  stage + 1, static_cast<double>(mean));
    // The mean must fall strictly from stage to stage. The map runs in stage order, so when stages
    // are filtered out each one is compared with the last one played.
    band(mean < previous, line);
    previous = mean;
  }
  if (!typeTallies.empty()) {
    // Each open-roster level with the health the steady bot keeps with each type alone; the best is starred.
    std::printf("\n| level |");
    for (CrankelTypeID type : mutations) std::printf(" %s |", boost::describe::enum_to_string(type, "?"));
    std::printf("\n|---|");
    for (std::size_t t = 0; t < std::size(mutations); ++t) std::printf("---|");
    std::printf("\n");
    std::map<CrankelTypeID, int> bestCount;
    int judged = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // Testing the first type is enough, as a level was played with all the types or with none.
      if (!typeTallies.count({i, mutations[0]})) continue;
      CrankelTypeID best = mutations[0];
      float bestScore = -1;
      for (CrankelTypeID type : mutations) {
        const Tally& t = typeTallies[{i, type}];
        // Health (0 to 1) and win rate (scaled to 0 to 1) weigh the same: 0.40 left with 90% won
        // scores 1.30 and beats 0.50 with 70%, which scores 1.20. On a tie the type earlier in
        // `mutations` stays the best.
        const float score = t.Health() + 0.01f * t.WinRate();
        if (score > bestScore) {
          best = type;
          bestScore = score;
        }
      }
      ++judged;
      ++bestCount[best];
      std::printf("| %d.%d |", levels[i].stage + 1, levels[i].level + 1);
      for (CrankelTypeID type : mutations) {
        const Tally& t = typeTallies[{i, type}];
        for (const std::string& error : t.errors)
          faults.push_back(LevelName(levels[i]) + ", " + boost::describe::enum_to_string(type, "?") +
                           " alone: " + error);
        std::printf(" %.2f%s |", static_cast<double>(t.Health()), type == best ? " *" : "");
      }
      std::printf("\n");
    }
    for (CrankelTypeID type : mutations) {
      char line[160];
      std::snprintf(line, sizeof line, "the %s is the best type on no open-roster level",
                    boost::describe::enum_to_string(type, "?"));
      // A type that was never best has no entry yet, and the lookup creates it as 0. Each level
      // names one best type, so all eight can pass only with eight or more levels judged.
      band(bestCount[type] > 0, line);
      std::snprintf(line, sizeof line, "the %s is the best type on every open-roster level",
                    boost::describe::enum_to_string(type, "?"));
      // With a single level its best type would be best on every level by necessity, so the check
      // needs at least two.
      band(judged < 2 || bestCount[type] < judged, line);
    }
  }
  if (options.frameRateGap) {
    Tally slow, fast;
    for (const auto& [key, value] : tallies) {
      // Leaves out the steady bot's endless runs, which are played at 60 frames a second even in
      // this mode.
      if (key.bot != BotKind::Steady || (key.fps != 30 && key.fps != 120)) continue;
      (key.fps == 30 ? slow : fast).Add(value);
    }
    std::printf("\nsteady bot overall: %.1f%% won at 30 frames a second, %.1f%% at 120\n",
                static_cast<double>(slow.WinRate()), static_cast<double>(fast.WinRate()));
    char line[160];
    std::snprintf(line, sizeof line, "the steady bot's win rate differs by %.1f points between 30 and 120 fps",
                  static_cast<double>(std::fabs(slow.WinRate() - fast.WinRate())));
    // The gap is in percentage points, either way round: 82% against 71% is 11 and outside.
    // Without runs at both rates, as when the bot filter drops the steady bot, there is nothing to
    // compare.
    if (slow.runs > 0 && fast.runs > 0) band(std::fabs(slow.WinRate() - fast.WinRate()) <= 10, line);
  }

  for (const std::string& fault : faults) std::fprintf(stderr, "playtest balance: %s\n", fault.c_str());
  if (options.bandsOnAll)
    for (const std::string& what : outside)
      std::fprintf(stderr, "playtest balance: outside the bands: %s\n", what.c_str());
  // Faults are tested before the bands, because a run that failed counts as a loss and may itself
  // have pushed a level outside them.
  if (!faults.empty()) return 4;
  if (options.bandsOnAll && !outside.empty()) return 1;
  std::fprintf(stderr, "playtest balance: %zu levels played%s\n", levels.size(),
               options.bandsOnAll ? ", all within the bands" : "");
  return 0;
}

}  // namespace crankels
