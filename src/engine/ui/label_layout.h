#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/ui/draw_list.h"

namespace crankels {

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct LabelStyle {
  float size = 24;
  float minSize = 14;
  bool autoSize = false;  // shrink from size down to minSize until the text fits
  bool wrap = true;
  bool richText = true;  // <color=#rrggbb>, <size=N> and their closing tags
  Alignment align = Alignment::Center;
  float lineSpacing = 1;
  glm::vec4 color{1.0f};

  bool operator==(const LabelStyle&) const = default;
};

// One placed character, in the box's units with the origin at the box's bottom left.
struct PlacedGlyph {
  char32_t codepoint = 0;
  float size = 0;
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec4 color{1.0f};
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  float size = 0;  // the size used, after shrinking
  glm::vec2 extent{0.0f};
  bool overflows = false;  // does not fit the box even at the smallest size
  int missingGlyphs = 0;
  int lines = 0;
};

// Escapes markup so a player's text shows exactly as typed in a rich-text label.
std::string EscapeRichText(std::string_view text);

// Lays a text out in a box: breaks lines at spaces (or anywhere inside a word longer than the line), shrinks when
// asked, aligns, and reports an overflow and missing glyphs.
TextLayoutResult LayoutLabel(std::string_view text, const LabelStyle& style, glm::vec2 box,
                             const UiResources& resources);
// The same into `out`, whose earlier contents are replaced; its glyph list keeps its room, so laying out a text
// with no more glyphs than the last allocates nothing.
void LayoutLabel(std::string_view text, const LabelStyle& style, glm::vec2 box, const UiResources& resources,
                 TextLayoutResult& out);

}  // namespace crankels
