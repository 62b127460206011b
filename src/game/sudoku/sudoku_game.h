#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "game/data/sudoku_cell_data.h"
#include "game/data/sudoku_saved_game.h"
#include "game/sudoku/sudoku_grid.h"

namespace crankels {

// The rules of one Sudoku game, without a scene: the solution and the puzzle, the difficulty, the count of
// filled cells and the record of every cell (its value, whether it is a given, its pencil marks). The board
// component owns one and shows it; the cells and buttons change it only through the operations below, so the
// records, the puzzle and the count always agree, and a given never changes.
//
// Any valid completion wins, not only the solution the puzzle was made from. A continued game has no solution
// (grid stays all 0), which nothing needs.
class SudokuGame {
 public:
  // Difficulty is the number of cells emptied, so it cannot exceed the board.
  static constexpr int maxDifficulty = sudokuCells;

  // A new game. A difficulty outside 0 to 81 is brought to the nearer end, with a log line.
  static SudokuGame New(int difficulty, Random& random);
  // The saved game, or none with fault saying what is wrong when it is not a sound board: 81 cells in
  // row-major order, each at its own row and column, values 0 to 9, and a digit in every given.
  static std::optional<SudokuGame> Continue(const SudokuSavedGame& saved, std::string& fault);
  // How the board starts: it continues the saved game when asked to and the game is sound; otherwise it starts
  // a new game of newDifficulty, after a log line saying why a saved game was dropped.
  static SudokuGame Start(bool continueSaved, const SudokuSavedGame& saved, int newDifficulty, Random& random);

  int difficulty() const { return difficulty_; }
  int completeCounter() const { return completeCounter_; }
  const SudokuGrid& grid() const { return grid_; }
  const SudokuGrid& puzzle() const { return puzzle_; }
  const SudokuCellData& cell(int row, int column) const { return cells_[Index(row, column)]; }
  bool HasMarks(int row, int column) const;

  // Writes value (0 empties the cell) into the cell. Any digit is accepted, also one that conflicts; a full
  // board that is valid ends the game (CheckComplete). Returns false, changing nothing, for a given, a cell off
  // the board or a value outside 0 to 9. Marks stay when a value is entered.
  bool Enter(int row, int column, int value);
  // Flips the pencil mark of digit (1 to 9), or clears all nine marks for 0. Returns false, changing nothing,
  // for a given, a cell off the board or a digit outside 0 to 9.
  bool Mark(int row, int column, int digit);

  // True when all 81 cells are filled and none conflicts.
  bool CheckComplete() const;
  // The cells a check colours as wrong, by row-major index: those whose value, 0 included, occurs elsewhere in
  // their row, column or box.
  std::array<bool, sudokuCells> FindErrors() const;

  // What quitting stores: the difficulty and the 81 records in row-major order.
  SudokuSavedGame Save() const;

 private:
  static int Index(int row, int column) { return row * sudokuSize + column; }
  static bool OnBoard(int row, int column) {
    return row >= 0 && row < sudokuSize && column >= 0 && column < sudokuSize;
  }
  bool Editable(int row, int column) const { return OnBoard(row, column) && !cell(row, column).original; }
  void UpdatePuzzle(int row, int column, int value);

  SudokuGrid grid_{};
  SudokuGrid puzzle_{};
  int difficulty_ = 0;
  int completeCounter_ = 0;
  std::array<SudokuCellData, sudokuCells> cells_{};
};

}  // namespace crankels
