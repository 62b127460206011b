#pragma once
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/data/power_up_type.h"
#include "game/data/sudoku_cell_data.h"

namespace crankels {

// Adds two counts and stops at the ends of the 32-bit range instead of wrapping round, so that no sum of
// coins or stock ever turns a large balance negative.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
// A 64-bit amount read into a 32-bit field, stopped at the ends of the range.
std::int32_t SaturatingNarrow(std::int64_t value);

// The saved state of the player on this device: coins, progress of every mode, power-up stock, extra slots,
// the last power-up selection and the Sudoku game in progress. The player-data manager owns the one instance;
// game code changes coins, progress, slots and stock only through the manager's cart.
struct PlayerData {
  // The progress of one mode. Each mode gives the pair its own meaning; later progress compares greater.
  struct InfiniteData {
    std::int32_t level = 0;
    std::int32_t stage = 0;
    auto operator<=>(const InfiniteData&) const = default;
  };

  std::int32_t money = 0;
  InfiniteData storyData;
  std::map<PowerUpTypeID, std::int32_t> powerUpsQuantity;
  std::vector<PowerUpTypeID> lastSelectedPowerUps;
  std::int32_t sudokuDifficulty = 0;
  std::vector<SudokuCellData> sudokuCells;
  std::int32_t slots = 0;
  InfiniteData survivalData;
  InfiniteData infiniteData;
  InfiniteData tapInfiniteData;

  // Clears coins, slots, stock and the story, infinite and tap-infinite progress; a full reset also drops the
  // last selection and the Sudoku game. Survival progress and the Sudoku difficulty stay.
  void Reset(bool fullReset);

  bool operator==(const PlayerData&) const = default;
};

// How a cart's progress meets the record's: a local commit replaces it as asked; changes bound for
// the online inventory, or laid over progress read from it, only ever move it forward, as the inventory does.
enum class ProgressRule { Replace, Forward };

// The changes to the player data since the last commit. Amounts add up; progress, when present, replaces the
// saved progress of its mode as a whole pair.
struct PlayerDataCart {
  std::map<PowerUpTypeID, std::int32_t> powerUps;
  std::int32_t money = 0;
  std::int32_t slots = 0;
  std::optional<PlayerData::InfiniteData> storyData;
  std::optional<PlayerData::InfiniteData> survivalData;
  std::optional<PlayerData::InfiniteData> infiniteData;
  std::optional<PlayerData::InfiniteData> tapInfiniteData;

  void Reset() { *this = PlayerDataCart(); }
  // An entry of amount 0 still counts: it stands for a change that was asked for.
  bool CheckIfEmpty() const;

  // Adds another cart's changes to this one: amounts add up; where both hold progress of a mode, the later
  // one's is kept, or with the Forward rule the further one's.
  void Merge(const PlayerDataCart& later, ProgressRule rule = ProgressRule::Replace);

  bool operator==(const PlayerDataCart&) const = default;
};

// Applies a cart to a record: sums saturate, slots stay within their limits, and a power-up the record lacks
// starts from 0.
void ApplyCart(PlayerData& data, const PlayerDataCart& cart, ProgressRule rule = ProgressRule::Replace);

}  // namespace crankels
