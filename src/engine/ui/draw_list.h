#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace crankels {

// What the interface asks the renderer to draw this frame, in drawing order, in screen pixels (origin top left).
// A sprite quad names its sprite and the part of it to show (0..1 inside the sprite's rectangle, v down); a glyph
// quad names a character of the interface font at a size.
struct UiQuad {
  enum class Kind : std::uint8_t { Sprite, Glyph, Solid };
  Kind kind = Kind::Solid;
  const std::string* sprite = nullptr;
  char32_t codepoint = 0;
  float fontSize = 0;
  std::array<glm::vec2, 4> corners{};    // bottom left, top left, top right, bottom right
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 within the sprite or glyph
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f};
  float outlineWidth = 0;                    // in pixels
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0, y0, x1, y1 in screen pixels
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  void Clear() { quads.clear(); }
};

// Sizes and borders of sprites, as the renderer's atlases know them.
struct SpriteMetrics {
  glm::vec2 size{0.0f};       // in pixels of the atlas
  glm::vec2 drawnSize{0.0f};  // in interface units, as drawn
  glm::vec4 border{0.0f};     // 9-slice left, top, right, bottom in pixels
  glm::vec2 pivot{0.5f};      // a share of the size, from the bottom left
  glm::vec2 drawnAt{0.0f};    // where the pivot sits in its drawing, in interface units from the bottom centre
  bool found = false;
};

// Glyph measures of the interface font at a given size, in canvas units.
struct GlyphMetrics {
  float advance = 0;
  glm::vec2 offset{0.0f};  // from the pen on the baseline to the glyph box's bottom left
  glm::vec2 size{0.0f};
  bool found = false;
};

class UiResources {
 public:
  virtual ~UiResources() = default;
  virtual SpriteMetrics Sprite(const std::string& name) const = 0;
  virtual GlyphMetrics Glyph(char32_t codepoint, float size) const = 0;
  virtual float Kerning(char32_t, char32_t, float) const { return 0; }
  virtual float LineHeight(float size) const = 0;
  virtual float Ascent(float size) const = 0;
  // Differs whenever the measures above do (another font came in), so that a layout kept from before is made
  // again; the same for measures that never change.
  virtual const void* measuresId() const { return nullptr; }
};

// Plain measures for tests and tools with no font: every glyph is 0.6 em wide, lines are 1.2 em.
class FixedUiResources : public UiResources {
 public:
  SpriteMetrics Sprite(const std::string&) const override {
    SpriteMetrics metrics;
    metrics.size = metrics.drawnSize = {64.0f, 64.0f};
    metrics.border = {16.0f, 16.0f, 16.0f, 16.0f};
    metrics.found = true;
    return metrics;
  }
  GlyphMetrics Glyph(char32_t codepoint, float size) const override {
    GlyphMetrics glyph;
    glyph.advance = 0.6f * size;
    glyph.size = codepoint == U' ' ? glm::vec2(0.0f) : glm::vec2(0.5f * size, 0.7f * size);
    glyph.found = codepoint < 0x2000;
    return glyph;
  }
  float LineHeight(float size) const override { return 1.2f * size; }
  float Ascent(float size) const override { return 0.9f * size; }
};

}  // namespace crankels
