#pragma once
// The bots of `playtest balance`: each plays one level of a stage on the headless host, from an empty data
// folder, by touch alone and from what a player sees on the screen (the visitors in sight, the Crankels, the DNA
// and the cards), with no power-ups and no advertisements.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/crankel_type_id.h"
#include "game/data/game_mode.h"

namespace crankels {

enum class BotKind {
  Steady,     // one gesture every 1.5 s at most: moves Crankels to threatened rooms, picks and mutates by weakness
  ReadyOnly,  // presses ready and watches
  DragOnly,   // moves Crankels like the steady bot, never mutates
  Tap4,       // a tap level: taps the visitor nearest the house four times a second
  Tap1,       // the same, once a second
};

std::string_view BotName(BotKind kind);
bool BotForTapLevels(BotKind kind);

struct BalanceJob {
  int stage = 0;  // 0-based, as the scenes count them
  int level = 0;  // index in the stage's sequence
  bool tapLevel = false;
  BotKind bot = BotKind::Steady;
  int framesPerSecond = 60;
  std::uint64_t seed = 1;
  // On a level that leaves the roster open: the steady bot takes this one type alone.
  std::optional<CrankelTypeID> onlyType;
  // An endless mode (Survival, Infinite or TapInfinite): the level the player's save stands at, 0 for the
  // first; the stage follows from it as the game moves it on. None: the story level above.
  GameMode endless = GameMode::None;
  int endlessLevel = 0;
};

struct BalanceResult {
  bool won = false;
  float healthLeft = 0;  // share of the house's health at the end, 0 to 1
  float seconds = 0;     // game time from the level's beginning to its end
  // Neither won nor lost: a minute without a kill, or seven minutes in all. Counts as not won.
  bool stalled = false;
  std::string error;  // set when the level could not be played to its end
};

// The stage an endless mode's save stands at on the given level, as the game moves it on after each win.
int EndlessStage(GameMode mode, int level, int stageAmount);

class GameApp;
class Player;

// Plays the job's level once. Never throws; a level that cannot be begun or does not end within a long limit
// comes back with an error.
BalanceResult PlayBalanceJob(const BalanceJob& job, const std::filesystem::path& contentDir);

// Plays the level whose stage the game has open, from its level-information panel (or a tap level's start
// panel) to its end, as the job's bot at the job's frame rate, which must be the player's; the job's stage, level
// and endless fields are not used. The end screen is left up.
BalanceResult PlayOpenLevel(GameApp& app, Player& player, const BalanceJob& job);

}  // namespace crankels
