/*
 * Parses comma-separated text into strings per language and reports what is wrong with it. Read
 * cuts the text into lines and each line into raw cells, then ReadTexts rebuilds the quoted values
 * that the plain comma split broke up. Faults gather in the table beside the data.
 * CheckLocalizationTable runs Read, formats those faults and adds the gaps it finds by comparing
 * each row with the language columns.
 */
#include "game/shell/localization_table.h"

#include <fmt/format.h>

namespace crankels {
namespace {

// Every separator ends a line, CR LF counting as one, so empty lines stay lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // These views point into text, as do the cells later cut from them, so the text must outlive
  // both.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // The rest after the last separator is pushed even when empty, so there is at least one line; a
  // text of "a" and a line feed gives "a" and an empty line.
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // With no comma left, npos - start is at least as long as what remains, so substr takes the
    // rest of the line. An empty line gives one empty cell.
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

std::string Trim(std::string_view text) {
  const char* space = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(space);
  return std::string(text.substr(first, last - first + 1));
}

// Needs at least one cell, which SplitCells guarantees.
std::vector<std::string> AfterFirst(const std::vector<std::string_view>& cells) {
  return {cells.begin() + 1, cells.end()};
}

bool BeginsWithQuote(std::string_view cell) { return !cell.empty() && cell.front() == '"'; }
bool EndsWithQuote(std::string_view cell) { return !cell.empty() && cell.back() == '"'; }

// The texts of one row's cells after the key. A quoted value is joined back together from the cells the comma
// split cut it into; one still open at the end of the line is dropped.
std::vector<std::string> ReadTexts(const std::vector<std::string_view>& cells, int line,
                                   std::vector<LocalizationTable::Fault>& faults) {
  // The row k,"a,b",c arrives as the cells k, "a, b" and c. The second cell opens a value with a,
  // the third appends a comma and b and closes it, and c is stored on its own, giving the texts
  // a,b and c. Quoted text keeps its spaces, while an unquoted cell is trimmed.
  std::vector<std::string> texts;
  std::string pending;
  bool quoted = false;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const std::string_view cell = cells[i];
    if (cell == "\"") {
      // A quote on its own could open or close a value; it closes an open one (whose text ended with a comma)
      // and otherwise stands for an empty text, so the columns after it keep their places.
      faults.push_back({line, fmt::format("Lone quote in localization file, row {}, column {}", line, i + 1)});
      texts.push_back(quoted ? pending + "," : std::string());
      pending.clear();
      quoted = false;
    } else if (BeginsWithQuote(cell)) {
      pending = std::string(cell.substr(1));
      if (EndsWithQuote(cell)) {
        // The lone quote was handled above, so this cell has at least two characters and its
        // closing quote is still in pending; a cell of two quotes gives an empty text.
        pending.pop_back();
        texts.push_back(pending);
        pending.clear();
        quoted = false;
      } else {
        quoted = true;
      }
    } else if (!EndsWithQuote(cell)) {
      if (quoted) {
        pending += ",";
        pending += cell;
      } else {
        texts.push_back(Trim(cell));
      }
    } else {
      if (quoted) {
        pending += ",";
        pending += cell.substr(0, cell.size() - 1);
      }
      texts.push_back(pending);
      pending.clear();
      quoted = false;
    }
  }
  return texts;
}

}  // namespace

LocalizationTable LocalizationTable::Read(std::string_view text) {
  LocalizationTable table;
  const std::vector<std::string_view> lines = SplitLines(text);
  // SplitLines returns at least one line, so lines[0] exists even for an empty text.
  const std::vector<std::string_view> identifiers = SplitCells(lines[0]);
  if (lines.size() < 2) table.faults.push_back({0, "Localization file has only one line"});
  if (identifiers.size() > 1) {
    table.languages = AfterFirst(identifiers);
    table.languageNames = lines.size() > 1 ? AfterFirst(SplitCells(lines[1])) : std::vector<std::string>();
  } else {
    table.faults.push_back({1, "Localization file has no language columns"});
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::vector<std::string_view> cells = SplitCells(lines[i]);
    // An empty line has a single cell, so it is reported here as well.
    if (cells.size() < 2) {
      table.faults.push_back({line, fmt::format("Invalid format in localization file, row {}", line)});
      continue;
    }
    std::string key = Trim(cells[0]);
    // Read before the duplicate test, so faults inside a repeated row are recorded too.
    std::vector<std::string> texts = ReadTexts(cells, line, table.faults);
    if (auto first = table.lines.find(key); first != table.lines.end()) {
      table.faults.push_back(
          {line, fmt::format("Duplicate key '{}' in localization file, row {} (first on row {}); the first is kept",
                             key, line, first->second)});
      continue;
    }
    // Must come before the next line, which moves the key away.
    table.lines[key] = line;
    table.texts[std::move(key)] = std::move(texts);
  }
  return table;
}

const std::string* LocalizationTable::Find(std::string_view key, int language) const {
  auto found = texts.find(key);
  if (found == texts.end() || language < 0 || static_cast<std::size_t>(language) >= found->second.size())
    return nullptr;
  // Points into the table, so it is valid only while the table lives and this entry is unchanged.
  return &found->second[static_cast<std::size_t>(language)];
}

std::vector<std::string> CheckLocalizationTable(std::string_view text, std::string_view file) {
  const LocalizationTable table = LocalizationTable::Read(text);
  std::vector<std::string> faults;
  for (const auto& fault : table.faults)
    faults.push_back(fault.line > 0 ? fmt::format("{}: line {}: {}", file, fault.line, fault.message)
                                    : fmt::format("{}: {}", file, fault.message));
  // Without language columns there is nothing to measure the rows against.
  if (!table.languages) return faults;
  const std::vector<std::string>& languages = *table.languages;
  // Texts are stored by position, so the lacking ones are at the end: one text under three
  // languages reports the second and third. A text that is present but empty is not reported. Read
  // fills texts and lines together, so lines.at finds each key.
  for (const auto& [key, texts] : table.texts)
    for (std::size_t column = texts.size(); column < languages.size(); ++column)
      faults.push_back(
          fmt::format("{}: line {}: key '{}' has no {} text", file, table.lines.at(key), key, languages[column]));
  return faults;
}

}  // namespace crankels
