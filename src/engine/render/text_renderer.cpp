/*
 * Keeps the last text layout with the inputs that made it, and moves it onto the object's pivot
 * when drawing.
 */
#include "engine/render/text_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/font.h"
#include "engine/scene/scene_object.h"

namespace crankels {

const TextLayout& TextRenderer::layout() {
  if (!font) font = Font::Default();
  if (!font) return layout_;
  // The colours, outline and pivot are not compared because they act only in Emit. The null
  // laidFont_ forces the first layout.
  if (text != laidText_ || fontSize != laidSize_ || maxWidth != laidWidth_ || alignment != laidAlign_ ||
      font.get() != laidFont_) {
    layout_ = LayoutText(*font, text, {fontSize, maxWidth, alignment, 1.0f});
    laidText_ = text;
    laidSize_ = fontSize;
    laidWidth_ = maxWidth;
    laidAlign_ = alignment;
    laidFont_ = font.get();
  }
  return layout_;
}

void TextRenderer::Emit(DrawList& list, const Camera&) {
  const TextLayout& laid = layout();
  if (!font || laid.glyphs.empty()) return;
  // The layout's origin is its top left; move the pivot's point of the block onto the object.
  const float width = maxWidth > 0 ? maxWidth : laid.size.x;
  // For a block 4 wide and 2 high with pivot (0.5, 0.5), the top left moves to (-2, 1).
  const glm::vec3 shift{-pivot.x * width, laid.size.y * (1.0f - pivot.y), 0.0f};
  const glm::mat4 matrix = glm::translate(frameMatrix(), shift);
  const TextRun run{text, 1.0f, Color::White()};
  AppendText(list, *font, laid, std::span<const TextRun>(&run, 1), {color, outlineColor, outlineWidth}, matrix);
}

}  // namespace crankels
