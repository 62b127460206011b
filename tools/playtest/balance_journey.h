#pragma once
#include <cstdint>
#include <filesystem>

namespace crankels {

struct JourneyOptions {
  std::filesystem::path contentDir = "content";
  std::filesystem::path bakedDir;  // the baked atlases, so that every sprite the journey meets is looked up
  // The data folder, which must be empty or missing; empty: a fresh one of its own, removed at the end.
  std::filesystem::path dataDir;
  int storyLevels = -1;   // the story levels played in order; -1: all of them
  int endlessLevels = 6;  // the first levels of each endless mode
  int framesPerSecond = 30;
  std::uint64_t seed = 1;
  int triesPerLevel = 10;  // a level lost this many times ends the journey
};

// `playtest journey`: the whole game as a newcomer plays it, by touch alone, on the headless host from an empty
// data folder: the main menu, the opening film skipped, the tutorial, every story level in order through its
// selection screens and its end screen's "next", the lift-off and picture at the end of each stage, and the first
// levels of each endless mode from the level menu. The battles are played by the steady balance bot (four taps a
// second on tap levels), retrying a lost level. Afterwards the game is started again in the same folder and must
// show the progress made. Exit codes: 0 the journey went through, 1 it broke off or the checks failed (each
// fault printed), 2 bad arguments.
int RunJourney(const JourneyOptions& options);

}  // namespace crankels
