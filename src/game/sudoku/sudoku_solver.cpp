#include "game/sudoku/sudoku_solver.h"

#include <array>
#include <bit>
#include <cstdint>

namespace crankels {
namespace {

using DigitMask = std::uint16_t;

constexpr DigitMask allDigits = 0b11'1111'1110;  // bits 1 to 9

constexpr DigitMask Bit(int digit) { return static_cast<DigitMask>(1u << digit); }
constexpr int BoxOf(int row, int column) { return (row / sudokuBoxSize) * sudokuBoxSize + column / sudokuBoxSize; }

class MaskSolver {
 public:
  explicit MaskSolver(SudokuGrid& grid) : grid_(grid) {
    // Walking the cells backwards lists the empty ones in the order the search fills them: filling a cell never
    // empties another, so the last empty cell after each step is the next one on this list.
    for (int index = sudokuCells - 1; index >= 0; --index) {
      const int row = index / sudokuSize;
      const int column = index % sudokuSize;
      const int digit = grid_[row][column];
      if (digit == 0) {
        empty_[emptyCount_++] = static_cast<std::uint8_t>(index);
      } else {
        Place(row, column, digit);
      }
    }
  }

  bool Fill(int step) {
    if (step == emptyCount_) return true;
    const int row = empty_[step] / sudokuSize;
    const int column = empty_[step] % sudokuSize;
    DigitMask candidates = Candidates(row, column);
    while (candidates != 0) {
      const int digit = std::countr_zero(candidates);
      candidates &= static_cast<DigitMask>(candidates - 1);
      Place(row, column, digit);
      grid_[row][column] = digit;
      if (PeersCanBeFilled(row, column) && Fill(step + 1)) return true;
      Remove(row, column, digit);
    }
    grid_[row][column] = 0;
    return false;
  }

 private:
  DigitMask Candidates(int row, int column) const {
    return allDigits & ~(rows_[row] | columns_[column] | boxes_[BoxOf(row, column)]);
  }

  // False when the digit just placed leaves an empty cell of its row, column or box without a candidate. Such a
  // branch holds no completion, so skipping it changes nothing but the time the search takes.
  bool PeersCanBeFilled(int row, int column) const {
    for (int i = 0; i < sudokuSize; ++i) {
      if (grid_[row][i] == 0 && Candidates(row, i) == 0) return false;
      if (grid_[i][column] == 0 && Candidates(i, column) == 0) return false;
    }
    const int top = sudokuBoxSize * (row / sudokuBoxSize);
    const int left = sudokuBoxSize * (column / sudokuBoxSize);
    for (int r = top; r < top + sudokuBoxSize; ++r) {
      for (int c = left; c < left + sudokuBoxSize; ++c) {
        if (grid_[r][c] == 0 && Candidates(r, c) == 0) return false;
      }
    }
    return true;
  }

  void Place(int row, int column, int digit) {
    rows_[row] |= Bit(digit);
    columns_[column] |= Bit(digit);
    boxes_[BoxOf(row, column)] |= Bit(digit);
  }

  void Remove(int row, int column, int digit) {
    rows_[row] &= static_cast<DigitMask>(~Bit(digit));
    columns_[column] &= static_cast<DigitMask>(~Bit(digit));
    boxes_[BoxOf(row, column)] &= static_cast<DigitMask>(~Bit(digit));
  }

  SudokuGrid& grid_;
  std::array<DigitMask, sudokuSize> rows_{};
  std::array<DigitMask, sudokuSize> columns_{};
  std::array<DigitMask, sudokuSize> boxes_{};
  std::array<std::uint8_t, sudokuCells> empty_{};
  int emptyCount_ = 0;
};

}  // namespace

bool SolveSudoku(SudokuGrid& grid) { return MaskSolver(grid).Fill(0); }

}  // namespace crankels
