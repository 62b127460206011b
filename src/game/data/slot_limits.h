#pragma once

namespace crankels {

// A level starts with the free power-up slots; a player can buy up to this many more, owned for good.
inline constexpr int maxExtraSlots = 3;

}  // namespace crankels
