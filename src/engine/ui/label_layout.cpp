/*
 * Lays out a label's text in a box. Style decodes the text and resolves markup into one list of
 * characters, each with its own size and colour; BreakLines cuts that list into measured lines for
 * a given shrink factor. LayoutLabel repeats the breaking at smaller sizes while the text does not
 * fit and autoSize is on, then places the glyphs from the lines of the last attempt. The working
 * lists are shared per thread, so what has to outlast a layout is copied into the result.
 */
#include "engine/ui/label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/color.h"

namespace crankels {
namespace {

struct StyledChar {
  char32_t codepoint;
  float size;  // before the shrink factor
  glm::vec4 color;
};

// A colour tag's value: "#rrggbb" or "#rrggbbaa", as content writes colours.
bool ParseHexColor(std::string_view text, glm::vec4& out) {
  Color color;
  // On failure `out` is left as it was, and the caller then shows the tag as plain text.
  if (text.empty() || text[0] != '#' || !Color::FromHex(text, color)) return false;
  out = color.vec();
  return true;
}

// One broken line, as indices into the styled characters. Its measures include the shrink factor;
// height also includes the line spacing, ascent does not.
struct Line {
  std::size_t begin = 0, end = 0;  // characters [begin, end), without the breaking space or newline
  float width = 0;
  float height = 0;
  float ascent = 0;
};

// The lists a layout works in, kept from one layout to the next so that laying out a text no longer than the
// last ones allocates only its result.
struct Scratch {
  std::u32string chars;
  std::vector<glm::vec4> colors;
  std::vector<float> sizes;
  std::vector<StyledChar> styled;
  std::vector<Line> lines;
};

Scratch& ScratchLists() {
  // Each thread has its own lists, so layouts on different threads do not disturb each other. The
  // next layout on the same thread overwrites them.
  thread_local Scratch scratch;
  return scratch;
}

// Splits markup from text into `out`. Unknown or malformed tags stay as written.
void Style(std::string_view text, const LabelStyle& style, std::vector<StyledChar>& out) {
  Scratch& scratch = ScratchLists();
  out.clear();
  std::u32string& chars = scratch.chars;
  chars.clear();
  // DecodeUtf8 moves `at` forward itself, which is why the loop has no step.
  for (std::size_t at = 0; at < text.size();) chars.push_back(DecodeUtf8(text, at));
  std::vector<glm::vec4>& colors = scratch.colors;
  // Colours and sizes are two separate stacks with the label's own value at the bottom. That entry
  // is not popped, so back() is valid throughout, and colour and size tags may overlap freely.
  colors.assign(1, style.color);
  std::vector<float>& sizes = scratch.sizes;
  sizes.assign(1, style.size);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    // Undoes EscapeRichText. The character goes straight to the output and is not looked at again,
    // so an escaped "<" cannot open a tag, and "&amp;lt;" shows as "&lt;".
    if (style.richText && c == U'&') {
      const std::u32string_view rest(chars.data() + i, chars.size() - i);
      if (rest.substr(0, 4) == U"&lt;") {
        out.push_back({U'<', sizes.back(), colors.back()});
        // Three here and one from the loop pass the four characters of the entity.
        i += 3;
        continue;
      }
      if (rest.substr(0, 5) == U"&amp;") {
        out.push_back({U'&', sizes.back(), colors.back()});
        i += 4;
        continue;
      }
    }
    if (style.richText && c == U'<') {
      const std::size_t close = chars.find(U'>', i);
      if (close != std::u32string::npos) {
        const std::string tag = EncodeUtf8(std::u32string_view(chars.data() + i + 1, close - i - 1));
        bool known = true;
        glm::vec4 color;
        if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), color)) {
          colors.push_back(color);
        } else if (tag.rfind("size=", 0) == 0 && std::atof(tag.c_str() + 5) > 0) {
          // atof gives 0 for text that is no number, so such a tag, like a zero or negative size,
          // fails the test above and stays visible.
          sizes.push_back(static_cast<float>(std::atof(tag.c_str() + 5)));
        } else if (tag == "/color" && colors.size() > 1) {
          colors.pop_back();
        } else if (tag == "/size" && sizes.size() > 1) {
          sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          // Continues after the closing bracket; an unknown tag instead falls through and its "<"
          // is output like any other character.
          i = close;
          continue;
        }
      }
    }
    out.push_back({c, sizes.back(), colors.back()});
  }
}

void BreakLines(const std::vector<StyledChar>& chars, float factor, float boxWidth, bool wrap, float lineSpacing,
                const UiResources& resources, std::vector<Line>& lines) {
  lines.clear();
  Line line;
  float width = 0;
  std::size_t lastSpace = std::string::npos;
  float widthAtSpace = 0;
  auto finish = [&](std::size_t end, float lineWidth, std::size_t next) {
    line.end = end;
    line.width = lineWidth;
    float height = 0, ascent = 0;
    // Looks at one character at least, so a blank line takes its height from its own newline.
    for (std::size_t k = line.begin; k < std::max(end, line.begin + 1) && k < chars.size(); ++k) {
      height = std::max(height, resources.LineHeight(chars[k].size * factor));
      ascent = std::max(ascent, resources.Ascent(chars[k].size * factor));
    }
    // After a trailing newline the last line has no character of its own and borrows the size of
    // the final one. An empty text keeps height 0.
    if (height == 0 && !chars.empty()) {
      const float size = chars[std::min(line.begin, chars.size() - 1)].size * factor;
      height = resources.LineHeight(size);
      ascent = resources.Ascent(size);
    }
    line.height = height * lineSpacing;
    line.ascent = ascent;
    lines.push_back(line);
    // From here on line.begin is the start of the next line, which the re-measuring after a break
    // at a space relies on.
    line = Line{};
    line.begin = next;
    width = 0;
    lastSpace = std::string::npos;
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const StyledChar& c = chars[i];
    if (c.codepoint == U'\n') {
      finish(i, width, i + 1);
      continue;
    }
    const float advance = resources.Glyph(c.codepoint, c.size * factor).advance;
    if (c.codepoint == U' ') {
      lastSpace = i;
      // Taken before the space's advance is added, so a line broken here does not count the space
      // in its width and centres correctly.
      widthAtSpace = width;
    }
    // Spaces do not cause a break and may hang over the edge. A line needs one character before it
    // can break, or a glyph wider than the box would leave an empty line above it.
    if (wrap && c.codepoint != U' ' && width + advance > boxWidth + 0.01f && i > line.begin) {
      if (lastSpace != std::string::npos && lastSpace > line.begin) {
        const std::size_t space = lastSpace;
        const float atSpace = widthAtSpace;
        finish(space, atSpace, space + 1);
        // The characters after the space have moved to the new line, so their width is summed
        // again. With advances of 10 and a box of 100, "hello wonderful" breaks at the "e": the
        // first line is 50 wide and the second starts with the 40 of "wond".
        for (std::size_t k = line.begin; k < i; ++k)
          width += resources.Glyph(chars[k].codepoint, chars[k].size * factor).advance;
      } else {
        finish(i, width, i);
      }
    }
    width += advance;
  }
  // Closes the last line, so even an empty text yields one line.
  finish(chars.size(), width, chars.size());
}

}  // namespace

std::string EscapeRichText(std::string_view text) {
  std::string out;
  // Going byte by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes. A
  // ">" needs no escape, as it matters only after a "<".
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TextLayoutResult LayoutLabel(std::string_view text, const LabelStyle& style, glm::vec2 box,
                             const UiResources& resources) {
  TextLayoutResult result;
  LayoutLabel(text, style, box, resources, result);
  return result;
}

void LayoutLabel(std::string_view text, const LabelStyle& style, glm::vec2 box, const UiResources& resources,
                 TextLayoutResult& result) {
  std::vector<StyledChar>& chars = ScratchLists().styled;
  Style(text, style, chars);
  float size = style.size;
  std::vector<Line>& lines = ScratchLists().lines;
  auto measure = [&](float trySize) {
    // The factor scales tagged sizes too: trying 18 for a style size of 24 gives 0.75, so a
    // <size=40> part is measured at 30.
    const float factor = style.size > 0 ? trySize / style.size : 1.0f;
    BreakLines(chars, factor, box.x, style.wrap, style.lineSpacing, resources, lines);
    float height = 0, width = 0;
    for (const Line& line : lines) {
      height += line.height;
      width = std::max(width, line.width);
    }
    return glm::vec2(width, height);
  };
  glm::vec2 extent = measure(size);
  auto fits = [&](glm::vec2 e) { return e.y <= box.y + 0.01f && e.x <= box.x + 0.01f; };
  if (style.autoSize) {
    while (!fits(extent) && size > style.minSize) {
      // Steps down by one unit and lands exactly on minSize, from 14.5 to 14 for example. Each try
      // breaks the lines anew, as smaller text may need fewer.
      size = std::max(style.minSize, size - 1.0f);
      extent = measure(size);
    }
  }
  result.glyphs.clear();
  result.glyphs.reserve(chars.size());
  result.size = size;
  result.extent = extent;
  result.overflows = !fits(extent);
  result.lines = static_cast<int>(lines.size());
  result.missingGlyphs = 0;
  const float factor = style.size > 0 ? size / style.size : 1.0f;
  // Relies on the order of Alignment, three columns to a row: Right is 5, so column 2 and row 1.
  const int column = static_cast<int>(style.align) % 3;
  const int row = static_cast<int>(style.align) / 3;
  // y grows upwards from the bottom of the box. A text 40 high centred in 100 starts at 70 and
  // ends at 30.
  float top = row == 0 ? box.y : row == 1 ? (box.y + extent.y) * 0.5f : extent.y;
  for (const Line& line : lines) {
    const float left = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    // Dividing by the spacing recovers the natural height, and half of the extra goes above the
    // text: 20 at a spacing of 1.5 becomes 30, with 5 above and 5 below.
    const float baseline = top - line.ascent - (line.height - line.height / style.lineSpacing) * 0.5f;
    float pen = left;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const StyledChar& c = chars[i];
      const float charSize = c.size * factor;
      const GlyphMetrics glyph = resources.Glyph(c.codepoint, charSize);
      if (!glyph.found) ++result.missingGlyphs;
      // Glyphs without area, as a space usually is, only move the pen, so there can be fewer
      // placed glyphs than characters.
      if (glyph.size.x > 0 && glyph.size.y > 0) {
        PlacedGlyph placed;
        placed.codepoint = glyph.found ? c.codepoint : U'?';
        placed.size = charSize;
        placed.min = {pen + glyph.offset.x, baseline + glyph.offset.y};
        placed.max = placed.min + glyph.size;
        placed.color = c.color;
        result.glyphs.push_back(placed);
      }
      pen += glyph.advance;
      if (i + 1 < line.end) pen += resources.Kerning(c.codepoint, chars[i + 1].codepoint, charSize);
    }
    top -= line.height;
  }
}

}  // namespace crankels
