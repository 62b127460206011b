#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

// The game's texts as read from the comma-separated table: one row per key, one column per language. Line 1 names
// the languages as the device reports them ("English", "Spanish"), line 2 gives their display names and is also an
// ordinary row; a cell that begins with a double quote runs, commas and all, to the first cell that ends with one.
// Reading never stops at a fault: each is recorded with its line and the rest is read as far as it can be.
struct LocalizationTable {
  struct Fault {
    int line = 0;  // counted from 1; 0 for the table as a whole
    std::string message;
  };

  std::optional<std::vector<std::string>> languages;      // line 1 without its first cell; none with one cell
  std::optional<std::vector<std::string>> languageNames;  // line 2 without its first cell
  std::map<std::string, std::vector<std::string>, std::less<>> texts;  // key -> text of each language column
  std::map<std::string, int, std::less<>> lines;                       // key -> the line it was read from
  std::vector<Fault> faults;

  static LocalizationTable Read(std::string_view text);

  // The text of a key in a language column, or none when the key or its text is missing.
  const std::string* Find(std::string_view key, int language) const;
};

// The content check of a table: every fault the reader records, plus each key that lacks a text for a language.
// Each comes as "file: line N: what".
std::vector<std::string> CheckLocalizationTable(std::string_view text, std::string_view file);

}  // namespace crankels
