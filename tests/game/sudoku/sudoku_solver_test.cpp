#include "game/sudoku/sudoku_solver.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/sudoku/sudoku_generator.h"

namespace crankels {
namespace {

// The search as the game's rules describe it, rescanning rows, columns and boxes for every digit. The solver
// must reach the same completion, since a puzzle with several solutions is completed by the first one found.
bool RescanningSolve(SudokuGrid& grid) {
  for (int index = sudokuCells - 1; index >= 0; --index) {
    const int row = index / sudokuSize;
    const int column = index % sudokuSize;
    if (grid[row][column] != 0) continue;
    for (int digit = 1; digit <= sudokuSize; ++digit) {
      if (!CheckAll(grid, row, column, digit, false)) continue;
      grid[row][column] = digit;
      if (RescanningSolve(grid)) return true;
      grid[row][column] = 0;
    }
    return false;
  }
  return true;
}

TEST(SudokuSolverTest, FindsTheSameCompletionAsTheRescanningSearch) {
  std::vector<SudokuGrid> grids = {SudokuGrid{}};
  for (int difficulty : {20, 45, 64, 81}) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      Random random(seed * 100 + static_cast<std::uint64_t>(difficulty));
      grids.push_back(GenerateSudoku(difficulty, random).puzzle);
    }
  }
  for (const SudokuGrid& puzzle : grids) {
    SudokuGrid masks = puzzle;
    SudokuGrid rescans = puzzle;
    ASSERT_TRUE(SolveSudoku(masks));
    ASSERT_TRUE(RescanningSolve(rescans));
    EXPECT_EQ(masks, rescans);
    EXPECT_TRUE(CheckGrid(masks));
  }
}

TEST(SudokuSolverTest, LeavesAnImpossibleGridAsItWas) {
  SudokuGrid grid{};
  for (int c = 0; c < 8; ++c) grid[8][c] = c + 1;  // the last cell of the row can only take 9...
  grid[0][8] = 9;                                  // ...which its column already holds
  const SudokuGrid before = grid;
  EXPECT_FALSE(SolveSudoku(grid));
  EXPECT_EQ(grid, before);
}

}  // namespace
}  // namespace crankels
