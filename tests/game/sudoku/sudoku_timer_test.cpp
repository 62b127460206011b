/*
 * Checks that the timer drops fractions and whole hours, so 3725 seconds, an hour, two minutes and
 * five seconds, shows 02:05, and that negative or infinite times show 00:00.
 */
#include "game/sudoku/sudoku_timer.h"

#include <gtest/gtest.h>

#include <limits>

namespace crankels {
namespace {

TEST(SudokuTimerTest, ShowsWholeMinutesAndSecondsWithinTheHour) {
  const struct {
    double seconds;
    const char* shown;
  } cases[] = {{0, "00:00"},      {0.99, "00:00"},
               {59.999, "00:59"}, {60, "01:00"},
               {425.5, "07:05"},  {3599.9, "59:59"},
               {3600, "00:00"},   {3725, "02:05"},
               {-4, "00:00"},     {std::numeric_limits<double>::infinity(), "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSudokuTimer(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace crankels
