#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace crankels::backend {

// The inventory identifiers that the game uses; an update naming anything else is refused.
namespace identifiers {

constexpr std::string_view kCoins = "currency.crankelCoins";

bool IsCurrency(std::string_view id);
// One of "items.StoryData", "items.SurvivalData", "items.InfiniteData", "items.TapInfiniteData".
bool IsProgressItem(std::string_view id);
// One of "items.ExtraSlot1" to "items.ExtraSlot3".
bool IsSlotItem(std::string_view id);
// "currency." followed by a power-up's name.
bool IsPowerUpCurrency(std::string_view id);

// The progress item whose pair ranks an event's board: "Survival", "NormalInfinite", "TapInfinite".
std::optional<std::string> ProgressItemOfBoard(std::string_view boardName);

}  // namespace identifiers
}  // namespace crankels::backend
