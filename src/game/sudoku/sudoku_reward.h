#pragma once

namespace crankels {

// The coins for a finished Sudoku: prizeBase plus 0.05 for the square of every cell emptied beyond 20, in single
// precision, rounded to the nearest coin with halves to the even neighbour. Difficulty 20 pays prizeBase, 40
// pays 20 more and 64 pays 97 more; difficulty 0 (a continued game that kept no difficulty) pays 20 more.
// Difficulty is that of a game, 0 to 81.
int SudokuReward(int difficulty, int prizeBase);

}  // namespace crankels
