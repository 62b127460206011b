#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// The mode of the scene being played; every part of the game shares it.
enum class GameMode : int { None = 0, Story = 1, Survival = 2, Infinite = 3, Sudoku = 4, Tap = 5, TapInfinite = 6 };
BOOST_DESCRIBE_ENUM(GameMode, None, Story, Survival, Infinite, Sudoku, Tap, TapInfinite)

}  // namespace crankels
