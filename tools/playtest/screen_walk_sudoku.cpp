/*
 * Adds the Sudoku screens to the walk, each reached by taps on the scene's own objects. The
 * openers first wait for the board through SudokuReady, then tap a cell and after it a digit,
 * because the digit tap names no cell itself. Digits come from the board's own grid, so a fill can
 * be right throughout or clash on purpose. The two steps that toggle the numbers tap the toggle
 * again on leaving.
 */
#include "game/sudoku/sudoku_board.h"
#include "game/sudoku/sudoku_play_manager.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

// The Sudoku's board and its manager once the scene has laid it out.
SudokuBoard* SudokuReady(WalkContext& walk, std::string& error) {
  // The manager and its board are both awaited, since the return below dereferences the two of
  // them.
  if (!walk.player.RunUntil([] { return SudokuPlayManager::Instance && SudokuPlayManager::Instance->board; }, 3.0f)) {
    error = "the Sudoku has no board";
    return nullptr;
  }
  walk.player.Frame(2);
  return SudokuPlayManager::Instance->board.get();
}

// Row 4, column 7 lies in box 1, 2 and gives "Sudoku/Board/Box12/47". Rows and columns count from
// 0.
std::string SudokuCellPath(int row, int column) {
  return "Sudoku/Board/Box" + std::to_string(row / 3) + std::to_string(column / 3) + "/" + std::to_string(row) +
         std::to_string(column);
}

// Zero stands for the erase key, so no path ends in "D0".
std::string SudokuDigitPath(int digit) {
  return digit == 0 ? "Sudoku/Digits/Erase" : "Sudoku/Digits/D" + std::to_string(digit);
}

// The empty cells of the board in row-major order.
std::vector<std::pair<int, int>> SudokuEmptyCells(const SudokuBoard& board) {
  std::vector<std::pair<int, int>> cells;
  // The test is on given cells, not on content: a cell that has been filled in by touch is still
  // listed.
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column)
      if (!board.game().cell(row, column).original) cells.emplace_back(row, column);
  return cells;
}

// Fills the empty cells by touch, the first `wrong` of them with a digit that clashes in their row.
bool SudokuFill(WalkContext& walk, std::size_t count, std::size_t wrong, std::string& error) {
  SudokuBoard* board = SudokuReady(walk, error);
  if (!board) return false;
  // A copy taken before the first tap, so that entering digits cannot change the answers read from
  // it.
  const SudokuGrid solution = board->game().grid();
  const auto cells = SudokuEmptyCells(*board);
  // A count beyond the number of empty cells just ends with the last one.
  for (std::size_t i = 0; i < cells.size() && i < count; ++i) {
    const auto [row, column] = cells[i];
    const auto& line = solution[static_cast<std::size_t>(row)];
    int digit = line[static_cast<std::size_t>(column)];
    // The first given digit in the row is entered a second time. With a given 5 in column 0 and a
    // 3 due in column 1, cell 1 gets 5. A row without givens keeps the right digit.
    if (i < wrong)
      for (int other = 0; other < 9; ++other)
        if (other != column && board->game().cell(row, other).original) {
          digit = line[static_cast<std::size_t>(other)];
          break;
        }
    // The cell must be tapped first; if that fails, the digit is not tapped at all.
    if (!Tap(walk, SudokuCellPath(row, column), error) || !Tap(walk, SudokuDigitPath(digit), error)) return false;
  }
  return true;
}

// Notes mode with marks on the selected cell, shown in the magnifier.
bool SudokuNotes(WalkContext& walk, std::string& error) {
  SudokuBoard* board = SudokuReady(walk, error);
  if (!board) return false;
  const auto cells = SudokuEmptyCells(*board);
  if (cells.size() < 2) {
    error = "the board has too few empty cells";
    return false;
  }
  // A cell left with marks shows them small; the selected one shows them in the magnifier.
  for (std::size_t at : {std::size_t{1}, std::size_t{0}}) {
    if (!Tap(walk, SudokuCellPath(cells[at].first, cells[at].second), error)) return false;
    // Notes is pressed on the first pass only, and the second pass relies on the mode still being
    // on. Cell 1 gets 2, 5, 9, 7, then cell 0 gets 2, 5, 9, 4 and stays selected.
    if (at == 1 && !Tap(walk, "Sudoku/Notes", error)) return false;
    for (int digit : {2, 5, 9, at == 0 ? 4 : 7})
      if (!Tap(walk, SudokuDigitPath(digit), error)) return false;
  }
  return true;
}

bool SudokuNumbers(WalkContext& walk, std::string& error) {
  return SudokuReady(walk, error) && SudokuFill(walk, 6, 0, error) && Tap(walk, "Sudoku/Numbers/Toggle", error);
}

}  // namespace

// The Sudoku: digits and faces, notes, a failed check and the finish.
void AddSudokuSteps(std::vector<WalkStep>& steps) {
  steps.push_back(
      {"Sudoku", "faces", [](WalkContext& walk, std::string& error) { return SudokuFill(walk, 6, 0, error); }, {}});
  steps.push_back({"Sudoku", "digits", SudokuNumbers,
                   [](WalkContext& walk, std::string& error) { return Tap(walk, "Sudoku/Numbers/Toggle", error); }});
  steps.push_back({"Sudoku", "notes", SudokuNotes, {}});
  steps.push_back({"Sudoku", "notes_digits",
                   [](WalkContext& walk, std::string& error) {
                     return SudokuNotes(walk, error) && Tap(walk, "Sudoku/Numbers/Toggle", error);
                   },
                   [](WalkContext& walk, std::string& error) { return Tap(walk, "Sudoku/Numbers/Toggle", error); }});
  steps.push_back({"Sudoku",
                   "check_failed",
                   [](WalkContext& walk, std::string& error) {
                     return SudokuFill(walk, 8, 2, error) && Tap(walk, "Sudoku/Check", error);
                   },
                   {}});
  steps.push_back({"Sudoku",
                   "finish",
                   [](WalkContext& walk, std::string& error) {
                     // A board has 81 cells, so this count fills every empty one, however many
                     // digits are given.
                     if (!SudokuFill(walk, 81, 0, error)) return false;
                     SceneObject* finish = walk.game.world().Find("Sudoku/Finish");
                     if (finish && walk.player.RunUntil([&] { return finish->activeSelf(); }, 3.0f)) return true;
                     error = "the finish did not come up";
                     return false;
                   },
                   {}});
}

}  // namespace crankels::walk
