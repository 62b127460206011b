#pragma once
#include <vector>

#include "game/data/sudoku_cell_data.h"

namespace crankels {

// A Sudoku game put aside by quitting: the difficulty it was made with and the records of its cells, 81 of them
// in row-major order when it is sound. Nothing here vouches for the contents; the Sudoku rules check a saved game
// before they continue it.
struct SudokuSavedGame {
  int difficulty = 0;
  std::vector<SudokuCellData> cells;

  bool operator==(const SudokuSavedGame&) const = default;
};

}  // namespace crankels
