// Times 10,000 Sudoku generations, solver included, over the difficulties the level menu offers. Generation runs
// inside the board's first frame, so the slowest one is the figure that matters.
//
// Each generation is run a few times from the same seed, which repeats the same work, and its fastest run counts:
// on a machine shared with other programs a single run also measures whatever else held the processor.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/random.h"
#include "game/sudoku/sudoku_game.h"

int main() {
  constexpr int generations = 10000;
  constexpr int runsEach = 3;
  constexpr int easiest = 20;
  constexpr int hardest = 64;
  using Clock = std::chrono::steady_clock;

  double worst = 0;
  double total = 0;
  int emptied = 0;  // read after the loop, so that no generation can be left out as unused
  for (int i = 0; i < generations; ++i) {
    const int difficulty = easiest + i % (hardest - easiest + 1);
    double fastest = std::numeric_limits<double>::max();
    for (int run = 0; run < runsEach; ++run) {
      crankels::Random random(static_cast<std::uint64_t>(i) + 1);
      const Clock::time_point start = Clock::now();
      const crankels::SudokuGame game = crankels::SudokuGame::New(difficulty, random);
      fastest = std::min(fastest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      emptied += crankels::sudokuCells - game.completeCounter();
    }
    worst = std::max(worst, fastest);
    total += fastest;
  }
  fmt::print("sudoku_worst_ms {:.3f} ms\n", worst);
  fmt::print("sudoku_mean_ms {:.4f} ms\n", total / generations);
  return emptied > 0 ? 0 : 1;
}
