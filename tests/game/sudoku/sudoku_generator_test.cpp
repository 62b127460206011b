/*
 * Generates puzzles over a range of difficulties and seeds and checks them against the solution
 * delivered with them. Count reduces a puzzle to its number of givens and of digits that appear
 * nowhere, which is what the bounds are stated in.
 */
#include "game/sudoku/sudoku_generator.h"

#include <gtest/gtest.h>

#include <array>

namespace crankels {
namespace {

struct Counts {
  int givens = 0;
  int absentDigits = 0;
  // Entry 0 counts the empty cells, so a digit can serve as its own index.
  std::array<int, sudokuSize + 1> perDigit{};
};

Counts Count(const SudokuGrid& puzzle) {
  Counts counts;
  for (const auto& row : puzzle) {
    for (int value : row) {
      ++counts.perDigit[value];
      if (value != 0) ++counts.givens;
    }
  }
  for (int digit = 1; digit <= sudokuSize; ++digit) {
    if (counts.perDigit[digit] == 0) ++counts.absentDigits;
  }
  return counts;
}

TEST(SudokuGeneratorTest, PuzzlesAreTheirSolutionWithCellsEmptied) {
  for (int difficulty : {0, 20, 33, 50, 64, 81}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      Random random(seed);
      const GeneratedSudoku sudoku = GenerateSudoku(difficulty, random);
      SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << ", seed " << seed);
      ASSERT_EQ(Count(sudoku.grid).givens, sudokuCells);
      ASSERT_TRUE(CheckGrid(sudoku.grid));
      for (int r = 0; r < sudokuSize; ++r) {
        for (int c = 0; c < sudokuSize; ++c) {
          if (sudoku.puzzle[r][c] != 0) {
            ASSERT_EQ(sudoku.puzzle[r][c], sudoku.grid[r][c]);
          }
        }
      }
      // The cells given back for absent digits come on top of those the difficulty leaves, one per digit, and
      // at most two digits stay absent.
      const Counts counts = Count(sudoku.puzzle);
      EXPECT_GE(counts.givens, sudokuCells - difficulty);
      // Of nine digits at most two may stay absent, so at most seven cells come back. Difficulty
      // 20 thus leaves 61 to 68 givens.
      EXPECT_LE(counts.givens, sudokuCells - difficulty + 7);
      EXPECT_LE(counts.absentDigits, 2);
    }
  }
}

TEST(SudokuGeneratorTest, AnEmptiedBoardGetsSevenDigitsBack) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    const Counts counts = Count(GenerateSudoku(sudokuCells, random).puzzle);
    // With all 81 cells emptied every digit is absent, so the givens are exactly the seven cells
    // handed back.
    EXPECT_EQ(counts.givens, 7);
    EXPECT_EQ(counts.absentDigits, 2);
  }
}

TEST(SudokuGeneratorTest, ASeedReplaysThePuzzle) {
  Random first(42);
  Random second(42);
  Random other(43);
  const SudokuGrid puzzle = GenerateSudoku(40, first).puzzle;
  // Each generator object is used once, because a second call on the same one would continue its
  // sequence instead of replaying it.
  EXPECT_EQ(puzzle, GenerateSudoku(40, second).puzzle);
  EXPECT_NE(puzzle, GenerateSudoku(40, other).puzzle);
}

}  // namespace
}  // namespace crankels
