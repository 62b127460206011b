/*
 * Turns the XML text of a credits file into a flat list of CreditLine records. ReadCreditLines
 * parses a private copy of the text and gives the tree to Collect, which walks it depth first and
 * appends lines as it meets them. The names of the kinds and the CreditType values are converted
 * through one table, where a name's position is its value.
 */
#include "game/film/credit_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <rapidxml/rapidxml.hpp>
#include <string>

namespace crankels {
namespace {

// The order must follow CreditType: "texture" at index 3 is Image, "space" at index 4 is
// EmptySpace. A new kind needs its name at the matching place.
constexpr std::array<std::string_view, 9> typeTexts = {"title",        "singlecolumn", "twocolumns",
                                                       "texture",      "space",        "twocolumnsheader",
                                                       "doubleheader", "twotextures",  "subtitle"};

// Copies the value, since the node points into the parse buffer, which ends with ReadCreditLines.
std::string Attribute(const rapidxml::xml_node<>& node, const char* name) {
  const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
  return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// A whole number, or none when the text is not one.
int CountOf(const std::string& text) {
  int count = 0;
  const char* end = text.data() + text.size();
  const auto [at, fault] = std::from_chars(text.data(), end, count);
  // The whole text must be used up: "12x" gives 1, as does a number too large for an int. "250" is
  // a number and is clamped to 100, "-3" to 1.
  if (fault != std::errc() || at != end || text.empty()) return 1;
  return std::clamp(count, 1, 100);
}

void Collect(const rapidxml::xml_node<>& node, std::vector<CreditLine>& lines) {
  for (const rapidxml::xml_node<>* child = node.first_node(); child; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    if (std::string_view(child->name(), child->name_size()) == "credit") {
      const rapidxml::xml_attribute<>* type = child->first_attribute("type");
      CreditLine line(
          type ? CreditLine::TextToType(std::string_view(type->value(), type->value_size())) : CreditType::EmptySpace,
          Attribute(*child, "data"), Attribute(*child, "data2"), Attribute(*child, "data3"),
          Attribute(*child, "data4"));
      // The count becomes that many separate lines with empty texts, so "3" adds three entries and
      // the "3" itself is dropped.
      if (line.type == CreditType::EmptySpace) {
        const int count = CountOf(line.data);
        for (int i = 0; i < count; ++i) lines.emplace_back(CreditType::EmptySpace, "", "", "", "");
      } else {
        lines.push_back(std::move(line));
      }
    }
    // Descends into every element, a credit or not, so grouping elements do not hide the credits
    // inside them. A credit comes before those nested in it.
    Collect(*child, lines);
  }
}

}  // namespace

CreditType CreditLine::TextToType(std::string_view text) {
  for (std::size_t i = 0; i < typeTexts.size(); ++i)
    if (typeTexts[i] == text) return static_cast<CreditType>(i);
  return CreditType::TwoColumns;
}

std::string CreditLine::TypeToText(int type) {
  if (type < 0 || type >= static_cast<int>(typeTexts.size())) return "twocolumns";
  return std::string(typeTexts[static_cast<std::size_t>(type)]);
}

std::vector<CreditLine> ReadCreditLines(std::string_view xml, std::string& error) {
  // rapidxml parses in place and needs writable text ending in a zero, which a string_view does
  // not promise. The copy must outlive the document, whose nodes point into it.
  std::string text(xml);
  text.push_back('\0');
  rapidxml::xml_document<> document;
  try {
    document.parse<rapidxml::parse_default>(text.data());
  } catch (const rapidxml::parse_error& fault) {
    const char* where = fault.where<char>();
    const char* begin = text.data();
    const auto line = where ? 1 + std::count(begin, where, '\n') : 0;
    error = "line " + std::to_string(line) + ": " + fault.what();
    return {};
  }
  std::vector<CreditLine> lines;
  Collect(document, lines);
  return lines;
}

}  // namespace crankels
