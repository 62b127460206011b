#pragma once
#include <filesystem>
#include <string>

namespace crankels {

struct BalanceOptions {
  std::filesystem::path contentDir = "content";
  int seeds = 20;
  int firstSeed = 1;
  int jobs = 0;              // 0: one per core
  std::string stages;        // "1,2": only these stages (1-based); empty: all
  std::string levels;        // "1-4,12": only these positions (1-based); empty: all
  std::string bots;          // "steady,drag": only these bots; empty: all
  bool frameRateGap = true;  // the steady bot at 30 and at 120 frames a second; otherwise at 60 only
  // Also plays each open-roster level once per Crankel type, that type alone, to find the best type of each.
  bool types = false;
  bool bandsOnAll = true;  // false: report only, exit 0 whatever the numbers (a short run cannot judge bands)
};

// `playtest balance`: plays every level of the story with the bots, in parallel, prints each level's win rate,
// health left and length per bot and checks them against the balance bands. Exit codes: 0 within the bands, 1
// outside them or a level that could not be played, 2 bad arguments or content.
int RunBalance(const BalanceOptions& options);

}  // namespace crankels
