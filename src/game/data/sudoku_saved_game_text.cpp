/*
 * Turns a saved Sudoku game into lines of text and back. Reading splits the text into lines and
 * the lines into words, takes the first non-blank line as the difficulty and each later one as a
 * cell. The first fault ends the reading with a message, so a caller gets a whole game or none.
 */
#include "game/data/sudoku_saved_game_text.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace crankels {
namespace {

constexpr std::string_view difficultyKey = "difficulty";

// The words are views into the line, valid only as long as the caller's text. Carriage returns
// count as blanks, so text with Windows line ends reads the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// The whole word must be used up: "12x" stops at the x and is refused, as is a number too large
// for an int. A minus sign is accepted, which lets the -1 of a default cell read back.
std::optional<int> Number(std::string_view word) {
  int value = 0;
  const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (status != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Reads one cell line into cell, or says what is wrong with it.
std::string ReadCell(const std::vector<std::string_view>& words, SudokuCellData& cell) {
  if (words.size() != 5) return fmt::format("a cell needs 5 fields, this line has {}", words.size());
  const std::optional<int> row = Number(words[0]);
  const std::optional<int> col = Number(words[1]);
  const std::optional<int> value = Number(words[2]);
  if (!row || !col || !value) return "row, column and value must be whole numbers";
  if (words[3] != "0" && words[3] != "1") return fmt::format("given must be 0 or 1, not \"{}\"", words[3]);
  const std::string_view marks = words[4];
  // The length check also keeps the indexing of marks below within bounds.
  if (marks.size() != SudokuCellData::marks || marks.find_first_not_of("01") != std::string_view::npos) {
    return fmt::format("marks must be {} characters of 0 or 1, not \"{}\"", SudokuCellData::marks, marks);
  }
  // The cell is written only after every field has passed.
  cell.row = *row;
  cell.col = *col;
  cell.value = *value;
  cell.original = words[3] == "1";
  for (int i = 0; i < SudokuCellData::marks; ++i) cell.noteNumbers[i] = marks[i] == '1';
  return {};
}

}  // namespace

std::string WriteSudokuSavedGame(const SudokuSavedGame& game) {
  std::string text = fmt::format("{} {}\n", difficultyKey, game.difficulty);
  for (const SudokuCellData& cell : game.cells) {
    std::string marks;
    for (bool mark : cell.noteNumbers) marks.push_back(mark ? '1' : '0');
    text += fmt::format("{} {} {} {} {}\n", cell.row, cell.col, cell.value, cell.original ? 1 : 0, marks);
  }
  return text;
}

std::optional<SudokuSavedGame> ReadSudokuSavedGame(std::string_view text, std::string& error) {
  SudokuSavedGame game;
  bool seenDifficulty = false;
  int lineNumber = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> words = Words(text.substr(at, end - at));
    // Steps over the newline. On a last line without one this lands past the end of the text,
    // which ends the loop.
    at = end + 1;
    ++lineNumber;
    // Blank lines are skipped after being counted, so the number in a message matches the line in
    // the text.
    if (words.empty()) continue;
    std::string fault;
    if (!seenDifficulty) {
      const std::optional<int> difficulty = words.size() == 2 ? Number(words[1]) : std::nullopt;
      if (words[0] != difficultyKey || !difficulty) {
        fault = "the first line must be \"difficulty\" and a whole number";
      } else {
        game.difficulty = *difficulty;
        seenDifficulty = true;
      }
    } else {
      // The cell is appended before it is read; if it is faulty, the whole game is dropped with
      // it.
      fault = ReadCell(words, game.cells.emplace_back());
    }
    if (!fault.empty()) {
      error = fmt::format("saved Sudoku game, line {}: {}", lineNumber, fault);
      return std::nullopt;
    }
  }
  // Reached for text with nothing but blank lines as well. A difficulty line alone is enough to
  // pass and gives a game without cells.
  if (!seenDifficulty) {
    error = "saved Sudoku game: the text is empty";
    return std::nullopt;
  }
  return game;
}

}  // namespace crankels
