// playtest: the game's development tool. `check` loads all content with the real loader and reports every fault;
// `shots` walks the game by touch and photographs and checks every screen; `balance` plays the story with bots;
// `journey` plays the whole game through by touch; `monkey` plays it at random and fails on what a player must never
// meet.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "balance_command.h"
#include "balance_journey.h"
#include "content_check.h"
#include "engine/core/log.h"
#include "host/app/game_app.h"
#include "monkey.h"
#include "shots_command.h"

namespace {

// Returns 2 when the content folder is missing, 1 when the content has faults and 0 when it has
// none, so a script can tell a wrong path from broken content. main passes the value on as the
// exit code.
int RunCheck(const std::filesystem::path& contentDir, const std::filesystem::path& bakedDir) {
  using namespace crankels;
  // With an error_code, is_directory returns false for a path that is missing or cannot be read
  // instead of throwing, so both cases end in the same message and exit code 2.
  std::error_code error;
  if (!std::filesystem::is_directory(contentDir, error)) {
    std::fprintf(stderr, "playtest check: no content folder at %s\n", contentDir.string().c_str());
    return 2;
  }
  Log::SetQuiet(true);
  // The component types must be registered before CheckContent loads anything through the library.
  // Being declared first, they are also destroyed after it.
  ComponentTypes types;
  RegisterAllComponents(types);
  ContentLibrary library(contentDir, types);
  const CheckReport report = CheckContent(library, bakedDir);
  // Faults go to stderr, one to a line, with the total last. The line about sound content goes to
  // stdout, and only when the fault list is empty.
  for (const auto& fault : report.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  if (!report.faults.empty()) {
    std::fprintf(stderr, "playtest check: %zu faults\n", report.faults.size());
    return 1;
  }
  std::printf("playtest check: %zu scenes and %zu templates are sound\n", library.SceneNames().size(),
              library.TemplateNames().size());
  return 0;
}

}  // namespace

// Runs in three steps: bind every option to a local variable, parse, then copy the locals into the
// options of the one subcommand that was named. The bound variables are held by reference, so they
// must stay alive until the parse is done, and their values are the user's only after it.
int main(int argc, char** argv) {
  CLI::App app("Plays and checks Crankels without a person at the screen.");
  // Exactly one subcommand must be given. A call without one is a parse error, so it never reaches
  // the dispatch below.
  app.require_subcommand(1);
  // These two strings are shared by the subcommands that offer --content and --baked. That works
  // because a single subcommand runs, and the default here holds for whichever it is.
  std::string contentDir = "content";
  std::string bakedDir = CRANKELS_BAKED_DIR;
  auto* check = app.add_subcommand("check", "load every scene, template and asset and report each fault");
  check->add_option("--content", contentDir, "the content folder");
  check->add_option("--baked", bakedDir, "the folder of baked atlases");
  // The defaults come from the struct itself. capture_default_str copies the value held at that
  // moment into the help text, so a default has to be set before the option is added.
  crankels::ShotsOptions shotsOptions;
  std::string outDir;
  auto* shots = app.add_subcommand("shots", "walk the game by touch, write a PNG of every screen and check each");
  // A name without dashes makes this a positional argument: `shots pictures` writes into pictures,
  // and leaving it out is a parse error.
  shots->add_option("DIR", outDir, "the folder for the pictures")->required();
  shots->add_option("--size", shotsOptions.size, "the screen's size, as WxH, or several: 1280x720,1600x1200")
      ->capture_default_str();
  shots->add_option("--language", shotsOptions.language, "the language to show, or several: English,Spanish")
      ->capture_default_str();
  shots->add_option("--only", shotsOptions.only,
                    "walk only the screens whose <scene>_<what> starts with this (or with one of a list: A,B)");
  shots->add_option("--jobs", shotsOptions.jobs, "walks at a time, one per size and language (default: one per core)");
  shots->add_option("--content", contentDir, "the content folder");
  shots->add_option("--baked", bakedDir, "the folder of baked atlases");
  crankels::BalanceOptions balanceOptions;
  // These two flags switch something off, while the fields they end up in switch it on. They are
  // therefore kept as plain locals and negated after the parse.
  bool reportOnly = false;
  bool sixtyOnly = false;
  auto* balance = app.add_subcommand("balance", "play every story level with bots and check the balance bands");
  balance->add_option("--seeds", balanceOptions.seeds, "runs per level and bot")->capture_default_str();
  balance->add_option("--first-seed", balanceOptions.firstSeed, "the first seed")->capture_default_str();
  balance->add_option("--jobs", balanceOptions.jobs, "runs at a time (default: one per core)");
  balance->add_option("--stages", balanceOptions.stages, "only these stages, as 1,3 or 1-2");
  balance->add_option("--levels", balanceOptions.levels, "only these positions of each stage, as 1-4,12");
  balance->add_option("--bots", balanceOptions.bots, "only these bots: steady, ready, drag, tap4, tap1");
  balance->add_option("--modes", balanceOptions.modes,
                      "only these modes: story, survival, infinite, tap-infinite (with --stages or --levels: story)");
  balance->add_flag("--sixty", sixtyOnly, "the steady bot at 60 frames a second only, not at 30 and 120");
  balance->add_flag("--types", balanceOptions.types,
                    "also play each open-roster level with each Crankel type alone, to find the best types");
  balance->add_flag("--report-only", reportOnly, "print the table; only a level that cannot be played fails");
  balance->add_option("--content", contentDir, "the content folder");
  crankels::JourneyOptions journeyOptions;
  // The folder is read as a string and becomes a path after the parse. Left out, it stays empty,
  // which stands for a fresh folder.
  std::string journeyData;
  auto* journey = app.add_subcommand(
      "journey", "play the whole game by touch from an empty data folder: tutorial, story and endless modes");
  journey->add_option("--story", journeyOptions.storyLevels, "only the first story levels, this many (default: all)");
  journey->add_option("--endless", journeyOptions.endlessLevels, "the first levels of each endless mode")
      ->capture_default_str();
  journey->add_option("--fps", journeyOptions.framesPerSecond, "frames a second of game time")->capture_default_str();
  journey->add_option("--seed", journeyOptions.seed, "the game's seed")->capture_default_str();
  journey->add_option("--tries", journeyOptions.triesPerLevel, "tries a level may take")->capture_default_str();
  journey->add_option("--data", journeyData, "the data folder, empty or missing (default: a fresh one, removed after)");
  journey->add_option("--content", contentDir, "the content folder");
  journey->add_option("--baked", bakedDir, "the folder of baked atlases");
  crankels::MonkeyOptions monkeyOptions;
  auto* monkey = app.add_subcommand("monkey", "play from the main menu with random touches and fail on a fault");
  monkey->add_option("--seed", monkeyOptions.seed, "the run's seed; the same seed plays the same touches")
      ->capture_default_str();
  monkey->add_option("--minutes", monkeyOptions.minutes, "minutes of game time")->capture_default_str();
  monkey->add_option("--save", monkeyOptions.save, "fresh, or advanced: coins, progress and power-ups")
      ->capture_default_str();
  bool offline = false;
  monkey->add_flag("--offline", offline, "play with the backend off instead of one that comes and goes");
  monkey->add_option("--content", contentDir, "the content folder");
  monkey->add_option("--baked", bakedDir, "the folder of baked atlases");
  // On a parse error, and also for --help, this macro prints the message and returns from main
  // with CLI11's exit code. Nothing below it runs then.
  CLI11_PARSE(app, argc, argv);
  if (balance->parsed()) {
    balanceOptions.contentDir = contentDir;
    // Without --sixty the frame rate comparison is on, and with it off. In the same way
    // --report-only turns bandsOnAll off.
    balanceOptions.frameRateGap = !sixtyOnly;
    balanceOptions.bandsOnAll = !reportOnly;
    return crankels::RunBalance(balanceOptions);
  }
  if (journey->parsed()) {
    journeyOptions.contentDir = contentDir;
    journeyOptions.dataDir = journeyData;
    journeyOptions.bakedDir = bakedDir;
    return crankels::RunJourney(journeyOptions);
  }
  if (check->parsed()) return RunCheck(contentDir, bakedDir);
  if (shots->parsed()) {
    shotsOptions.outDir = outDir;
    shotsOptions.contentDir = contentDir;
    shotsOptions.bakedDir = bakedDir;
    return crankels::RunShots(shotsOptions);
  }
  // dataDir is not offered as an option here, so it keeps its empty default and RunMonkey plays in
  // a scratch folder that it removes.
  if (monkey->parsed()) {
    monkeyOptions.contentDir = contentDir;
    monkeyOptions.bakedDir = bakedDir;
    monkeyOptions.online = !offline;
    return crankels::RunMonkey(monkeyOptions);
  }
  return 0;
}
