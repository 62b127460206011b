/*
 * Searches a row, a column or a box for a value, and combines the three searches into a test of
 * one cell and of the whole grid.
 */
#include "game/sudoku/sudoku_grid.h"

namespace crankels {

bool RowContainsValue(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf) {
  for (int c = 0; c < sudokuSize; ++c) {
    if (excludeSelf && c == column) continue;
    if (grid[row][c] == value) return true;
  }
  return false;
}

bool ColumnContainsValue(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf) {
  for (int r = 0; r < sudokuSize; ++r) {
    if (excludeSelf && r == row) continue;
    if (grid[r][column] == value) return true;
  }
  return false;
}

bool SquareContainsValue(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf) {
  // Integer division finds the box's first row and column: row 4, column 8 gives top 3 and left 6.
  // The corner of a box and its other cells therefore lead to the same search.
  const int top = sudokuBoxSize * (row / sudokuBoxSize);
  const int left = sudokuBoxSize * (column / sudokuBoxSize);
  for (int r = top; r < top + sudokuBoxSize; ++r) {
    for (int c = left; c < left + sudokuBoxSize; ++c) {
      if (excludeSelf && r == row && c == column) continue;
      if (grid[r][c] == value) return true;
    }
  }
  return false;
}

bool CheckAll(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf) {
  return !ColumnContainsValue(grid, row, column, value, excludeSelf) &&
         !RowContainsValue(grid, row, column, value, excludeSelf) &&
         !SquareContainsValue(grid, row, column, value, excludeSelf);
}

bool CheckGrid(const SudokuGrid& grid) {
  for (int r = 0; r < sudokuSize; ++r) {
    for (int c = 0; c < sudokuSize; ++c) {
      // The cell is excluded from its own test. A lone 0 passes, so callers that need a full grid
      // must count the filled cells themselves.
      if (!CheckAll(grid, r, c, grid[r][c], true)) return false;
    }
  }
  return true;
}

}  // namespace crankels
