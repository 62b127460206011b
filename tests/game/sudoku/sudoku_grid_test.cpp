#include "game/sudoku/sudoku_grid.h"

#include <gtest/gtest.h>

namespace crankels {
namespace {

struct ConflictCase {
  const char* what;
  int row;
  int column;
  int value;
  bool excludeSelf;
  bool passes;
};

TEST(SudokuGridTest, CheckAllLooksAtRowColumnAndBox) {
  SudokuGrid grid{};
  grid[4][4] = 5;  // the centre box
  grid[4][0] = 7;  // same row as the centre, left box
  grid[0][4] = 8;  // same column as the centre, top box
  grid[3][3] = 2;  // centre box, other row and column
  const ConflictCase cases[] = {
      {"digit met in the row", 4, 8, 7, false, false},
      {"digit met in the column", 8, 4, 8, false, false},
      {"digit met in the box only", 5, 5, 2, false, false},
      {"digit met nowhere", 5, 5, 9, false, true},
      {"box of the last row and column", 8, 8, 2, false, true},
      {"a cell's own digit without exclusion", 4, 4, 5, false, false},
      {"a cell's own digit, excluded", 4, 4, 5, true, true},
      {"an empty cell among empty cells", 0, 0, 0, true, false},
  };
  for (const ConflictCase& c : cases) {
    EXPECT_EQ(CheckAll(grid, c.row, c.column, c.value, c.excludeSelf), c.passes) << c.what;
  }
}

TEST(SudokuGridTest, CheckGridTakesAnyValidCompletion) {
  // A full grid built by shifting the rows of one pattern; swapping two digits everywhere keeps it valid.
  SudokuGrid grid{};
  for (int r = 0; r < sudokuSize; ++r) {
    for (int c = 0; c < sudokuSize; ++c) grid[r][c] = (r * 3 + r / 3 + c) % 9 + 1;
  }
  EXPECT_TRUE(CheckGrid(grid));
  for (auto& row : grid) {
    for (int& value : row) value = value == 1 ? 2 : value == 2 ? 1 : value;
  }
  EXPECT_TRUE(CheckGrid(grid));
  std::swap(grid[0][0], grid[0][1]);  // the columns now hold a digit twice
  EXPECT_FALSE(CheckGrid(grid));
}

}  // namespace
}  // namespace crankels
