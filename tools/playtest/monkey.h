#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace crankels {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  double minutes = 10;  // of game time
  // "fresh" starts from an empty data folder, "advanced" from a player with coins, progress and power-ups.
  std::string save = "fresh";
  // Plays against a backend served over loopback in this process, which the run takes down and brings back.
  bool online = true;
  std::filesystem::path contentDir = "content";
  std::filesystem::path bakedDir;  // the baked atlases, so that sprites are found as in the game
  std::filesystem::path dataDir;   // empty: a scratch folder, removed afterwards
};

// Plays the game from the main menu with random touches, mostly on live controls: taps, drags, two-finger
// gestures and typing, mixed with resizes, long frames, the backend going away and coming back, and restarts.
// Fails on a crash, a logged error, a position that is not a number, negative coins or stock, or a screen that
// no touch can leave. Prints the seed that replays the run and the scenes it reached. Returns 0 when the run
// was sound, 1 on a fault and 2 on bad arguments or content.
int RunMonkey(const MonkeyOptions& options);

}  // namespace crankels
