#pragma once
#include <string>

namespace crankels {

// The Sudoku timer's text for the seconds since the scene was loaded: minutes and seconds, two digits each
// ("07:05"). Only whole seconds count, and the minutes go round every hour, so 3725 s reads "02:05".
std::string FormatSudokuTimer(double seconds);

}  // namespace crankels
