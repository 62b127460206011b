#pragma once
#include "engine/core/event.h"
#include "engine/render/renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_system.h"

namespace crankels {

// The interface's measures from the loaded atlases and the game's font: sprite sizes, borders and drawn places,
// glyph advances and boxes.
class RenderedUiResources : public UiResources {
 public:
  // Interface drawings are made on the 450-unit-high layout; their drawn places count from its top.
  static constexpr float drawingHeight = 450;

  SpriteMetrics Sprite(const std::string& name) const override;
  GlyphMetrics Glyph(char32_t codepoint, float size) const override;
  float Kerning(char32_t left, char32_t right, float size) const override;
  float LineHeight(float size) const override;
  float Ascent(float size) const override;
  const void* measuresId() const override;
};

// Draws the interface's draw list over the scene: sprites from the atlases, glyphs from the font's distance page
// with their outline, plain colours from the white texture. A quad clipped by a mask is cut to the mask when it is
// upright, and dropped when it lies wholly outside.
class UiOverlay {
 public:
  UiOverlay(Renderer& renderer, const UiSystem& ui);

 private:
  void Draw(DrawList& list, glm::ivec2 screen) const;

  const UiSystem& ui_;
  Subscription subscription_;
};

}  // namespace crankels
