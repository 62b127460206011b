#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/renderable.h"
#include "engine/render/text_layout.h"

namespace crankels {

class Font;

// Text on its object's plane in the world: `fontSize` world units to the em, wrapped at `maxWidth` (0: never),
// placed so that `pivot` (0 to 1 across the text block, from its bottom left) sits at the object's position. An
// outline of up to Font::maxOutline em surrounds the letters. It lays the text out again only when a field
// that shapes it changes.
class TextRenderer final : public Renderable {
  CRANKELS_COMPONENT(TextRenderer)
 public:
  std::string text;
  float fontSize = 1.0f;
  float maxWidth = 0.0f;
  TextAlign alignment = TextAlign::Center;
  glm::vec2 pivot{0.5f, 0.5f};
  Color color = Color::White();
  Color outlineColor = Color::Black();
  float outlineWidth = 0.0f;
  std::shared_ptr<Font> font;  // none: the default font

  const TextLayout& layout();
  void Emit(DrawList& list, const Camera& camera) override;

 private:
  TextLayout layout_;
  std::string laidText_;
  float laidSize_ = -1;
  float laidWidth_ = -1;
  TextAlign laidAlign_ = TextAlign::Left;
  Font* laidFont_ = nullptr;
};

}  // namespace crankels
