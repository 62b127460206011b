/*
 * Checks the coins for a difficulty d, (d - 20) squared over 20 and rounded to the nearest whole,
 * plus the base amount: 64 gives 96.8, so 97, and 0 gives 20.
 */
#include "game/sudoku/sudoku_reward.h"

#include <gtest/gtest.h>

namespace crankels {
namespace {

TEST(SudokuRewardTest, CoinsGrowWithTheSquareOfTheCellsBeyondTwenty) {
  const struct {
    int difficulty;
    int beyondBase;
  } cases[] = {{20, 0}, {30, 5}, {40, 20}, {50, 45}, {60, 80}, {64, 97}, {0, 20}, {81, 186}, {21, 0}, {27, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(SudokuReward(c.difficulty, 0), c.beyondBase) << "difficulty " << c.difficulty;
    EXPECT_EQ(SudokuReward(c.difficulty, 25), c.beyondBase + 25) << "difficulty " << c.difficulty;
  }
}

}  // namespace
}  // namespace crankels
