/*
 * Turns images and labels into quads for the frame's draw list, in canvas units. Each Build works
 * in the local rectangle of its RectTransform and maps the corners through ToCanvas; without a
 * transform it adds nothing. An image chooses between one stretched quad, a cropped one, a radial
 * fan and a nine-slice grid. A label asks Layout for placed glyphs and emits a quad per glyph, and
 * Layout keeps its last result in laidOut_ even though it is const. FitToSprite changes the
 * rectangle that Build reads, so it has to run first.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace crankels {
namespace {

// A quad over a local rectangle, mapped to canvas units.
UiQuad MakeQuad(const glm::mat3& toCanvas, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color) {
  UiQuad quad;
  auto map = [&](glm::vec2 p) { return glm::vec2(toCanvas * glm::vec3(p, 1.0f)); };
  // The corners run bottom left, top left, top right, bottom right, since y grows upwards here.
  // The uv is left, top, right, bottom, with v growing downwards.
  quad.corners = {map(min), map({min.x, max.y}), map(max), map({max.x, min.y})};
  quad.uv = uv;
  quad.color = color;
  return quad;
}

// A fan of thin wedges from the centre, each a quad whose last two corners meet, clockwise from the top.
void AddRadialFill(std::vector<UiQuad>& out, const glm::mat3& toCanvas, const Rect& local, float amount,
                   glm::vec4 color) {
  constexpr int wedgesPerTurn = 72;
  constexpr float turn = 6.28318530718f;
  auto map = [&](glm::vec2 p) { return glm::vec2(toCanvas * glm::vec3(p, 1.0f)); };
  const glm::vec2 centre = local.center();
  const glm::vec2 radius = local.size() * 0.5f;
  // Sine on x and cosine on y put angle 0 at the top and make growing angles turn clockwise.
  auto rim = [&](float angle) { return centre + glm::vec2(std::sin(angle) * radius.x, std::cos(angle) * radius.y); };
  // The count follows the amount, so wedges stay at 5 degrees or less: 0.25 gives 18 wedges, and a
  // tiny amount still gives one.
  const int wedges = std::max(1, static_cast<int>(std::ceil(amount * wedgesPerTurn)));
  for (int i = 0; i < wedges; ++i) {
    // Both edges are computed from the index instead of being summed up, so one wedge ends exactly
    // where the next begins and no seam opens.
    const float from = turn * amount * static_cast<float>(i) / static_cast<float>(wedges);
    const float to = turn * amount * static_cast<float>(i + 1) / static_cast<float>(wedges);
    UiQuad quad;
    quad.kind = UiQuad::Kind::Solid;
    quad.corners = {map(centre), map(rim(from)), map(rim(to)), map(rim(to))};
    quad.color = color;
    out.push_back(quad);
  }
}

}  // namespace

void Image::FitToSprite(const UiResources& resources) {
  if ((!nativeSize && !placeAsDrawn) || sprite.empty()) return;
  RectTransform* transform = rect();
  const SpriteMetrics metrics = resources.Sprite(sprite);
  if (!transform || !metrics.found) return;
  if (placeAsDrawn) {
    transform->anchorMin = transform->anchorMax = {0.5f, 0.0f};
    transform->pivot = metrics.pivot;
    transform->anchoredPosition = metrics.drawnAt;
  }
  // Reached with either flag, so placeAsDrawn alone also takes the drawn size.
  transform->SetSize(metrics.drawnSize);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const {
  const RectTransform* transform = rect();
  if (!transform) return;
  Rect local = transform->LocalRect();
  const glm::mat3 toCanvas = transform->ToCanvas();
  const glm::vec4 tint = DrawColor(alpha);
  // A fully transparent image adds no quads and skips the sprite lookup.
  if (tint.a <= 0.0f) return;
  const SpriteMetrics metrics = sprite.empty() ? SpriteMetrics{} : resources.Sprite(sprite);
  auto add = [&](glm::vec2 min, glm::vec2 max, glm::vec4 uv) {
    UiQuad quad = MakeQuad(toCanvas, min, max, uv, tint);
    if (sprite.empty()) {
      quad.kind = UiQuad::Kind::Solid;
    } else {
      quad.kind = UiQuad::Kind::Sprite;
      // The quad points at this image's own string, so the image must stay alive and its sprite
      // unchanged for as long as the quads are in use.
      quad.sprite = &sprite;
    }
    out.push_back(quad);
  };
  if (preserveAspect && metrics.found && metrics.size.x > 0 && metrics.size.y > 0) {
    // Shrinks the rectangle around its centre to the sprite's proportions: a square sprite in 200
    // by 100 is drawn at 100 by 100, with 50 left free on each side.
    const glm::vec2 size = local.size();
    const float aspect = metrics.size.x / metrics.size.y;
    glm::vec2 fitted =
        size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
    const glm::vec2 center = local.center();
    local = {center - fitted * 0.5f, center + fitted * 0.5f};
  }
  switch (type) {
    case ImageType::Simple:
      add(local.min, local.max, {0.0f, 0.0f, 1.0f, 1.0f});
      return;
    case ImageType::Filled: {
      // fillAmount is a public field and can be set without SetFillAmount, so the range is
      // enforced again here.
      const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
      if (amount <= 0.0f) return;
      glm::vec2 min = local.min, max = local.max;
      glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
      if (fillMethod == FillMethod::Radial360) {
        AddRadialFill(out, toCanvas, local, amount, tint);
        return;
      }
      // The rectangle and the uv are cropped by the same share, so the picture is uncovered and
      // not squeezed. At 0.25 from the left, a width of 200 covers 50 units and u runs 0 to 0.25;
      // from the right u runs 0.75 to 1.
      if (fillMethod == FillMethod::Horizontal) {
        const float width = local.size().x * amount;
        if (fillOrigin == 0) {
          max.x = min.x + width;
          uv.z = amount;
        } else {
          min.x = max.x - width;
          uv.x = 1.0f - amount;
        }
      } else {
        const float height = local.size().y * amount;
        if (fillOrigin == 0) {
          max.y = min.y + height;
          uv.y = 1.0f - amount;  // v runs down the sprite
        } else {
          min.y = max.y - height;
          uv.w = amount;
        }
      }
      add(min, max, uv);
      return;
    }
    case ImageType::Sliced: {
      // The slicing below divides by the sprite's size, so without usable metrics the image falls
      // back to one stretched quad.
      if (!metrics.found || metrics.size.x <= 0 || metrics.size.y <= 0) {
        add(local.min, local.max, {0.0f, 0.0f, 1.0f, 1.0f});
        return;
      }
      const glm::vec2 size = local.size();
      // Borders in canvas units, shrunk together when the rectangle is smaller than both borders.
      const float unitsPerPixel = metrics.size.x > 0 ? metrics.drawnSize.x / metrics.size.x : 1.0f;
      // The border holds left, top, right, bottom in sprite pixels. A sprite 100 pixels wide drawn
      // at 50 units gives 0.5 units per pixel, so a 20 pixel border becomes 10 units at a
      // borderScale of 1.
      glm::vec4 border = metrics.border * unitsPerPixel * borderScale;
      // Two borders of 30 in a width of 40 give 40 / 60, so each shrinks to 20 and no middle
      // column is left. Without this the cuts would cross.
      const float fitX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
      const float fitY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
      border *= glm::vec4(fitX, fitY, fitX, fitY);
      const float xs[4] = {local.min.x, local.min.x + border.x, local.max.x - border.z, local.max.x};
      const float ys[4] = {local.min.y, local.min.y + border.w, local.max.y - border.y, local.max.y};
      // The texture cuts use the unscaled border, so the same sprite pixels stay in the corners
      // however large the border is drawn.
      const float us[4] = {0.0f, metrics.border.x / metrics.size.x, 1.0f - metrics.border.z / metrics.size.x, 1.0f};
      // v runs down: the bottom of the rectangle is the bottom of the sprite.
      const float vs[4] = {1.0f, 1.0f - metrics.border.w / metrics.size.y, metrics.border.y / metrics.size.y, 0.0f};
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
          // Cells without area, such as those of a side that has no border, add no quad.
          if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
          add({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row + 1], us[column + 1], vs[row]});
        }
      }
      return;
    }
  }
}

LabelStyle Label::Style() const {
  LabelStyle style;
  style.size = fontSize;
  style.minSize = minFontSize;
  style.autoSize = autoSize;
  style.wrap = wrap;
  style.richText = richText;
  style.align = align;
  style.lineSpacing = lineSpacing;
  // stateTint and alpha are left out on purpose of the style: Build applies them per quad, so
  // pressing or fading a label does not force a new layout.
  style.color = color.vec();
  return style;
}

const TextLayoutResult& Label::Layout(const UiResources& resources) const {
  const RectTransform* transform = rect();
  const glm::vec2 box = transform ? transform->LocalRect().size() : glm::vec2(0.0f);
  const LabelStyle style = Style();
  LaidOut& kept = laidOut_;
  // The kept resources pointer starts as null, so the first call lays out whatever the text is.
  // The returned reference shows the new contents after the next layout.
  if (kept.resources != &resources || kept.measures != resources.measuresId() || kept.box != box ||
      !(kept.style == style) || kept.text != text) {
    LayoutLabel(text, style, box, resources, kept.result);
    kept.text = text;  // into the kept string's room: no allocation while the text is no longer than before
    kept.style = style;
    kept.box = box;
    kept.resources = &resources;
    kept.measures = resources.measuresId();
  }
  return kept.result;
}

void Label::Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const {
  const RectTransform* transform = rect();
  if (!transform || text.empty()) return;
  const Rect local = transform->LocalRect();
  const glm::mat3 toCanvas = transform->ToCanvas();
  const TextLayoutResult& layout = Layout(resources);
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // The glyph's colour already comes from the label's colour or a colour tag, so multiplying by
    // DrawColor here would apply the label's colour twice.
    glm::vec4 tint = glyph.color * stateTint;
    tint.a *= alpha;
    // Glyph positions count from the bottom left of the box, which is local.min whatever the
    // pivot.
    UiQuad quad = MakeQuad(toCanvas, local.min + glyph.min, local.min + glyph.max, {0.0f, 0.0f, 1.0f, 1.0f}, tint);
    quad.kind = UiQuad::Kind::Glyph;
    quad.codepoint = glyph.codepoint;
    quad.fontSize = glyph.size;
    quad.outlineColor = outlineColor.vec();
    // The outline fades with the label's own colour, so a label faded out leaves no outline behind.
    quad.outlineColor.a *= alpha * color.a;
    quad.outlineWidth = outlineWidth;
    out.push_back(quad);
  }
}

}  // namespace crankels
