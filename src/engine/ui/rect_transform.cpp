/*
 * Works out where an interface element lies from its anchors, pivot and offsets, walking up the
 * parent chain on each call; nothing is cached, so a changed field shows in the next query.
 * LocalRect gives the rectangle before scale and rotation, and ToCanvas the matrix that adds them
 * for the element and its ancestors. Corners, bounding box and hit test combine the two, so they
 * work on the same shape.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace crankels {
namespace {

glm::mat3 Translate(glm::vec2 offset) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(offset, 1.0f);
  return m;
}

glm::mat3 RotateScale(float radians, glm::vec2 scale) {
  const float c = std::cos(radians), s = std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  return m;
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
  const SceneObject* parent = object().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The parent's min is added in, so unscaled rectangles along the chain share one frame. On one
// axis, with a parent from 0 to 200, anchors and pivot at 0.5, anchoredPosition 10 and sizeDelta
// 100, the pivot lands at 110 and the result runs from 60 to 160.
Rect RectTransform::LocalRect() const {
  Rect parent;
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRoot()) {
    return {{0.0f, 0.0f}, canvas->size()};
  }
  if (const RectTransform* up = parentRect()) {
    parent = up->LocalRect();
  } else {
    parent = {{0.0f, 0.0f}, Canvas::referenceSize};
  }
  const glm::vec2 anchorLow = parent.min + parent.size() * anchorMin;
  const glm::vec2 anchorHigh = parent.min + parent.size() * anchorMax;
  const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  const glm::vec2 min = pivotAt - size * pivot;
  return {min, min + size};
}

glm::mat3 RectTransform::ToCanvas() const {
  const RectTransform* up = parentRect();
  const glm::mat3 parentMatrix = up ? up->ToCanvas() : glm::mat3(1.0f);
  const Rect local = LocalRect();
  const glm::vec2 pivotAt = local.min + local.size() * pivot;
  const Transform& transform = object().transform();
  const float angle = glm::eulerAngles(transform.rotation).z;
  const glm::vec2 scale(transform.scale.x, transform.scale.y);
  if (angle == 0.0f && scale == glm::vec2(1.0f)) return parentMatrix;
  // Applied right to left: the pivot moves to the origin, the element scales and turns there, and
  // the pivot moves back, so it stays in place. The parent's matrix comes last.
  return parentMatrix * Translate(pivotAt) * RotateScale(angle, scale) * Translate(-pivotAt);
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
  const Rect local = LocalRect();
  const glm::mat3 m = ToCanvas();
  auto map = [&](glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); };
  return {map(local.min), map({local.min.x, local.max.y}), map(local.max), map({local.max.x, local.min.y})};
}

Rect RectTransform::CanvasRect() const {
  const auto corners = CanvasCorners();
  Rect rect{corners[0], corners[0]};
  for (const auto& corner : corners) {
    rect.min = glm::min(rect.min, corner);
    rect.max = glm::max(rect.max, corner);
  }
  return rect;
}

bool RectTransform::Contains(glm::vec2 canvasPoint) const {
  const glm::mat3 inverse = glm::inverse(ToCanvas());
  return LocalRect().Contains(glm::vec2(inverse * glm::vec3(canvasPoint, 1.0f)));
}

void RectTransform::SetSize(glm::vec2 size) {
  const Rect current = LocalRect();
  // Size is the anchors' span plus sizeDelta, so adding the difference is enough: with a span of
  // 200 and sizeDelta -20, asking for 150 adds -30 and leaves -50.
  sizeDelta += size - current.size();
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
}

}  // namespace crankels
