#pragma once
#include "engine/core/random.h"
#include "game/sudoku/sudoku_grid.h"

namespace crankels {

// A new Sudoku: the solution it was made from and the puzzle the player sees.
struct GeneratedSudoku {
  SudokuGrid grid{};
  SudokuGrid puzzle{};
};

// Makes a solution and empties difficulty of its cells at random (0 to 81; the caller clamps). To keep every
// digit on the board, cells of digits that were emptied everywhere are given back, one cell a digit, except for
// the last two such digits, which may stay absent. Nothing makes the solution unique: any valid completion of
// the puzzle wins.
GeneratedSudoku GenerateSudoku(int difficulty, Random& random);

// A complete, valid grid: a random seed of 20 cells (the first row, the first column and the diagonal of the
// bottom-right box), completed by SolveSudoku.
SudokuGrid CreateGrid(Random& random);

// The puzzle of a solution, as described at GenerateSudoku.
SudokuGrid CreatePuzzle(const SudokuGrid& grid, int difficulty, Random& random);

}  // namespace crankels
