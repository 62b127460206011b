/*
 * Does the arithmetic of changes: folding a later cart into an earlier one and laying a cart over
 * a saved record. Both treat amounts alike, with saturating sums and slots held between 0 and
 * maxExtraSlots, and both leave a mode's progress alone when the incoming cart has none. A cart
 * may itself lack progress, so it takes the first it meets, while a record has a pair to compare.
 */
#include "game/player/player_data.h"

#include <algorithm>
#include <limits>

#include "game/data/slot_limits.h"

namespace crankels {

// The sum is formed in 64 bits, where it cannot overflow: 2147483647 + 1 gives 2147483648, which
// is then clamped to 2147483647.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return SaturatingNarrow(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

std::int32_t SaturatingNarrow(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, low, high));
}

void PlayerData::Reset(bool fullReset) {
  money = 0;
  slots = 0;
  powerUpsQuantity.clear();
  storyData = {};
  infiniteData = {};
  tapInfiniteData = {};
  if (fullReset) {
    lastSelectedPowerUps.clear();
    sudokuCells.clear();
  }
}

bool PlayerDataCart::CheckIfEmpty() const {
  return money == 0 && slots == 0 && !storyData && !survivalData && !infiniteData && !tapInfiniteData &&
         powerUps.empty();
}

namespace {

// With Forward, a held (3, 5) stays against a later (3, 2) but yields to (4, 0), as level is
// compared before stage.
void MergeProgress(std::optional<PlayerData::InfiniteData>& held, const std::optional<PlayerData::InfiniteData>& later,
                   ProgressRule rule) {
  if (later && (!held || rule == ProgressRule::Replace || *later > *held)) held = later;
}

}  // namespace

void PlayerDataCart::Merge(const PlayerDataCart& later, ProgressRule rule) {
  money = SaturatingAdd(money, later.money);
  // The save codec refuses a cart whose slots lie outside this range.
  slots = std::clamp(SaturatingAdd(slots, later.slots), 0, maxExtraSlots);
  MergeProgress(storyData, later.storyData, rule);
  MergeProgress(survivalData, later.survivalData, rule);
  MergeProgress(infiniteData, later.infiniteData, rule);
  MergeProgress(tapInfiniteData, later.tapInfiniteData, rule);
  // A missing entry starts at 0, so merging an amount of 0 still leaves an entry and the cart does
  // not count as empty.
  for (const auto& [id, amount] : later.powerUps) powerUps[id] = SaturatingAdd(powerUps[id], amount);
}

namespace {

void ApplyProgress(PlayerData::InfiniteData& saved, const std::optional<PlayerData::InfiniteData>& change,
                   ProgressRule rule) {
  if (!change) return;
  if (rule == ProgressRule::Replace || *change > saved) saved = *change;
}

}  // namespace

void ApplyCart(PlayerData& data, const PlayerDataCart& cart, ProgressRule rule) {
  data.money = SaturatingAdd(data.money, cart.money);
  data.slots = std::clamp(SaturatingAdd(data.slots, cart.slots), 0, maxExtraSlots);
  ApplyProgress(data.storyData, cart.storyData, rule);
  ApplyProgress(data.survivalData, cart.survivalData, rule);
  ApplyProgress(data.infiniteData, cart.infiniteData, rule);
  ApplyProgress(data.tapInfiniteData, cart.tapInfiniteData, rule);
  for (const auto& [id, amount] : cart.powerUps)
    data.powerUpsQuantity[id] = SaturatingAdd(data.powerUpsQuantity[id], amount);
}

}  // namespace crankels
