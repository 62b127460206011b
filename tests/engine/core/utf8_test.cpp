#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace crankels {
namespace {

TEST(Utf8, DecodesTextAndMarksBrokenBytes) {
  const struct {
    std::string text;
    std::u32string expected;
  } cases[] = {
      {"año €", U"año €"},
      {"\xF0\x9F\x91\xB5", U"\U0001F475"},
      {"a\xFFz", U"a\uFFFDz"},                  // a byte that starts nothing
      {"a\xE2\x82", U"a\uFFFD\uFFFD"},          // cut off at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // an overlong slash
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const auto& c : cases) {
    std::u32string decoded;
    for (std::size_t index = 0; index < c.text.size();) decoded += DecodeUtf8(c.text, index);
    EXPECT_EQ(decoded, c.expected) << c.text;
  }
  std::string round;
  for (char32_t c : std::u32string(U"ñ€\U0001F475")) AppendUtf8(round, c);
  EXPECT_EQ(round, "ñ€\U0001F475");
  EXPECT_EQ(CountCodepoints("año"), 3u);
}

}  // namespace
}  // namespace crankels
