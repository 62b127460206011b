/*
 * Writes a saved game as text and reads it back, then feeds the reader text it must refuse. The
 * reader judges only the form of each line and names the line at fault, while the rules of the
 * board are left to SudokuGame::Start.
 */
#include "game/data/sudoku_saved_game_text.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/sudoku/sudoku_game.h"

namespace crankels {
namespace {

TEST(SudokuSavedGameTextTest, AGameReadsBackAsItWasWritten) {
  Random random(11);
  SudokuGame game = SudokuGame::New(47, random);
  for (int c = 0; c < sudokuSize; ++c) {
    // Givens in row 4 refuse both calls, so only its open cells receive a value and a mark.
    game.Enter(4, c, c + 1);
    game.Mark(4, c, 9 - c);
  }
  const SudokuSavedGame saved = game.Save();
  const std::string text = WriteSudokuSavedGame(saved);
  EXPECT_EQ(text.substr(0, text.find('\n')), "difficulty 47");
  std::string error;
  const std::optional<SudokuSavedGame> read = ReadSudokuSavedGame(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, saved);
}

TEST(SudokuSavedGameTextTest, TextOutOfFormSaysWhichLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the text is empty"},
      {"level 3\n", "line 1: the first line must be"},
      {"difficulty many\n", "line 1: the first line must be"},
      {"difficulty 40\n0 0 5 1 000000000\n0 1 x 0 000000000\n", "line 3: row, column and value"},
      {"difficulty 40\n\n0 0 5 1\n", "line 3: a cell needs 5 fields, this line has 4"},
      {"difficulty 40\n0 0 5 yes 000000000\n", "line 2: given must be 0 or 1"},
      {"difficulty 40\n0 0 5 1 0000000002\n", "line 2: marks must be 9 characters"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadSudokuSavedGame(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(SudokuSavedGameTextTest, AWellFormedButDamagedBoardIsLeftToTheRules) {
  std::string error;
  const std::optional<SudokuSavedGame> read =
      ReadSudokuSavedGame("difficulty 30\r\n0 0 5 1 000000000\r\n0 12 3 0 100000000\r\n", error);
  // Windows line ends are accepted, and column 12 passes here because it is a number.
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->cells.size(), 2u);
  EXPECT_EQ(read->cells[1].col, 12);

  Random random(5);
  LogCapture log;
  EXPECT_EQ(SudokuGame::Start(true, *read, 25, random).difficulty(), 25);
  EXPECT_TRUE(log.Contains("2 cells"));
}

}  // namespace
}  // namespace crankels
