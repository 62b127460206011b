/*
 * Links the interface code to the renderer in two directions. InterfaceResources answers layout's
 * questions about sprites and text, scaling the font's measures by the text size. AppendInterface
 * then turns the finished quads into vertices: it picks a texture and shader by kind, maps the
 * quad's own coordinates into the atlas or glyph page, cuts upright quads to their clip and flips
 * y. Both look sprites up by name in SpriteCatalog, and a name that isn't there gives default
 * metrics or no quad.
 */
#include "engine/render/interface_drawing.h"

#include <algorithm>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_geometry.h"

namespace crankels {

SpriteMetrics InterfaceResources::Sprite(const std::string& name) const {
  SpriteMetrics metrics;
  const SpritePtr sprite = SpriteCatalog::Find(name);
  if (!sprite) return metrics;
  const glm::vec2 size(sprite->width, sprite->height);
  metrics.size = size;
  metrics.drawnSize = size;
  metrics.border = sprite->border;
  // The vertical pivot is turned over as it becomes a fraction: a 40 by 20 sprite with its pivot
  // at (10, 5) gives (0.25, 0.75).
  metrics.pivot = {sprite->pivot.x / size.x, 1.0f - sprite->pivot.y / size.y};
  metrics.drawnAt = {sprite->pivot.x - size.x * 0.5f, size.y - sprite->pivot.y};
  metrics.found = true;
  return metrics;
}

GlyphMetrics InterfaceResources::Glyph(char32_t codepoint, float size) const {
  GlyphMetrics metrics;
  if (!font_) return metrics;
  const crankels::Glyph& glyph = font_->GetGlyph(codepoint);
  metrics.advance = glyph.advance * size;
  metrics.offset = glyph.quadMin * size;
  // A glyph with nothing to draw gets an empty box but keeps its advance, so the text after it
  // still moves along.
  metrics.size = glyph.visible ? (glyph.quadMax - glyph.quadMin) * size : glm::vec2(0.0f);
  // A space counts as found even when the font has no entry for it.
  metrics.found = font_->Has(codepoint) || codepoint == U' ';
  return metrics;
}

float InterfaceResources::Kerning(char32_t left, char32_t right, float size) const {
  return font_ ? font_->Kerning(left, right) * size : 0.0f;
}
// Without a font the text size itself stands in for the line height and ascent, so layout still
// gets a height to work with.
float InterfaceResources::LineHeight(float size) const { return font_ ? font_->lineHeight() * size : size; }
float InterfaceResources::Ascent(float size) const { return font_ ? font_->ascent() * size : size; }

namespace {

Color ToColor(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void AppendInterface(DrawList& list, const UiDrawList& quads, Font* font, glm::ivec2 screen) {
  const float height = static_cast<float>(screen.y);
  const float page = static_cast<float>(Font::pageSize);
  for (const UiQuad& quad : quads.quads) {
    // Quads that are neither sprite nor glyph keep the white texture, so their colour alone shows.
    Texture* texture = WhiteTexture().get();
    const Shader* shader = &Shader::Sprite();
    glm::vec4 uv = quad.uv;  // within the sprite or glyph, v down
    VertexParams params;
    if (quad.kind == UiQuad::Kind::Sprite) {
      const SpritePtr sprite = quad.sprite ? SpriteCatalog::Find(*quad.sprite) : nullptr;
      if (!sprite || !sprite->texture) continue;
      texture = sprite->texture.get();
      const glm::vec2 a = sprite->uvMin();
      const glm::vec2 b = sprite->uvMax();
      // Maps a fraction of the sprite to the atlas: a sprite that spans 0.25 to 0.5 there turns a
      // u of 0.5 into 0.375.
      uv = {a.x + (b.x - a.x) * uv.x, a.y + (b.y - a.y) * uv.y, a.x + (b.x - a.x) * uv.z, a.y + (b.y - a.y) * uv.w};
    } else if (quad.kind == UiQuad::Kind::Glyph) {
      if (!font) continue;
      const crankels::Glyph& glyph = font->GetGlyph(quad.codepoint);
      if (!glyph.visible) continue;
      texture = font->page().get();
      shader = &Shader::Text();
      const glm::vec2 a(glyph.pageX / page, glyph.pageY / page);
      const glm::vec2 b((glyph.pageX + glyph.pageWidth) / page, (glyph.pageY + glyph.pageHeight) / page);
      uv = {a.x + (b.x - a.x) * uv.x, a.y + (b.y - a.y) * uv.y, a.x + (b.x - a.x) * uv.z, a.y + (b.y - a.y) * uv.w};
      params.color2 = ToColor(quad.outlineColor);
      params.packedColor2 = ToRgba8(params.color2);
      const float outline = quad.fontSize > 0 ? quad.outlineWidth / quad.fontSize : 0.0f;
      // The outline becomes a share of the font size, then 0 to 0.5 in the units of the distance
      // picture. Half of maxOutline gives 0.25, and the text program then draws the outline out to
      // where the distance falls to 0.5 - 0.25. Wider outlines are held at maxOutline.
      params.slots.x = std::clamp(outline, 0.0f, Font::maxOutline) / Font::maxOutline * 0.5f;
    }
    const std::uint32_t color = ToRgba8(ToColor(quad.color));
    const auto& c = quad.corners;  // bottom left, top left, top right, bottom right; pixels from the top left
    if (c[0].x != c[1].x || c[1].y != c[2].y) {
      // A turned quad (an arrow pointing up) is drawn as it stands, without cutting.
      Vertex* v = list.AddQuad(texture, shader);
      // The corners come in the order bottom left, top left, top right, bottom right, while the
      // vertices go bottom left, bottom right, top right, top left; hence 0, 3, 2, 1. On a screen
      // 720 high, a y of 100 becomes 620.
      SetVertex(v[0], {c[0].x, height - c[0].y, 0}, {uv.x, uv.w}, {0, 0}, color, params);
      SetVertex(v[1], {c[3].x, height - c[3].y, 0}, {uv.z, uv.w}, {1, 0}, color, params);
      SetVertex(v[2], {c[2].x, height - c[2].y, 0}, {uv.z, uv.y}, {1, 1}, color, params);
      SetVertex(v[3], {c[1].x, height - c[1].y, 0}, {uv.x, uv.y}, {0, 1}, color, params);
      continue;
    }
    float x0 = quad.corners[0].x, x1 = quad.corners[2].x;
    float top = quad.corners[1].y, bottom = quad.corners[0].y;
    if (top > bottom) std::swap(top, bottom);
    const float cx0 = std::max(x0, quad.clip.x), cx1 = std::min(x1, quad.clip.z);
    const float ctop = std::max(top, quad.clip.y), cbottom = std::min(bottom, quad.clip.w);
    // Must come before AddQuad, so that a quad cut away entirely adds nothing, and before `along`,
    // which would divide by zero for a quad without width or height.
    if (cx0 >= cx1 || ctop >= cbottom || x1 <= x0 || bottom <= top) continue;
    const auto along = [](float from, float to, float at) { return (at - from) / (to - from); };
    // Cuts the picture along with the quad: if it runs from 100 to 200 and the clip starts at 150,
    // u0 lies halfway between uv.x and uv.z.
    const float u0 = uv.x + (uv.z - uv.x) * along(x0, x1, cx0), u1 = uv.x + (uv.z - uv.x) * along(x0, x1, cx1);
    const float v0 = uv.y + (uv.w - uv.y) * along(top, bottom, ctop);
    const float v1 = uv.y + (uv.w - uv.y) * along(top, bottom, cbottom);
    Vertex* v = list.AddQuad(texture, shader);
    // The local coordinates run from 0 to 1 over the piece that is left, not over the whole quad.
    SetVertex(v[0], {cx0, height - cbottom, 0}, {u0, v1}, {0, 0}, color, params);
    SetVertex(v[1], {cx1, height - cbottom, 0}, {u1, v1}, {1, 0}, color, params);
    SetVertex(v[2], {cx1, height - ctop, 0}, {u1, v0}, {1, 1}, color, params);
    SetVertex(v[3], {cx0, height - ctop, 0}, {u0, v0}, {0, 1}, color, params);
  }
}

}  // namespace crankels
