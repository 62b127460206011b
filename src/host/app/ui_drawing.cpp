/*
 * Measures and draws the interface with the loaded atlases and the default font.
 * RenderedUiResources answers questions about single sprites and glyphs, while UiOverlay listens
 * to the renderer's overlay event and turns the quads of the UiSystem's draw list into textured
 * vertices, in list order. Both look up sprites by name and glyphs by code point at the moment of
 * the call and keep no copies. Quads arrive in pixels with y downward and leave with y upward.
 */
#include "host/app/ui_drawing.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_geometry.h"
#include "engine/render/texture.h"

namespace crankels {
namespace {

struct Corner {
  glm::vec2 position;  // screen pixels, origin top left
  glm::vec2 uv;        // within the quad's picture, v down
};

// Cuts an upright quad to a clip rectangle, carrying its picture coordinates along. False when nothing is left.
bool ClipUpright(std::array<Corner, 4>& corners, glm::vec4 clip) {
  const glm::vec2 low = corners[1].position, high = corners[3].position;  // top left, bottom right
  const glm::vec2 min = glm::min(low, high), max = glm::max(low, high);
  const glm::vec2 cutMin = glm::max(min, glm::vec2(clip.x, clip.y));
  const glm::vec2 cutMax = glm::min(max, glm::vec2(clip.z, clip.w));
  // Also drops a quad that only touches the mask's edge or has no width or height, so span below
  // is never zero on either axis.
  if (cutMin.x >= cutMax.x || cutMin.y >= cutMax.y) return false;
  if (cutMin == min && cutMax == max) return true;
  const glm::vec2 span = max - min;
  auto remap = [&](Corner& corner) {
    const glm::vec2 t = (corner.position - min) / span;  // where the corner was, 0..1
    // A corner keeps its relative place in the smaller rectangle: a quad from x 0 to 100 under a
    // clip from 25 to 200 is cut to 25..100, so its left corners (t = 0) go to 25 and its right
    // ones (t = 1) stay at 100.
    const glm::vec2 moved = glm::mix(cutMin, cutMax, t);
    const glm::vec2 shift = (moved - corner.position) / span;
    // Picture coordinates run along the same axes as the screen in an upright quad.
    const glm::vec2 uvSpan = corners[3].uv - corners[1].uv;
    corner.uv += shift * uvSpan;
    corner.position = moved;
  };
  for (Corner& corner : corners) remap(corner);
  return true;
}

// Compares exactly, with no tolerance: the left corners must share their x and the top ones their
// y, so a quad turned by a quarter does not pass.
bool Upright(const UiQuad& quad) {
  return quad.corners[0].x == quad.corners[1].x && quad.corners[1].y == quad.corners[2].y;
}

}  // namespace

SpriteMetrics RenderedUiResources::Sprite(const std::string& name) const {
  SpriteMetrics metrics;
  const SpritePtr sprite = SpriteCatalog::Find(name);
  if (!sprite) return metrics;
  metrics.found = true;
  metrics.size = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
  metrics.drawnSize = sprite->size();
  metrics.border = sprite->border;
  // The pivot becomes a fraction of the sprite's size with y flipped: 30 in a height of 120 gives
  // 1 - 0.25 = 0.75. A side of zero takes the middle instead of dividing by zero.
  metrics.pivot = {sprite->width > 0 ? sprite->pivot.x / sprite->width : 0.5f,
                   sprite->height > 0 ? 1.0f - sprite->pivot.y / sprite->height : 0.5f};
  // Turns a place counted from the layout's top into one counted from its bottom: 100 becomes 350.
  metrics.drawnAt = {sprite->drawnAt.x, drawingHeight - sprite->drawnAt.y};
  return metrics;
}

GlyphMetrics RenderedUiResources::Glyph(char32_t codepoint, float size) const {
  GlyphMetrics metrics;
  const std::shared_ptr<Font> font = Font::Default();
  if (!font) return metrics;
  const crankels::Glyph& glyph = font->GetGlyph(codepoint);
  metrics.advance = glyph.advance * size;
  metrics.offset = glyph.quadMin * size;
  metrics.size = glyph.visible ? (glyph.quadMax - glyph.quadMin) * size : glm::vec2(0.0f);
  // A glyph without a picture still counts as found when it has an advance, and a space counts
  // whatever the font says of it.
  metrics.found = glyph.advance > 0 || glyph.visible || codepoint == U' ';
  return metrics;
}

float RenderedUiResources::Kerning(char32_t left, char32_t right, float size) const {
  const std::shared_ptr<Font> font = Font::Default();
  return font ? font->Kerning(left, right) * size : 0.0f;
}

float RenderedUiResources::LineHeight(float size) const {
  const std::shared_ptr<Font> font = Font::Default();
  return font ? font->lineHeight() * size : size * 1.2f;
}

// Serves only as an identity: the default font's address, null without one. It does not keep the
// font alive.
const void* RenderedUiResources::measuresId() const { return Font::Default().get(); }

float RenderedUiResources::Ascent(float size) const {
  const std::shared_ptr<Font> font = Font::Default();
  return font ? font->ascent() * size : size * 0.9f;
}

UiOverlay::UiOverlay(Renderer& renderer, const UiSystem& ui) : ui_(ui) {
  // The handler captures this and Draw reads ui_ by reference, so the overlay must stay where it
  // is and the UiSystem must outlive its drawing.
  subscription_ = renderer.overlay.Subscribe([this](DrawList& list, glm::ivec2 screen) { Draw(list, screen); });
}

void UiOverlay::Draw(DrawList& list, glm::ivec2 screen) const {
  const std::shared_ptr<Font> font = Font::Default();
  const float height = static_cast<float>(screen.y);
  for (const UiQuad& quad : ui_.drawList().quads) {
    // These starting values suit a plain colour. A sprite quad that carries no name keeps them
    // too.
    Texture* texture = WhiteTexture().get();
    const Shader* shader = &Shader::Sprite();
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    VertexParams params;
    if (quad.kind == UiQuad::Kind::Sprite && quad.sprite) {
      const SpritePtr sprite = SpriteCatalog::Find(*quad.sprite);
      if (!sprite) continue;  // the content check names it; drawing nothing beats drawing a box
      texture = sprite->texture.get();
      uvMin = sprite->uvMin();
      uvMax = sprite->uvMax();
    } else if (quad.kind == UiQuad::Kind::Glyph) {
      if (!font) continue;
      const crankels::Glyph& glyph = font->GetGlyph(quad.codepoint);
      if (!glyph.visible) continue;
      texture = font->page().get();
      shader = &Shader::Text();
      const float page = static_cast<float>(Font::pageSize);
      uvMin = glm::vec2(glyph.pageX, glyph.pageY) / page;
      uvMax = glm::vec2(glyph.pageX + glyph.pageWidth, glyph.pageY + glyph.pageHeight) / page;
      const Color outline = Color::From(quad.outlineColor);
      params.color2 = outline;
      params.packedColor2 = outline.ToRgba8();
      // The outline becomes a share of the text size, scaled so that the widest the font allows
      // gives 0.5; half of maxOutline gives 0.25.
      const float em = quad.fontSize > 0 ? quad.outlineWidth / quad.fontSize : 0.0f;
      params.slots.x = std::clamp(em, 0.0f, Font::maxOutline) / Font::maxOutline * 0.5f;
    }
    // Corners in the quad's order: bottom left, top left, top right, bottom right; picture coordinates v down.
    std::array<Corner, 4> corners{{{quad.corners[0], {quad.uv.x, quad.uv.w}},
                                   {quad.corners[1], {quad.uv.x, quad.uv.y}},
                                   {quad.corners[2], {quad.uv.z, quad.uv.y}},
                                   {quad.corners[3], {quad.uv.z, quad.uv.w}}}};
    const glm::vec4 clip = quad.clip;
    // Only the x bounds tell whether a clip is set.
    if (clip.x > -1e8f || clip.z < 1e8f) {
      if (Upright(quad)) {
        if (!ClipUpright(corners, clip)) continue;
      } else {
        // ClipUpright cannot cut a turned quad, so its centre decides: inside the clip the quad is
        // drawn whole, outside it is dropped whole.
        const glm::vec2 center = (quad.corners[0] + quad.corners[2]) * 0.5f;
        if (center.x < clip.x || center.x > clip.z || center.y < clip.y || center.y > clip.w) continue;
      }
    }
    const std::uint32_t color = Color::From(quad.color).ToRgba8();
    Vertex* v = list.AddQuad(texture, shader);
    // The overlay's vertices run bottom left, bottom right, top right, top left, with y upward.
    const int order[4] = {0, 3, 2, 1};
    const glm::vec2 locals[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const Corner& corner = corners[order[i]];
      // corner.uv is a share of the picture, spread here over the picture's part of the texture:
      // 0.5 between 0.2 and 0.6 gives 0.4.
      const glm::vec2 uv = glm::mix(uvMin, uvMax, corner.uv);
      SetVertex(v[i], glm::vec3(corner.position.x, height - corner.position.y, 0.0f), uv, locals[i], color, params);
    }
  }
}

}  // namespace crankels
