/*
 * Turns a game's difficulty into coins.
 */
#include "game/sudoku/sudoku_reward.h"

#include <cmath>

namespace crankels {
namespace {

constexpr int freeCells = 20;
constexpr float coinsPerSquaredCell = 0.05f;

int RoundHalfToEven(float value) {
  const float floor = std::floor(value);
  const float fraction = value - floor;
  const int whole = static_cast<int>(floor);
  if (fraction > 0.5f) return whole + 1;
  if (fraction < 0.5f) return whole;
  // Only an exact half gets here: 2.5 becomes 2 and 3.5 becomes 4.
  return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace

int SudokuReward(int difficulty, int prizeBase) {
  // Below 20 this is negative, but squaring drops the sign: difficulty 10 pays the same 5 extra
  // coins as 30.
  const int beyond = difficulty - freeCells;
  return RoundHalfToEven(static_cast<float>(beyond * beyond) * coinsPerSquaredCell + static_cast<float>(prizeBase));
}

}  // namespace crankels
