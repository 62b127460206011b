#pragma once
#include "game/sudoku/sudoku_grid.h"

namespace crankels {

// Completes grid by backtracking and returns true, or leaves it as it was and returns false when it cannot be
// completed. The search is fixed, so a grid always completes the same way: it fills the last empty cell in
// row-major order first and tries the digits in ascending order, taking the first completion it reaches. The
// digits each row, column and box already holds are kept as bit masks, so trying a digit costs no scan, and a
// digit that leaves a neighbouring empty cell without a candidate is passed over at once.
bool SolveSudoku(SudokuGrid& grid);

}  // namespace crankels
