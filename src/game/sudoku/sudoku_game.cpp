/*
 * Builds a Sudoku game from the generator or from a saved record, then applies the player's digits
 * and marks to it. Start chooses between Continue and New, and both fill cells_, puzzle_ and
 * completeCounter_ in one pass. Later digits enter through Enter, which passes them to
 * UpdatePuzzle. CheckComplete and FindErrors judge puzzle_, while Save stores cells_, so a value
 * written to only one of them would be judged differently from how it is saved.
 */
#include "game/sudoku/sudoku_game.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/sudoku/sudoku_generator.h"

namespace crankels {
namespace {

// Says what keeps a saved game from being a board, or nothing when it is one. A damaged file must not place a
// value outside the grid or leave a cell that no record fills.
std::string FindSavedGameFault(const SudokuSavedGame& saved) {
  // The size comes first because the loop indexes all 81 records.
  if (saved.cells.size() != static_cast<std::size_t>(sudokuCells)) {
    return fmt::format("it holds {} cells, not {}", saved.cells.size(), sudokuCells);
  }
  for (int index = 0; index < sudokuCells; ++index) {
    const SudokuCellData& cell = saved.cells[index];
    if (cell.row < 0 || cell.row >= sudokuSize) return fmt::format("cell {} has row {}", index, cell.row);
    if (cell.col < 0 || cell.col >= sudokuSize) return fmt::format("cell {} has column {}", index, cell.col);
    if (cell.value < 0 || cell.value > sudokuSize) return fmt::format("cell {} has value {}", index, cell.value);
    // The range tests above must come first: row 0, column 9 also gives 9, the index of row 1,
    // column 0.
    if (cell.row * sudokuSize + cell.col != index) {
      return fmt::format("cell {} claims row {}, column {}", index, cell.row, cell.col);
    }
    if (cell.original && cell.value == 0) return fmt::format("cell {} is a given without a digit", index);
  }
  return {};
}

// CreatePuzzle redraws until it has emptied this many filled cells, so 82 would keep it drawing
// forever. Here 82 becomes 81 and -5 becomes 0.
int ClampDifficulty(int difficulty) {
  const int clamped = std::clamp(difficulty, 0, SudokuGame::maxDifficulty);
  if (clamped != difficulty) {
    Log::Warning("Sudoku difficulty {} is outside 0 to {}; using {}", difficulty, SudokuGame::maxDifficulty, clamped);
  }
  return clamped;
}

}  // namespace

SudokuGame SudokuGame::New(int difficulty, Random& random) {
  SudokuGame game;
  game.difficulty_ = ClampDifficulty(difficulty);
  const GeneratedSudoku sudoku = GenerateSudoku(game.difficulty_, random);
  game.grid_ = sudoku.grid;
  game.puzzle_ = sudoku.puzzle;
  for (int row = 0; row < sudokuSize; ++row) {
    for (int column = 0; column < sudokuSize; ++column) {
      SudokuCellData& cell = game.cells_[Index(row, column)];
      cell.row = row;
      cell.col = column;
      cell.value = game.puzzle_[row][column];
      cell.original = cell.value != 0;
      // Counted from the puzzle, not taken as 81 minus difficulty, because the generator may give
      // some emptied cells back.
      if (cell.original) ++game.completeCounter_;
    }
  }
  return game;
}

std::optional<SudokuGame> SudokuGame::Continue(const SudokuSavedGame& saved, std::string& fault) {
  fault = FindSavedGameFault(saved);
  if (!fault.empty()) return std::nullopt;
  SudokuGame game;
  // A stored 0 means that no difficulty was kept, and the game pays like one of difficulty 0.
  game.difficulty_ = ClampDifficulty(saved.difficulty);
  // FindSavedGameFault has shown that index matches the record's row and column, so cells_ and
  // puzzle_ are filled at the same place. The count includes the player's digits as well as the
  // givens.
  for (int index = 0; index < sudokuCells; ++index) {
    const SudokuCellData& cell = saved.cells[index];
    game.cells_[index].Copy(cell);
    game.puzzle_[cell.row][cell.col] = cell.value;
    if (cell.value != 0) ++game.completeCounter_;
  }
  return game;
}

SudokuGame SudokuGame::Start(bool continueSaved, const SudokuSavedGame& saved, int newDifficulty, Random& random) {
  if (continueSaved) {
    std::string fault;
    if (std::optional<SudokuGame> game = Continue(saved, fault)) return *game;
    Log::Error("Sudoku: the saved game is damaged ({}); it is dropped and a new game of difficulty {} starts", fault,
               newDifficulty);
  }
  return New(newDifficulty, random);
}

bool SudokuGame::HasMarks(int row, int column) const {
  const auto& marks = cell(row, column).noteNumbers;
  return std::find(marks.begin(), marks.end(), true) != marks.end();
}

bool SudokuGame::Enter(int row, int column, int value) {
  // Editable tests the position before it reads the record, so a cell off the board is refused
  // without being indexed.
  if (!Editable(row, column) || value < 0 || value > sudokuSize) return false;
  cells_[Index(row, column)].value = value;
  UpdatePuzzle(row, column, value);
  return true;
}

bool SudokuGame::Mark(int row, int column, int digit) {
  if (!Editable(row, column) || digit < 0 || digit > sudokuSize) return false;
  auto& marks = cells_[Index(row, column)].noteNumbers;
  if (digit == 0) {
    marks.fill(false);
  } else {
    // Digit 1 is kept in slot 0 and digit 9 in slot 8.
    marks[digit - 1] = !marks[digit - 1];
  }
  return true;
}

// Compares the old value with the new one before overwriting it: 0 to 5 adds one to the count, 5
// to 0 takes one away, and 5 to 7 leaves it alone.
void SudokuGame::UpdatePuzzle(int row, int column, int value) {
  int& target = puzzle_[row][column];
  if (target == 0 && value != 0) ++completeCounter_;
  if (target != 0 && value == 0) --completeCounter_;
  target = value;
}

// CheckGrid alone is not enough: a grid with a single 0 passes it, since that 0 meets no other.
// The count rules this out.
bool SudokuGame::CheckComplete() const { return completeCounter_ == sudokuCells && CheckGrid(puzzle_); }

std::array<bool, sudokuCells> SudokuGame::FindErrors() const {
  std::array<bool, sudokuCells> errors{};
  for (int row = 0; row < sudokuSize; ++row) {
    for (int column = 0; column < sudokuSize; ++column) {
      // The cell itself is left out, or it would always match its own value. Two equal digits in a
      // row are both marked, givens included.
      errors[Index(row, column)] = !CheckAll(puzzle_, row, column, puzzle_[row][column], true);
    }
  }
  return errors;
}

SudokuSavedGame SudokuGame::Save() const {
  SudokuSavedGame saved;
  saved.difficulty = difficulty_;
  saved.cells.assign(cells_.begin(), cells_.end());
  return saved;
}

}  // namespace crankels
