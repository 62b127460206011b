#include "game/shell/localization_table.h"

#include <gtest/gtest.h>

namespace crankels {
namespace {

using Texts = std::vector<std::string>;

// Keeps the order of the faults, so an expected {4, 6} also requires that they are reported from
// top to bottom.
std::vector<int> FaultLines(const LocalizationTable& table) {
  std::vector<int> lines;
  for (const auto& fault : table.faults) lines.push_back(fault.line);
  return lines;
}

TEST(LocalizationTableTest, LineEndsBlankLinesAndTheDisplayNameRow) {
  const std::string lf = "Key,English,Spanish\nLanguage,English,Español\nPlay,Play,Jugar\n\nQuit, Quit ,Salir";
  std::string crlf;
  // Copying byte by byte leaves multi-byte letters such as ñ intact. Both arms have to be
  // std::string for the conditional to have one type.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {lf, crlf}) {
    const LocalizationTable table = LocalizationTable::Read(text);
    EXPECT_EQ(*table.languages, (Texts{"English", "Spanish"}));
    EXPECT_EQ(*table.languageNames, (Texts{"English", "Español"}));
    EXPECT_EQ(table.texts.at("Language"), (Texts{"English", "Español"})) << "line 2 is also a row";
    EXPECT_EQ(table.texts.at("Play"), (Texts{"Play", "Jugar"}));
    EXPECT_EQ(table.texts.at("Quit"), (Texts{"Quit", "Salir"})) << "unquoted cells are trimmed";
    EXPECT_EQ(table.texts.count("Key"), 0u) << "line 1 is never a key";
    ASSERT_EQ(FaultLines(table), std::vector<int>{4});
    EXPECT_EQ(table.faults[0].message, "Invalid format in localization file, row 4");
  }
  EXPECT_EQ(FaultLines(LocalizationTable::Read(lf + "\n")), (std::vector<int>{4, 6})) << "a final line break";
}

TEST(LocalizationTableTest, QuotedValues) {
  // An open quote ends with its own row: Open loses its value, yet Stray on the next row is read
  // normally.
  const LocalizationTable table = LocalizationTable::Read(
      "Key,English,Spanish,French\nLanguage,English,Español,Français\n"
      "Joined,\" Well, well \",Bien\n"
      "Open,\"never, closed\n"
      "Stray,one,two\",three\n"
      "Whole,\"a\",\"b\"\n");
  EXPECT_EQ(table.texts.at("Joined"), (Texts{" Well, well ", "Bien"})) << "spaces inside quotes are kept";
  EXPECT_EQ(table.texts.at("Open"), Texts{}) << "a value never closed is dropped";
  EXPECT_EQ(table.texts.at("Stray"), (Texts{"one", "", "three"})) << "a closing quote alone gives an empty text";
  EXPECT_EQ(table.texts.at("Whole"), (Texts{"a", "b"}));
  EXPECT_EQ(table.Find("Open", 0), nullptr);
  EXPECT_EQ(*table.Find("Stray", 2), "three");
}

// The limits of the format: each broken table is read as far as it can be, and its fault names the line.
TEST(LocalizationTableTest, BrokenTablesAreReadAsFarAsTheyCanBe) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* fault;
  };
  // The checks after the loop pick cases 0, 2 and 3 by position, so a new case belongs at the end.
  const Case cases[] = {
      {"one line", "Key,English,Spanish", 0, "only one line"},
      {"no languages", "Key\nPlay,Play", 1, "no language columns"},
      {"duplicate key", "Key,English\nLanguage,English\nPlay,Play\nPlay,Again\nQuit,Quit", 4,
       "Duplicate key 'Play' in localization file, row 4 (first on row 3)"},
      {"lone quote", "Key,English,Spanish,French\nLanguage,E,S,F\nPlay,\",Jugar,Jouer", 3,
       "Lone quote in localization file, row 3, column 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LocalizationTable table = LocalizationTable::Read(c.text);
    ASSERT_FALSE(table.faults.empty());
    EXPECT_EQ(table.faults[0].line, c.line);
    EXPECT_NE(table.faults[0].message.find(c.fault), std::string::npos) << table.faults[0].message;
    EXPECT_FALSE(CheckLocalizationTable(c.text, "text/t.csv").empty()) << "the content check refuses it";
  }
  const LocalizationTable duplicate = LocalizationTable::Read(cases[2].text);
  EXPECT_EQ(duplicate.texts.at("Play"), Texts{"Play"}) << "the first is kept";
  EXPECT_EQ(duplicate.texts.at("Quit"), Texts{"Quit"}) << "reading goes on";
  EXPECT_EQ(LocalizationTable::Read(cases[3].text).texts.at("Play"), (Texts{"", "Jugar", "Jouer"}));
  // The comma splits the value into "a and a lone quote; the second closes the first and the comma
  // is put back, giving the text a, and then b.
  EXPECT_EQ(LocalizationTable::Read("Key,English\nLanguage,English\nOpen,\"a,\",b").texts.at("Open"),
            (Texts{"a,", "b"}))
      << "a lone quote closes an open value";
  const LocalizationTable oneLine = LocalizationTable::Read(cases[0].text);
  EXPECT_EQ(*oneLine.languages, (Texts{"English", "Spanish"}));
  EXPECT_TRUE(oneLine.languageNames->empty());
  EXPECT_TRUE(LocalizationTable::Read("").faults.size() >= 2) << "an empty file is one empty line";
}

TEST(LocalizationTableTest, CheckNamesMissingTextsAndPassesAGoodTable) {
  EXPECT_EQ(CheckLocalizationTable("Key,English,Spanish\nLanguage,English,Español\nPlay,Play,Jugar", "t.csv"),
            std::vector<std::string>{});
  // Row 3 has one text for two languages. The message names the column by its header, Spanish, not
  // by its display name Español.
  EXPECT_EQ(CheckLocalizationTable("Key,English,Spanish\nLanguage,English,Español\nPlay,Play", "t.csv"),
            std::vector<std::string>{"t.csv: line 3: key 'Play' has no Spanish text"});
}

}  // namespace
}  // namespace crankels
