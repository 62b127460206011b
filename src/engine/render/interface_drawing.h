#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/draw_list.h"
#include "engine/ui/draw_list.h"

namespace crankels {

class Font;

// The interface's view of the renderer's atlases and font: sprite sizes, borders and pivots from the sprite
// catalog, glyph measures from the signed-distance font. A glyph's box is its whole distance picture, so an
// outline drawn into the margin has room.
class InterfaceResources final : public UiResources {
 public:
  explicit InterfaceResources(std::shared_ptr<Font> font) : font_(std::move(font)) {}
  SpriteMetrics Sprite(const std::string& name) const override;
  GlyphMetrics Glyph(char32_t codepoint, float size) const override;
  float Kerning(char32_t left, char32_t right, float size) const override;
  float LineHeight(float size) const override;
  float Ascent(float size) const override;

 private:
  std::shared_ptr<Font> font_;
};

// Turns the interface's quads (screen pixels from the top left) into the overlay's (pixels from the bottom left),
// cutting each to its clip rectangle; a sprite the catalog lacks draws as nothing.
void AppendInterface(DrawList& list, const UiDrawList& quads, Font* font, glm::ivec2 screen);

}  // namespace crankels
