/*
 * Plays whole sudoku games through SudokuGame and checks the board, the filled count, the marks
 * and the saved form after each kind of action. NewGame makes every board from a fixed seed, so a
 * failure repeats with the same puzzle. FillWith and FirstCell then reach cells through the same
 * public calls a player's input would use. The later tests pass the result of Save to Start or
 * Continue, sound in some and damaged in others, and compare the game that comes out.
 */
#include "game/sudoku/sudoku_game.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "game/sudoku/sudoku_solver.h"

namespace crankels {
namespace {

// The same difficulty and seed give the same puzzle, so two calls with equal arguments yield two
// separate games on one board.
SudokuGame NewGame(int difficulty, std::uint64_t seed = 7) {
  Random random(seed);
  return SudokuGame::New(difficulty, random);
}

// Givens are left out because Enter refuses them. The open cells take the grid's digits in row
// order, replacing whatever was entered before.
void FillWith(SudokuGame& game, const SudokuGrid& grid) {
  for (int r = 0; r < sudokuSize; ++r) {
    for (int c = 0; c < sudokuSize; ++c) {
      if (!game.cell(r, c).original) game.Enter(r, c, grid[r][c]);
    }
  }
}

std::pair<int, int> FirstCell(const SudokuGame& game, bool given) {
  for (int r = 0; r < sudokuSize; ++r) {
    for (int c = 0; c < sudokuSize; ++c) {
      if (game.cell(r, c).original == given) return {r, c};
    }
  }
  // No cell on the board answers the question. The callers here pick difficulties that leave both
  // givens and open cells, so they use the pair as it comes.
  return {-1, -1};
}

std::pair<int, int> FirstOpenCell(const SudokuGame& game) { return FirstCell(game, false); }

TEST(SudokuGameTest, ANewGameCountsItsGivensAndRecordsThem) {
  const SudokuGame game = NewGame(20);
  EXPECT_EQ(game.difficulty(), 20);
  int givens = 0;
  for (int r = 0; r < sudokuSize; ++r) {
    for (int c = 0; c < sudokuSize; ++c) {
      const SudokuCellData& cell = game.cell(r, c);
      EXPECT_EQ(cell.row, r);
      EXPECT_EQ(cell.col, c);
      EXPECT_EQ(cell.value, game.puzzle()[r][c]);
      EXPECT_EQ(cell.original, cell.value != 0);
      if (cell.original) ++givens;
    }
  }
  // Difficulty 20 empties at most 20 of the 81 cells, which leaves 61 or more. The count may be
  // higher because the generator gives a cell back for some digits that vanished.
  EXPECT_GE(givens, 61);
  EXPECT_EQ(game.completeCounter(), givens);
}

TEST(SudokuGameTest, DifficultyIsKeptWithinTheBoard) {
  LogCapture log;
  EXPECT_EQ(NewGame(5000).difficulty(), SudokuGame::maxDifficulty);  // emptying more cells than exist never ends
  EXPECT_EQ(NewGame(-3).difficulty(), 0);
  // One warning for each request out of range: 5000 is lowered to the maximum and -3 raised to 0.
  EXPECT_EQ(log.warnings(), 2);
  EXPECT_TRUE(log.Contains("5000"));
}

TEST(SudokuGameTest, EntriesKeepTheFilledCount) {
  SudokuGame game = NewGame(40);
  const auto [r, c] = FirstOpenCell(game);
  const int start = game.completeCounter();
  // Only a change between empty and filled moves the count: 4 into an empty cell adds one, 6 over
  // 4 adds nothing, and 0 takes one off. Repeating 6 or 0 still returns true but must not count
  // twice.
  const struct {
    int value;
    int count;
  } steps[] = {{0, start}, {4, start + 1}, {6, start + 1}, {6, start + 1}, {0, start}, {0, start}};
  for (const auto& step : steps) {
    EXPECT_TRUE(game.Enter(r, c, step.value));
    EXPECT_EQ(game.cell(r, c).value, step.value);
    EXPECT_EQ(game.puzzle()[r][c], step.value);
    EXPECT_EQ(game.completeCounter(), step.count) << "after entering " << step.value;
  }
}

TEST(SudokuGameTest, GivensAndStrayInputChangeNothing) {
  SudokuGame game = NewGame(40);
  const auto [gr, gc] = FirstCell(game, true);
  const auto [r, c] = FirstOpenCell(game);
  // A single comparison with this snapshot at the end covers all seven refused calls, so a value
  // or mark that slipped through shows up there.
  const SudokuSavedGame before = game.Save();
  EXPECT_FALSE(game.Enter(gr, gc, 0));
  EXPECT_FALSE(game.Mark(gr, gc, 3));
  EXPECT_FALSE(game.Enter(r, c, 10));
  EXPECT_FALSE(game.Enter(r, c, -1));
  EXPECT_FALSE(game.Mark(r, c, 10));
  EXPECT_FALSE(game.Enter(9, 0, 1));
  EXPECT_FALSE(game.Mark(0, -1, 1));
  EXPECT_EQ(game.Save(), before);
}

TEST(SudokuGameTest, MarksFlipClearAndOutlastValues) {
  SudokuGame game = NewGame(40);
  const auto [r, c] = FirstOpenCell(game);
  // Digit n is kept at index n - 1, so marks 2 and 9 set entries 1 and 8. The second Mark with 5
  // takes back the first.
  game.Mark(r, c, 2);
  game.Mark(r, c, 9);
  game.Mark(r, c, 5);
  game.Mark(r, c, 5);
  EXPECT_EQ(game.cell(r, c).noteNumbers,
            (std::array<bool, 9>{false, true, false, false, false, false, false, false, true}));
  game.Enter(r, c, 7);
  EXPECT_TRUE(game.HasMarks(r, c));
  // Marking 0 clears all marks of the cell and leaves the entered 7 alone.
  game.Mark(r, c, 0);
  EXPECT_FALSE(game.HasMarks(r, c));
  EXPECT_EQ(game.cell(r, c).value, 7);
}

TEST(SudokuGameTest, AnyValidCompletionWins) {
  // A board emptied to the bone has many completions; pin one open cell to a digit the solution does not have
  // there and solve the rest.
  SudokuGame game = NewGame(SudokuGame::maxDifficulty);
  const auto [r, c] = FirstOpenCell(game);
  SudokuGrid other{};
  for (int digit = 1; digit <= sudokuSize; ++digit) {
    // Each try starts from the bare puzzle again, since a digit pinned by a failed try would
    // otherwise stay on the board.
    other = game.puzzle();
    // Skips the solution's own digit, which could lead back to the same completion, and digits
    // that already clash with a given.
    if (digit == game.grid()[r][c] || !CheckAll(other, r, c, digit, false)) continue;
    other[r][c] = digit;
    if (SolveSudoku(other)) break;
  }
  ASSERT_NE(other, game.grid());
  FillWith(game, other);
  EXPECT_TRUE(game.CheckComplete());
}

TEST(SudokuGameTest, AFullBoardWithAConflictWaitsForTheFix) {
  SudokuGame game = NewGame(30);
  const SudokuGrid solution = game.grid();
  FillWith(game, solution);
  const auto [r, c] = FirstOpenCell(game);
  // The next digit up, with 9 wrapping to 1: 4 gives 5, 9 gives 1. It is never the right digit,
  // and on a full board it is bound to clash because the row already holds it elsewhere.
  const int wrong = solution[r][c] % 9 + 1;
  game.Enter(r, c, wrong);  // accepted although it clashes
  EXPECT_EQ(game.completeCounter(), sudokuCells);
  EXPECT_FALSE(game.CheckComplete());
  // FindErrors is a flat array in row order, so row 2, column 3 is entry 21.
  EXPECT_TRUE(game.FindErrors()[r * sudokuSize + c]);
  game.Enter(r, c, solution[r][c]);
  EXPECT_TRUE(game.CheckComplete());
}

TEST(SudokuGameTest, ACheckMarksClashesAndEmptyCellsThatShareALine) {
  SudokuGame game = NewGame(30);
  const SudokuGrid solution = game.grid();
  FillWith(game, solution);
  EXPECT_EQ(game.FindErrors(), (std::array<bool, sudokuCells>{}));

  // One empty cell on a full board conflicts with nothing; a second in its row makes both wrong.
  SudokuGame holes = NewGame(30);
  // The solution taken from the first game fits this one only because both use the same difficulty
  // and the default seed.
  FillWith(holes, solution);
  std::vector<int> open;
  for (int c = 0; c < sudokuSize; ++c) {
    if (!holes.cell(0, c).original) open.push_back(c);
  }
  ASSERT_GE(open.size(), 2u);
  holes.Enter(0, open[0], 0);
  EXPECT_EQ(holes.FindErrors(), (std::array<bool, sudokuCells>{}));
  holes.Enter(0, open[1], 0);
  std::array<bool, sudokuCells> expected{};
  // The cells are in row 0, so their flat index equals their column.
  expected[open[0]] = expected[open[1]] = true;
  EXPECT_EQ(holes.FindErrors(), expected);
}

TEST(SudokuGameTest, QuittingAndContinuingRestoresTheGame) {
  SudokuGame game = NewGame(52);
  const auto [r, c] = FirstOpenCell(game);
  game.Enter(r, c, 3);
  game.Mark(r, c, 8);
  game.Mark(8, 8, 1);  // a mark on a given is refused, a mark elsewhere is kept
  const SudokuSavedGame saved = game.Save();
  ASSERT_EQ(saved.cells.size(), 81u);

  Random unused(1);
  LogCapture log;
  const SudokuGame continued = SudokuGame::Start(true, saved, 20, unused);
  EXPECT_EQ(log.errors(), 0);
  EXPECT_EQ(continued.Save(), saved);
  // The difficulty comes from the saved game, not from the 20 passed to Start, which counts only
  // when a new game is made.
  EXPECT_EQ(continued.difficulty(), 52);
  EXPECT_EQ(continued.puzzle(), game.puzzle());
  EXPECT_EQ(continued.completeCounter(), game.completeCounter());
  // The saved game does not carry the solution, so a continued game has an empty grid() and must
  // be judged by the rules alone.
  EXPECT_EQ(continued.grid(), SudokuGrid{});

  const SudokuGame fresh = SudokuGame::Start(false, saved, 20, unused);
  EXPECT_EQ(fresh.difficulty(), 20);
}

TEST(SudokuGameTest, ADamagedSavedGameIsDroppedForANewOne) {
  const SudokuSavedGame sound = NewGame(40).Save();
  const struct {
    const char* what;
    std::function<void(SudokuSavedGame&)> damage;
    const char* logged;
  } cases[] = {
      {"nothing saved", [](SudokuSavedGame& s) { s.cells.clear(); }, "0 cells"},
      {"a cell short", [](SudokuSavedGame& s) { s.cells.pop_back(); }, "80 cells"},
      {"a cell too many", [](SudokuSavedGame& s) { s.cells.push_back(s.cells.back()); }, "82 cells"},
      {"row off the board", [](SudokuSavedGame& s) { s.cells[5].row = 12; }, "cell 5 has row 12"},
      {"column off the board", [](SudokuSavedGame& s) { s.cells[80].col = -1; }, "cell 80 has column -1"},
      {"value above 9", [](SudokuSavedGame& s) { s.cells[3].value = 10; }, "cell 3 has value 10"},
      {"a record never filled in", [](SudokuSavedGame& s) { s.cells[9] = SudokuCellData{}; }, "cell 9 has row -1"},
      {"two cells swapped", [](SudokuSavedGame& s) { std::swap(s.cells[0], s.cells[1]); },
       "cell 0 claims row 0, column 1"},
      {"an empty given",
       [](SudokuSavedGame& s) {
         // Index 40 is row 4, column 4. Its position stays valid, so only the clash between being
         // a given and being empty can trip the check.
         s.cells[40].original = true;
         s.cells[40].value = 0;
       },
       "cell 40 is a given"},
  };
  for (const auto& c : cases) {
    // Each case damages its own copy, so no fault carries over to the next one.
    SudokuSavedGame damaged = sound;
    c.damage(damaged);
    Random random(3);
    LogCapture log;
    const SudokuGame game = SudokuGame::Start(true, damaged, 33, random);
    EXPECT_EQ(log.errors(), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.text();
    // The sound game has difficulty 40, so 33 shows that a new game was made from the argument.
    // The full grid below confirms it, since a continued game would have none.
    EXPECT_EQ(game.difficulty(), 33) << c.what;
    EXPECT_TRUE(CheckGrid(game.grid())) << c.what;
  }
}

TEST(SudokuGameTest, AContinuedGameWithoutADifficultyPaysLikeDifficultyZero) {
  SudokuSavedGame saved = NewGame(40).Save();
  // A difficulty of 0 is within range and must be accepted without a fault.
  saved.difficulty = 0;
  std::string fault;
  const std::optional<SudokuGame> game = SudokuGame::Continue(saved, fault);
  ASSERT_TRUE(game) << fault;
  EXPECT_EQ(game->difficulty(), 0);
}

}  // namespace
}  // namespace crankels
