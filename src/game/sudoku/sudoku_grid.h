#pragma once
#include <array>

namespace crankels {

constexpr int sudokuSize = 9;
constexpr int sudokuBoxSize = 3;
constexpr int sudokuCells = sudokuSize * sudokuSize;

// A 9 x 9 grid of digits indexed [row][column]; 0 is an empty cell, 1 to 9 a digit.
using SudokuGrid = std::array<std::array<int, sudokuSize>, sudokuSize>;

// The conflict tests of the game. They compare values as they stand, 0 included: an empty cell conflicts with
// another empty cell in its row, column or box, which is how a check marks an unfinished board. With excludeSelf
// the cell at (row, column) is left out, so that a filled cell can be tested against the rest of the board.
bool RowContainsValue(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf);
bool ColumnContainsValue(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf);
bool SquareContainsValue(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf);

// True when value occurs neither in the row, nor in the column, nor in the 3 x 3 box of the cell.
bool CheckAll(const SudokuGrid& grid, int row, int column, int value, bool excludeSelf);

// True when every cell passes CheckAll with its own value. A full grid that passes is a solved Sudoku, whatever
// solution it was made from.
bool CheckGrid(const SudokuGrid& grid);

}  // namespace crankels
