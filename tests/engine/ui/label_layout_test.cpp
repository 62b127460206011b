#include "engine/ui/label_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace crankels {
namespace {

// With the fixed measures a character is 0.6 of the size wide and a line 1.2 of it high.
const FixedUiResources kMeasures;

LabelStyle Plain(float size, Alignment align = Alignment::TopLeft) {
  LabelStyle style;
  style.size = size;
  style.align = align;
  return style;
}

// The distinct baselines, top first: one for each line that shows a glyph.
std::vector<float> Rows(const TextLayoutResult& layout) {
  std::set<float, std::greater<>> rows;
  for (const PlacedGlyph& glyph : layout.glyphs) rows.insert(glyph.min.y);
  return {rows.begin(), rows.end()};
}

TEST(LabelLayout, WrapsAtSpacesAndBreaksOnlyAWordWiderThanTheLine) {
  // At size 10 a character is 6 wide: "Cranky pensioners defend their house" has words of 6, 10, 6, 5 and 5.
  const struct {
    std::string text;
    float width;
    int lines;
  } cases[] = {
      {"Cranky pensioners defend their house", 1000, 1},
      {"Cranky pensioners defend their house", 120, 2},  // 20 characters a line
      {"Cranky pensioners defend their house", 60, 5},   // 10: each word alone
      {"Mmmmmmmmmm", 12, 5},                             // two characters a line, broken between letters
      {"one\ntwo\n\nfour", 1000, 4},                     // newlines, an empty line kept
  };
  for (const auto& c : cases) {
    const TextLayoutResult layout = LayoutLabel(c.text, Plain(10), {c.width, 1000}, kMeasures);
    EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.width;
    EXPECT_LE(layout.extent.x, c.width + 1e-3f) << c.text << " in " << c.width;
    EXPECT_NEAR(layout.extent.y, 12.0f * static_cast<float>(c.lines), 1e-3f) << c.text;
  }
  LabelStyle unwrapped = Plain(10);
  unwrapped.wrap = false;
  EXPECT_EQ(LayoutLabel("Cranky pensioners defend their house", unwrapped, {60, 1000}, kMeasures).lines, 1);
  // The empty line still takes its height: "four" sits three lines below "one".
  const std::vector<float> rows = Rows(LayoutLabel("one\ntwo\n\nfour", Plain(10), {1000, 1000}, kMeasures));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[0] - rows[2], 36.0f, 1e-3f);
}

TEST(LabelLayout, AlignsEachLineInTheBox) {
  const struct {
    Alignment align;
    float left;    // of the first glyph's pen, in a box 100 wide for a text 12 wide
    float bottom;  // of the line, in a box 50 high for a line 12 high
  } cases[] = {
      {Alignment::TopLeft, 0, 38}, {Alignment::Center, 44, 19},     {Alignment::Right, 88, 19},
      {Alignment::Bottom, 44, 0},  {Alignment::BottomRight, 88, 0},
  };
  for (const auto& c : cases) {
    const TextLayoutResult layout = LayoutLabel("ab", Plain(10, c.align), {100, 50}, kMeasures);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_NEAR(layout.glyphs[0].min.x, c.left, 1e-3f) << static_cast<int>(c.align);
    // The glyph box starts at the baseline, which lies the ascent (9) below the line's top (12 above its bottom).
    EXPECT_NEAR(layout.glyphs[0].min.y, c.bottom + 3, 1e-3f) << static_cast<int>(c.align);
  }
}

TEST(LabelLayout, RichTextSizesColoursAndLeavesUnknownMarkupAsWritten) {
  const TextLayoutResult rich =
      LayoutLabel("Win <size=20><color=#f2a03d>30</color></size>!", Plain(10), {1000, 100}, kMeasures);
  ASSERT_EQ(rich.glyphs.size(), 6u);
  EXPECT_FLOAT_EQ(rich.glyphs[3].size, 20.0f);
  EXPECT_FLOAT_EQ(rich.glyphs[5].size, 10.0f) << "the size tag closes";
  EXPECT_NEAR(rich.glyphs[3].color.r, 0xf2 / 255.0f, 1e-3f);
  EXPECT_EQ(rich.glyphs[5].color, glm::vec4(1.0f)) << "the colour tag closes";
  EXPECT_NEAR(rich.extent.y, 24.0f, 1e-3f) << "the line is as high as its largest character";

  const std::string unknown = "<b>x</b> <color=red>y";
  EXPECT_EQ(LayoutLabel(unknown, Plain(10), {1000, 100}, kMeasures).glyphs.size(), unknown.size() - 1)
      << "every character but the space shows";
  LabelStyle plain = Plain(10);
  plain.richText = false;
  EXPECT_EQ(LayoutLabel("<size=20>x", plain, {1000, 100}, kMeasures).glyphs.size(), 10u);
}

TEST(LabelLayout, ShrinksStepByStepToFitAndReportsWhatStillOverflows) {
  LabelStyle style = Plain(20);
  style.autoSize = true;
  style.minSize = 10;
  // Eight characters at 20 are 96 wide: they fit a box 60 wide only at size 12 or less.
  const TextLayoutResult fitted = LayoutLabel("Mmmmmmmm", style, {60, 30}, kMeasures);
  EXPECT_FALSE(fitted.overflows);
  EXPECT_FLOAT_EQ(fitted.size, 12.0f);
  EXPECT_EQ(fitted.lines, 1);
  const TextLayoutResult tooLong = LayoutLabel("Mmmmmmmmmmmmmmmmmmmm", style, {60, 10}, kMeasures);
  EXPECT_TRUE(tooLong.overflows);
  EXPECT_FLOAT_EQ(tooLong.size, 10.0f) << "it stops at the smallest size";
  // A character the font lacks is counted and shown as a question mark.
  const TextLayoutResult missing = LayoutLabel("a\U0001F475", Plain(10), {1000, 100}, kMeasures);
  EXPECT_EQ(missing.missingGlyphs, 1);
  ASSERT_EQ(missing.glyphs.size(), 2u);
  EXPECT_EQ(missing.glyphs[1].codepoint, U'?');

  // Laid out into a result of the caller's, nothing of what it held before stays: each way round, the same as a
  // fresh layout.
  const auto same = [](const TextLayoutResult& a, const TextLayoutResult& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.extent, b.extent);
    EXPECT_EQ(a.overflows, b.overflows);
    EXPECT_EQ(a.missingGlyphs, b.missingGlyphs);
    EXPECT_EQ(a.lines, b.lines);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
      EXPECT_EQ(a.glyphs[i].codepoint, b.glyphs[i].codepoint);
      EXPECT_EQ(a.glyphs[i].min, b.glyphs[i].min);
    }
  };
  TextLayoutResult kept = missing;
  LayoutLabel("Mmmmmmmmmmmmmmmmmmmm", style, {60, 10}, kMeasures, kept);
  same(kept, tooLong);
  LayoutLabel("a\U0001F475", Plain(10), {1000, 100}, kMeasures, kept);
  same(kept, missing);
}

// Fixed measures that count how often a layout asks for them, and that can be made to change as another font
// would change them.
class CountingMeasures : public FixedUiResources {
 public:
  GlyphMetrics Glyph(char32_t codepoint, float size) const override {
    ++asked;
    return FixedUiResources::Glyph(codepoint, size);
  }
  const void* measuresId() const override { return font; }
  mutable int asked = 0;
  const void* font = nullptr;
};

TEST(LabelLayout, ALabelIsLaidOutAgainOnlyWhenWhatItShowsChanges) {
  struct Case {
    const char* change;
    std::function<void(Label&, RectTransform&, CountingMeasures&)> make;
    bool laidOutAgain;
  };
  const int otherFont = 0;
  const Case cases[] = {
      {"nothing", [](Label&, RectTransform&, CountingMeasures&) {}, false},
      {"the same text set again", [](Label& label, RectTransform&, CountingMeasures&) { label.SetText("Wave 3"); },
       false},
      {"the place of the box",
       [](Label&, RectTransform& rect, CountingMeasures&) {
         rect.anchoredPosition = {5, 7};
       },
       false},
      {"the text", [](Label& label, RectTransform&, CountingMeasures&) { label.SetText("Wave 4"); }, true},
      {"the size of the box",
       [](Label&, RectTransform& rect, CountingMeasures&) {
         rect.sizeDelta = {30, 40};
       },
       true},
      {"the font size", [](Label& label, RectTransform&, CountingMeasures&) { label.fontSize = 12; }, true},
      {"the colour",
       [](Label& label, RectTransform&, CountingMeasures&) {
         label.color = Color{1, 0, 0, 1};
       },
       true},
      {"the font", [&](Label&, RectTransform&, CountingMeasures& measures) { measures.font = &otherFont; }, true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.change);
    World world;
    SceneObject& object = world.CreateObject("Wave");
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {200, 40};
    auto& label = object.AddComponent<Label>();
    label.text = "Wave 3";
    label.fontSize = 20;
    CountingMeasures measures;
    std::vector<UiQuad> quads;
    label.Build(quads, measures, 1);
    ASSERT_GT(measures.asked, 0);
    const int first = measures.asked;
    each.make(label, rect, measures);
    quads.clear();
    label.Build(quads, measures, 1);
    EXPECT_EQ(measures.asked > first, each.laidOutAgain);
    // Kept or made again, the layout is the one a fresh layout of the label gives.
    const TextLayoutResult fresh =
        LayoutLabel(label.text,
                    LabelStyle{label.fontSize, label.minFontSize, label.autoSize, label.wrap, label.richText,
                               label.align, label.lineSpacing, label.color.vec()},
                    rect.LocalRect().size(), measures);
    ASSERT_EQ(quads.size(), fresh.glyphs.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
      EXPECT_EQ(quads[i].codepoint, fresh.glyphs[i].codepoint);
      EXPECT_EQ(quads[i].fontSize, fresh.glyphs[i].size);
      EXPECT_EQ(quads[i].color, fresh.glyphs[i].color);
    }
  }
}

}  // namespace
}  // namespace crankels
