#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace crankels {

// The endless modes that compete on online boards; each names its board.
enum class LeaderboardType : std::int32_t { Survival = 0, Infinite = 1, TapInfinite = 2 };

// One row of a board as the game shows it.
struct TopPlayerData {
  std::string name;
  std::string score;
  std::string id;
  std::string avatar;
  std::int64_t position = 0;
};

// A mode's board: its rows in rank order and the seconds left in its event.
struct LeaderboardData {
  std::vector<TopPlayerData> division;
  std::int64_t timeRemaining = 0;
};

// A rank reward granted by a claim.
struct RankRewardObtained {
  LeaderboardType gameMode = LeaderboardType::Survival;
  std::int64_t reward = 0;
  std::int64_t position = 0;
};

}  // namespace crankels
