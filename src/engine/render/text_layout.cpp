/*
 * Turns runs of text into placed glyph quads and then into vertices. Decode flattens the runs into
 * one item list, BreakLines cuts that list into index ranges, and LayoutText walks the ranges to
 * place each visible glyph; AppendText draws the result later. The items hold pointers to the
 * font's glyphs, which must stay valid while later glyphs are fetched and until the layout is
 * done.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sprite_geometry.h"

namespace crankels {
namespace {

// One decoded character. The glyph is null for a newline, and the advance includes the kerning
// towards the next character of the same run.
struct Item {
  char32_t codepoint;
  std::uint32_t byteIndex;
  int run;
  float size;  // em size of its run
  float advance;
  const Glyph* glyph;
};

// A line may break after these; a no-break space is not among them and counts as part of a word.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Decodes every run into items with kerned advances.
std::vector<Item> Decode(Font& font, std::span<const TextRun> runs, const TextStyle& style) {
  std::vector<Item> items;
  char32_t previous = 0;
  int previousRun = -1;
  for (int run = 0; run < static_cast<int>(runs.size()); ++run) {
    const std::string_view text = runs[run].text;
    const float size = style.size * runs[run].scale;
    for (std::size_t index = 0; index < text.size();) {
      // DecodeUtf8 moves the index on, so the character's start is taken first; the loop has no
      // step of its own.
      const auto at = static_cast<std::uint32_t>(index);
      char32_t c = DecodeUtf8(text, index);
      // Dropping the carriage return makes "\r\n" a single line break.
      if (c == '\r') continue;
      if (c == '\t') c = ' ';
      const Glyph* glyph = c == '\n' ? nullptr : &font.GetGlyph(c);
      float advance = glyph ? glyph->advance * size : 0;
      // Kerning changes the gap before this glyph, so it goes on the item already stored. It stops
      // at a run's edge, and the zero left by a newline stops it there too.
      if (glyph && previous && previousRun == run && !items.empty())
        items.back().advance += font.Kerning(previous, c) * size;
      items.push_back({c, at, run, size, advance, glyph});
      previous = c == '\n' ? 0 : c;
      previousRun = run;
    }
  }
  return items;
}

struct LineRange {
  std::size_t begin, end;  // items [begin, end)
  float width;
};

float WidthOf(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
  // Trailing spaces take no room at a line's end.
  while (end > begin && IsSpace(items[end - 1].codepoint)) --end;
  float width = 0;
  for (std::size_t i = begin; i < end; ++i) width += items[i].advance;
  return width;
}

std::vector<LineRange> BreakLines(const std::vector<Item>& items, float maxWidth) {
  std::vector<LineRange> lines;
  std::size_t begin = 0;
  std::size_t lastBreak = 0;  // the item after the last space of the line, 0 for none
  float width = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.codepoint == '\n') {
      // The newline belongs to neither line, so the next one begins after it.
      lines.push_back({begin, i, WidthOf(items, begin, i)});
      begin = i + 1;
      lastBreak = 0;
      width = 0;
      continue;
    }
    // A space does not wrap even past the limit; WidthOf trims it if the line ends there.
    if (IsSpace(item.codepoint)) {
      width += item.advance;
      lastBreak = i + 1;
      continue;
    }
    // With advances of 1 and a limit of 5, "abc defg" overflows at "e": the cut falls after the
    // space, the first line measures 3 and "d" moves down. Requiring i > begin leaves at least one
    // item on a line, so a limit narrower than a glyph still makes progress.
    if (maxWidth > 0 && width + item.advance > maxWidth && i > begin) {
      const std::size_t cut = lastBreak > begin ? lastBreak : i;
      lines.push_back({begin, cut, WidthOf(items, begin, cut)});
      begin = cut;
      lastBreak = 0;
      width = 0;
      // The items carried over were already passed by the loop, so their width is counted again
      // here.
      for (std::size_t j = begin; j < i; ++j) width += items[j].advance;
    }
    width += item.advance;
  }
  // The last line is added even when empty: empty text gives one line, and a closing newline gives
  // an empty one after it.
  lines.push_back({begin, items.size(), WidthOf(items, begin, items.size())});
  return lines;
}

}  // namespace

TextLayout LayoutText(Font& font, std::span<const TextRun> runs, const TextStyle& style) {
  TextLayout layout;
  const std::vector<Item> items = Decode(font, runs, style);
  const std::vector<LineRange> ranges = BreakLines(items, style.maxWidth);
  float widest = 0;
  // Alignment without a limit needs the widest line before any glyph is placed.
  for (const LineRange& range : ranges) widest = std::max(widest, range.width);
  const float box = style.maxWidth > 0 ? style.maxWidth : widest;
  const float page = static_cast<float>(Font::pageSize);
  float top = 0;
  for (std::size_t index = 0; index < ranges.size(); ++index) {
    const LineRange& range = ranges[index];
    float lineSize = style.size;
    for (std::size_t i = range.begin; i < range.end; ++i)
      lineSize = i == range.begin ? items[i].size : std::max(lineSize, items[i].size);
    const float baseline = top - font.ascent() * lineSize;
    TextLine line;
    line.firstGlyph = layout.glyphs.size();
    line.width = range.width;
    line.baseline = baseline;
    // In a box of 10, a line of width 6 starts at 2 when centred and at 4 when right-aligned.
    float x =
        style.align == TextAlign::Left ? 0 : (box - range.width) * (style.align == TextAlign::Center ? 0.5f : 1.0f);
    for (std::size_t i = range.begin; i < range.end; ++i) {
      const Item& item = items[i];
      if (item.glyph && item.glyph->visible) {
        const Glyph& g = *item.glyph;
        GlyphQuad quad;
        quad.min = {x + g.quadMin.x * item.size, baseline + g.quadMin.y * item.size};
        quad.max = {x + g.quadMax.x * item.size, baseline + g.quadMax.y * item.size};
        quad.uvMin = {g.pageX / page, g.pageY / page};
        quad.uvMax = {(g.pageX + g.pageWidth) / page, (g.pageY + g.pageHeight) / page};
        quad.codepoint = item.codepoint;
        quad.byteIndex = item.byteIndex;
        quad.run = item.run;
        quad.line = static_cast<int>(index);
        layout.glyphs.push_back(quad);
      }
      // Advances for invisible glyphs as well, which is how spaces take room.
      x += item.advance;
    }
    line.glyphCount = layout.glyphs.size() - line.firstGlyph;
    layout.lines.push_back(line);
    top -= font.lineHeight() * lineSize * style.lineSpacing;
  }
  // The top has moved down from 0, so its negative is the block's height.
  layout.size = {widest, -top};
  return layout;
}

TextLayout LayoutText(Font& font, std::string_view text, const TextStyle& style) {
  const TextRun run{text, 1.0f, Color::White()};
  return LayoutText(font, std::span<const TextRun>(&run, 1), style);
}

void AppendText(DrawList& list, const Font& font, const TextLayout& layout, std::span<const TextRun> runs,
                const TextLook& look, const glm::mat4& matrix) {
  VertexParams params;
  params.color2 = look.outlineColor;
  params.packedColor2 = look.outlineColor.ToRgba8();
  // The page stores distance as 0.5 at the edge falling by 0.5 over `padding` pixels, one em being glyphPixels.
  params.slots.x = std::clamp(look.outline, 0.0f, Font::maxOutline) / Font::maxOutline * 0.5f;
  Texture* page = font.page().get();
  const Shader* shader = &Shader::Text();
  for (const GlyphQuad& glyph : layout.glyphs) {
    // A glyph whose run is not in the list is drawn in white times the look's colour.
    const Color runColor = glyph.run < static_cast<int>(runs.size()) ? runs[glyph.run].color : Color::White();
    const std::uint32_t color = (runColor * look.color).ToRgba8();
    Vertex* v = list.AddQuad(page, shader);
    // Corners run from bottom left anticlockwise; the lower ones take uvMax.y because page rows
    // run downward.
    SetVertex(v[0], glm::vec3(matrix * glm::vec4(glyph.min.x, glyph.min.y, 0, 1)), {glyph.uvMin.x, glyph.uvMax.y},
              {0, 0}, color, params);
    SetVertex(v[1], glm::vec3(matrix * glm::vec4(glyph.max.x, glyph.min.y, 0, 1)), {glyph.uvMax.x, glyph.uvMax.y},
              {1, 0}, color, params);
    SetVertex(v[2], glm::vec3(matrix * glm::vec4(glyph.max.x, glyph.max.y, 0, 1)), {glyph.uvMax.x, glyph.uvMin.y},
              {1, 1}, color, params);
    SetVertex(v[3], glm::vec3(matrix * glm::vec4(glyph.min.x, glyph.max.y, 0, 1)), {glyph.uvMin.x, glyph.uvMin.y},
              {0, 1}, color, params);
  }
}

}  // namespace crankels
