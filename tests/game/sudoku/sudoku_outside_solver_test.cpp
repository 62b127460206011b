// Generated puzzles are judged by a solver from outside the project, Debian's qqwing, so that a fault shared by
// the generator and our own solver cannot hide itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/sudoku/sudoku_game.h"

namespace crankels {
namespace {

namespace fs = std::filesystem;

// Takes the PATH folders in order and returns the first regular file of that name, or an empty
// string when there is none or PATH is unset.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  std::size_t start = 0;
  // For "/a:/b" the pieces start at 0 and 3. The last piece sets start to 6, one past the length
  // of 5, which ends the loop.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
    std::error_code error;
    // An empty PATH entry gives a candidate without a parent folder and is skipped. The error
    // argument keeps an unreadable folder from throwing.
    if (!candidate.parent_path().empty() && fs::is_regular_file(candidate, error)) return candidate.string();
    start = end + 1;
  }
  return {};
}

// Writes the 81 cells in row order with a dot for each empty one.
std::string OneLine(const SudokuGrid& puzzle) {
  std::string line;
  for (const auto& row : puzzle) {
    for (int value : row) line.push_back(value == 0 ? '.' : static_cast<char>('0' + value));
  }
  return line;
}

// The solution qqwing gives must keep every given and be a valid full grid by our own test.
bool SolvesPuzzle(const std::string& answer, const SudokuGrid& puzzle) {
  if (answer.size() != static_cast<std::size_t>(sudokuCells)) return false;
  SudokuGrid solved{};
  for (int index = 0; index < sudokuCells; ++index) {
    // Characters that are not digits land outside 1 to 9 and are refused below: a dot gives -2.
    const int value = answer[index] - '0';
    if (value < 1 || value > sudokuSize) return false;
    const int row = index / sudokuSize;
    const int column = index % sudokuSize;
    if (puzzle[row][column] != 0 && puzzle[row][column] != value) return false;
    solved[row][column] = value;
  }
  return CheckGrid(solved);
}

TEST(SudokuOutsideSolverTest, EveryDifficultyTheMenuOffersIsSolvable) {
  const std::string qqwing = FindOnPath("qqwing");
  if (qqwing.empty()) GTEST_SKIP() << "qqwing is not installed (Debian package qqwing); puzzles not judged";

  std::vector<std::pair<int, SudokuGrid>> puzzles;
  for (int difficulty = 20; difficulty <= 64; ++difficulty) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      // The difficulty stays below 1000, so every pair gets its own seed: 1020 for the first, 4064
      // for the last.
      Random random(seed * 1000 + static_cast<std::uint64_t>(difficulty));
      puzzles.emplace_back(difficulty, SudokuGame::New(difficulty, random).puzzle());
    }
  }
  // The process id keeps test runs going on at the same time from writing to one another's file.
  const fs::path input = fs::temp_directory_path() / ("sudoku_puzzles_" + std::to_string(::getpid()) + ".txt");
  {
    // The stream closes at the end of this block, so the puzzles are on disk before the command
    // reads them.
    std::ofstream out(input);
    for (const auto& [difficulty, puzzle] : puzzles) out << OneLine(puzzle) << '\n';
  }
  const std::string command = qqwing + " --solve --one-line < " + input.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr) << command;
  std::vector<std::string> answers;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) answers.push_back(line);
  }
  const int status = ::pclose(pipe);
  // Removed before the checks below, which may leave the test early.
  fs::remove(input);
  ASSERT_EQ(status, 0) << command;
  // Answers are matched to puzzles by position, so the counts must agree first: 45 difficulties
  // with 4 seeds make 180.
  ASSERT_EQ(answers.size(), puzzles.size());
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    EXPECT_TRUE(SolvesPuzzle(answers[i], puzzles[i].second))
        << "difficulty " << puzzles[i].first << ": " << OneLine(puzzles[i].second) << " -> " << answers[i];
  }
}

}  // namespace
}  // namespace crankels
