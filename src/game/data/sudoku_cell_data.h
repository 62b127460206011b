#pragma once
#include <array>

namespace crankels {

// One cell of a Sudoku game in progress, as the player data saves it: 81 of them in row-major order make the
// saved board. A default cell (row and column -1) belongs to no board yet.
struct SudokuCellData {
  static constexpr int marks = 9;

  int row = -1;
  int col = -1;
  // 0 is empty, 1 to 9 a digit.
  int value = -1;
  // A given of the puzzle, never editable.
  bool original = false;
  // The pencil mark for digit i + 1 at index i.
  std::array<bool, marks> noteNumbers{};

  void Copy(const SudokuCellData& other) { *this = other; }
  bool operator==(const SudokuCellData&) const = default;
};

}  // namespace crankels
