// Times 10,000 Sudoku generations, solver included, over the difficulties the level menu offers. Generation runs
// inside the board's first frame, so the slowest one is the figure that matters.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/random.h"
#include "game/sudoku/sudoku_game.h"

int main() {
  constexpr int generations = 10000;
  constexpr int easiest = 20;
  constexpr int hardest = 64;
  using Clock = std::chrono::steady_clock;

  double worst = 0;
  double total = 0;
  int emptied = 0;  // read after the loop, so no generation can be left out as unused
  for (int i = 0; i < generations; ++i) {
    crankels::Random random(static_cast<std::uint64_t>(i) + 1);
    const int difficulty = easiest + i % (hardest - easiest + 1);
    const Clock::time_point start = Clock::now();
    const crankels::SudokuGame game = crankels::SudokuGame::New(difficulty, random);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    emptied += crankels::sudokuCells - game.completeCounter();
    worst = std::max(worst, ms);
    total += ms;
  }
  fmt::print("sudoku_worst_ms {:.3f} ms\n", worst);
  fmt::print("sudoku_mean_ms {:.4f} ms\n", total / generations);
  return emptied > 0 ? 0 : 1;
}
