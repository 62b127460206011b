#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/draw_list.h"

namespace crankels {

class Font;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float size = 1.0f;      // the em size in the caller's units
  float maxWidth = 0.0f;  // wrap at this width; 0 never wraps
  TextAlign align = TextAlign::Left;
  float lineSpacing = 1.0f;  // a multiple of the font's line height
};

// A piece of text with its own size (a multiple of the style's) and colour; rich text is a list of runs.
struct TextRun {
  std::string_view text;
  float scale = 1.0f;
  Color color = Color::White();
};

// One glyph placed: its quad in the caller's units with the origin at the top left of the text block and y
// upward, the part of the font page it samples, and where it came from.
struct GlyphQuad {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  // top left on the page
  glm::vec2 uvMax{0.0f};
  char32_t codepoint = 0;
  std::uint32_t byteIndex = 0;  // within its run's text
  int run = 0;
  int line = 0;
};

struct TextLine {
  std::size_t firstGlyph = 0;
  std::size_t glyphCount = 0;
  float width = 0;
  float baseline = 0;  // y of the baseline, negative: lines run downward from the top
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;  // visible glyphs only; spaces take room but have no quad
  std::vector<TextLine> lines;
  glm::vec2 size{0.0f};  // the widest line and the height of all lines
};

// Lays text out into glyph quads: UTF-8 decoded (malformed bytes show as U+FFFD), kerned, broken at "\n", and
// wrapped at spaces to fit maxWidth; a word wider than the line is broken between letters. Lines are aligned
// within maxWidth, or within the widest line when there is no limit.
TextLayout LayoutText(Font& font, std::span<const TextRun> runs, const TextStyle& style);
TextLayout LayoutText(Font& font, std::string_view text, const TextStyle& style);

struct TextLook {
  Color color = Color::White();
  Color outlineColor = Color::Black();
  float outline = 0;  // in em units, up to Font::maxOutline
};

// Appends a laid-out text's quads with the "Text" shader, transformed by a matrix; each glyph's colour is its
// run's colour times the look's.
void AppendText(DrawList& list, const Font& font, const TextLayout& layout, std::span<const TextRun> runs,
                const TextLook& look, const glm::mat4& matrix);

}  // namespace crankels
