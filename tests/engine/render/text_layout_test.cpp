/*
 * Checks UTF-8 decoding and encoding, then the text layout built on a font: wrapping, forced
 * breaks, newlines, scale, alignment and runs. The layout tests compare lines and glyphs with each
 * other or with the font's own measures instead of fixed glyph widths, so they do not depend on
 * one font's exact shapes.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/render/font.h"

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
    // The loop has no step of its own: DecodeUtf8 moves the index on, and must do so for a broken
    // byte as well or the loop would not end. Broken input yields one replacement character per
    // byte here.
    for (std::size_t index = 0; index < c.text.size();) decoded += DecodeUtf8(c.text, index);
    EXPECT_EQ(decoded, c.expected) << c.text;
  }
  std::string round;
  // These three characters take two, three and four bytes, so the round trip covers the multi-byte
  // lengths.
  for (char32_t c : std::u32string(U"ñ€\U0001F475")) AppendUtf8(round, c);
  EXPECT_EQ(round, "ñ€\U0001F475");
  EXPECT_EQ(CountCodepoints("año"), 3u);
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    // Skipping in SetUp keeps the test body from running, so the tests can dereference the font
    // without a check.
    if (!font_) GTEST_SKIP() << "the game's font is not installed";
  }
  std::shared_ptr<Font> font_;
};

TEST_F(Layout, WrapsAtSpacesWithinTheWidth) {
  const std::string text = "Cranky pensioners defend their house against waves of visitors";
  for (const float width : {6.0f, 9.0f, 14.0f}) {  // all wider than the longest word
    const TextLayout layout = LayoutText(*font_, text, {1.0f, width});
    EXPECT_GT(layout.lines.size(), 1u) << width;
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width + 1e-4) << width;
    // No word is split: every line but the first starts right after a space in the source.
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
      const GlyphQuad& first = layout.glyphs[layout.lines[i].firstGlyph];
      EXPECT_EQ(text[first.byteIndex - 1], ' ') << width;
    }
    EXPECT_NEAR(layout.size.y, font_->lineHeight() * layout.lines.size(), 1e-4);
  }
  // A width of zero turns wrapping off.
  const TextLayout one = LayoutText(*font_, text, {1.0f, 0});
  EXPECT_EQ(one.lines.size(), 1u);
}

TEST_F(Layout, BreaksAWordWiderThanTheLineAndHonoursNewlines) {
  const TextLayout layout = LayoutText(*font_, "Mmmmmmmmmmmmmmmm", {1.0f, 2.0f});
  EXPECT_GT(layout.lines.size(), 2u);
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 2.0f + 1e-4);
  const TextLayout lines = LayoutText(*font_, "one\ntwo\n\nfour", {1.0f});
  EXPECT_EQ(lines.lines.size(), 4u);
  // The blank line between two newlines is kept as a line without glyphs. Baselines fall from line
  // to line, since y points up.
  EXPECT_EQ(lines.lines[2].glyphCount, 0u);
  EXPECT_LT(lines.lines[3].baseline, lines.lines[1].baseline);
}

TEST_F(Layout, ScalesAlignsAndKeepsRunsApart) {
  const TextLayout small = LayoutText(*font_, "Coins", {1.0f});
  const TextLayout big = LayoutText(*font_, "Coins", {3.0f});
  EXPECT_NEAR(big.size.x, small.size.x * 3, 1e-3);
  const TextLayout centred = LayoutText(*font_, "ab", {1.0f, 10.0f, TextAlign::Center});
  const float left = centred.glyphs.front().min.x;
  const float right = 10.0f - centred.glyphs.back().max.x;
  EXPECT_NEAR(left, right, 0.15f);
  const TextRun runs[] = {{"Win ", 1.0f, Color::White()}, {"30", 2.0f, Color::Hex("#f2a03d")}};
  const TextLayout rich = LayoutText(*font_, runs, {1.0f});
  // The four characters of the first run give three glyphs, as its space makes none, so glyph 3 is
  // the first digit. Its byte index starts again at 0 because it counts within its own run.
  ASSERT_EQ(rich.glyphs.size(), 5u);
  EXPECT_EQ(rich.glyphs[3].run, 1);
  EXPECT_EQ(rich.glyphs[3].byteIndex, 0u);
  EXPECT_GT(rich.glyphs[3].max.y - rich.glyphs[3].min.y, rich.glyphs[0].max.y - rich.glyphs[0].min.y);
  // Broken bytes still take a glyph's room.
  EXPECT_EQ(LayoutText(*font_, "a\xFFz", {1.0f}).glyphs.size(), 3u);
}

}  // namespace
}  // namespace crankels
