#include "game/sudoku/sudoku_generator.h"

#include <utility>
#include <vector>

#include "game/sudoku/sudoku_solver.h"

namespace crankels {
namespace {

std::vector<int> AllDigits() { return {1, 2, 3, 4, 5, 6, 7, 8, 9}; }

// A whole number in [low, high), the range every draw of the generator uses.
int Draw(Random& random, int low, int high) { return random.Range(low, high - 1); }

int TakeOne(std::vector<int>& digits, Random& random) {
  const int index = Draw(random, 0, static_cast<int>(digits.size()));
  const int digit = digits[index];
  digits.erase(digits.begin() + index);
  return digit;
}

void RemoveDigit(std::vector<int>& digits, int digit) { std::erase(digits, digit); }

bool BoxHolds(const SudokuGrid& grid, int top, int left, int value) {
  return SquareContainsValue(grid, top, left, value, false);
}

}  // namespace

SudokuGrid CreateGrid(Random& random) {
  SudokuGrid grid{};
  std::vector<int> column = AllDigits();
  std::vector<int> row = AllDigits();

  const int corner = TakeOne(column, random);
  RemoveDigit(row, corner);
  grid[0][0] = corner;
  for (int r = 1; r < sudokuSize; ++r) grid[r][0] = TakeOne(column, random);

  // The first row shares its top-left box with the first column, so its second and third digits are drawn
  // again until they are new to that box; the rest of the row cannot meet the column.
  for (int c = 1; c < sudokuSize; ++c) {
    int index = 0;
    do {
      index = Draw(random, 0, static_cast<int>(row.size()));
    } while (c < sudokuBoxSize && BoxHolds(grid, 0, 0, row[index]));
    grid[0][c] = row[index];
    row.erase(row.begin() + index);
  }

  // The diagonal of the bottom-right box meets the first row in the top-right box and the first column in the
  // bottom-left one; at most eight digits are ruled out, so a draw always ends.
  for (int i = 6; i < sudokuSize; ++i) {
    int digit = 0;
    do {
      digit = Draw(random, 1, 10);
    } while (BoxHolds(grid, 0, 6, digit) || BoxHolds(grid, 6, 0, digit) || BoxHolds(grid, 6, 6, digit));
    grid[i][i] = digit;
  }

  SolveSudoku(grid);
  return grid;
}

SudokuGrid CreatePuzzle(const SudokuGrid& grid, int difficulty, Random& random) {
  SudokuGrid puzzle = grid;
  for (int emptied = 0; emptied < difficulty;) {
    const int r = Draw(random, 0, sudokuSize);
    const int c = Draw(random, 0, sudokuSize);
    if (puzzle[r][c] == 0) continue;
    puzzle[r][c] = 0;
    ++emptied;
  }

  std::vector<int> missing = AllDigits();
  for (int i = 0; i < sudokuSize - 1; ++i) std::swap(missing[i], missing[Draw(random, i, sudokuSize)]);

  // Strikes every digit still on the board. The last entry is never struck, so the list ends with one digit
  // that is kept back whether it is on the board or not.
  for (const auto& cells : puzzle) {
    for (int value : cells) {
      for (std::size_t k = 0; k + 1 < missing.size(); ++k) {
        if (missing[k] == value) {
          missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
    }
  }

  while (missing.size() > 2) {
    const int r = Draw(random, 0, sudokuSize);
    const int c = Draw(random, 0, sudokuSize);
    if (grid[r][c] != missing.front()) continue;
    puzzle[r][c] = grid[r][c];
    missing.erase(missing.begin());
  }
  return puzzle;
}

GeneratedSudoku GenerateSudoku(int difficulty, Random& random) {
  GeneratedSudoku sudoku;
  sudoku.grid = CreateGrid(random);
  sudoku.puzzle = CreatePuzzle(sudoku.grid, difficulty, random);
  return sudoku;
}

}  // namespace crankels
