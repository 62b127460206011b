#include "game/sudoku/sudoku_timer.h"

#include <fmt/format.h>

#include <cmath>

namespace crankels {

std::string FormatSudokuTimer(double seconds) {
  // Whole seconds within the hour that the timer shows; a time that is not a positive number shows as 0.
  constexpr double secondsPerHour = 3600;
  const bool usable = seconds > 0 && std::isfinite(seconds);
  const long shown = usable ? static_cast<long>(std::fmod(seconds, secondsPerHour)) : 0;
  return fmt::format("{:02}:{:02}", shown / 60, shown % 60);
}

}  // namespace crankels
