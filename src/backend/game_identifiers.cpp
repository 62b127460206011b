/*
 * Holds the fixed lists of ids that the inventory accepts and answers membership questions about
 * them by exact, case-sensitive comparison. Inventory::Apply uses the answers to choose how an id
 * is stored or to refuse it, and GameServices uses them to check rewards and to find the progress
 * behind a board.
 */
#include "backend/game_identifiers.h"

#include <algorithm>
#include <array>

namespace crankels::backend::identifiers {

namespace {

// Names are kept without the "currency." prefix, which IsPowerUpCurrency strips before searching.
// The array size must match the number of names.
constexpr std::array<std::string_view, 19> kPowerUps = {
    "PutOutFire",
    "ClearSmoke",
    "MeltFrozenWall",
    "IncreaseCrankelAttackSpeed",
    "PowerUpMissile",
    "FixRoom",
    "ShieldRoom",
    "IncreaseCrankelTransformation",
    "RevertCrankel",
    "CloneCrankel",
    "SlowASMov",
    "TransformToFlameThrower",
    "TransformToElectricGun",
    "TransformToTeethLauncher",
    "TransformToGolfer",
    "TransformToWaveImpact",
    "TransformToDiaperSlingshot",
    "TransformToCatMachine",
    "TransformToIceBeam",
};

constexpr std::array<std::string_view, 4> kProgress = {"items.StoryData", "items.SurvivalData", "items.InfiniteData",
                                                       "items.TapInfiniteData"};
constexpr std::array<std::string_view, 3> kSlots = {"items.ExtraSlot1", "items.ExtraSlot2", "items.ExtraSlot3"};

template <typename List>
bool Contains(const List& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

bool IsPowerUpCurrency(std::string_view id) {
  constexpr std::string_view prefix = "currency.";
  // substr shortens its range for a short id, so an id under nine characters simply fails to
  // match.
  if (id.substr(0, prefix.size()) != prefix) return false;
  const std::string_view name = id.substr(prefix.size());
  return Contains(kPowerUps, name);
}

// Coins need their own test: they carry the same prefix but are not in the power-up list.
bool IsCurrency(std::string_view id) { return id == kCoins || IsPowerUpCurrency(id); }
bool IsProgressItem(std::string_view id) { return Contains(kProgress, id); }
bool IsSlotItem(std::string_view id) { return Contains(kSlots, id); }

std::optional<std::string> ProgressItemOfBoard(std::string_view boardName) {
  // "items.StoryData" has no entry here, so story progress never ranks on a board.
  if (boardName == "Survival") return "items.SurvivalData";
  if (boardName == "NormalInfinite") return "items.InfiniteData";
  if (boardName == "TapInfinite") return "items.TapInfiniteData";
  return std::nullopt;
}

}  // namespace crankels::backend::identifiers
