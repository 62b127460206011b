#pragma once
#include <boost/describe.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

// The kinds of credit line, each shown by a template of its own.
enum class CreditType {
  Title = 0,
  SingleColumn = 1,
  TwoColumns = 2,
  Image = 3,
  EmptySpace = 4,
  TwoColumnsHeader = 5,
  DoubleHeader = 6,
  TwoImages = 7,
  Subtitle = 8
};
BOOST_DESCRIBE_ENUM(CreditType, Title, SingleColumn, TwoColumns, Image, EmptySpace, TwoColumnsHeader, DoubleHeader,
                    TwoImages, Subtitle)

// One line of the roll: its kind and up to four texts (texts, picture paths or translation keys, by kind).
struct CreditLine {
  CreditType type = CreditType::EmptySpace;
  std::string data, data2, data3, data4;

  CreditLine() = default;
  CreditLine(CreditType kind, std::string first, std::string second, std::string third, std::string fourth)
      : type(kind),
        data(std::move(first)),
        data2(std::move(second)),
        data3(std::move(third)),
        data4(std::move(fourth)) {}

  // The exact type text of a kind ("title", "twocolumns", ...); any other text is TwoColumns.
  static CreditType TextToType(std::string_view text);
  // Back to the type text; a value outside the kinds gives "twocolumns".
  static std::string TypeToText(int type);
};

// Reads a credits file: every element named "credit", at any depth, in document order, its attributes "type",
// "data" to "data4" (a missing one is the empty text; a missing type is "space"). A "space" entry gives as many
// empty lines as its data says, 1 to 100 (a count that is no number gives one). On a file that is no well-formed
// XML, returns no lines and says where in error ("line N: what").
std::vector<CreditLine> ReadCreditLines(std::string_view xml, std::string& error);

}  // namespace crankels
