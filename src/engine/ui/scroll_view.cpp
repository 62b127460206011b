#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace crankels {

RectTransform* ScrollView::viewRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return GetComponent<RectTransform>();
}

void ScrollView::OnEnable() {
  velocity_ = glm::vec2(0.0f);
  dragging_ = false;
}

void ScrollView::Bounds(glm::vec2& low, glm::vec2& high) const {
  low = high = glm::vec2(0.0f);
  const RectTransform* body = content.get();
  const RectTransform* view = viewRect();
  if (!body || !view) return;
  // Content and view in the view's frame; the content's position moves by the same amount as its anchored position.
  const Rect viewRectLocal = view->LocalRect();
  const Rect contentRect = body->LocalRect();
  const glm::vec2 base = body->anchoredPosition;
  for (int axis = 0; axis < 2; ++axis) {
    // Positions that put the content's low edge at or below the view's low edge and its high edge at or above
    // the view's high edge. Content smaller than the view stays at its low-edge alignment.
    const float toLow = viewRectLocal.min[axis] - contentRect.min[axis];
    const float toHigh = viewRectLocal.max[axis] - contentRect.max[axis];
    low[axis] = base[axis] + std::min(toLow, toHigh);
    high[axis] = base[axis] + std::max(toLow, toHigh);
    if (contentRect.size()[axis] <= viewRectLocal.size()[axis])
      low[axis] = high[axis] = base[axis] + (axis == 1 ? toHigh : toLow);
  }
}

void ScrollView::MoveContent(glm::vec2 offset) {
  RectTransform* body = content.get();
  if (!body) return;
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  glm::vec2 low, high;
  Bounds(low, high);
  const glm::vec2 before = body->anchoredPosition;
  body->anchoredPosition = glm::clamp(before + offset, low, high);
  if (body->anchoredPosition != before) scrolled.Raise(normalizedPosition());
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnDrag(const PointerEvent& event) {
  const Canvas* canvas = RootCanvasOf(object());
  if (!canvas) return;
  // Screen y grows down, canvas y grows up.
  const glm::vec2 offset = glm::vec2(event.delta.x, -event.delta.y) / canvas->scale();
  MoveContent(offset);
  const float dt = std::max(world().clock().unscaledDelta(), 1e-4f);
  velocity_ = glm::mix(velocity_, offset / dt, 0.5f);
}

void ScrollView::OnFrame() {
  if (dragging_ || !inertia) return;
  const float dt = world().clock().unscaledDelta();
  if (glm::length(velocity_) < 1.0f) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  velocity_ *= std::pow(decelerationRate, dt);
  RectTransform* body = content.get();
  if (!body) return;
  const glm::vec2 before = body->anchoredPosition;
  MoveContent(velocity_ * dt);
  // Stop on an axis that ran into its end.
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(body->anchoredPosition[axis] - (before[axis] + velocity_[axis] * dt)) > 1e-3f) velocity_[axis] = 0;
}

glm::vec2 ScrollView::normalizedPosition() const {
  const RectTransform* body = content.get();
  if (!body) return glm::vec2(0.5f);
  glm::vec2 low, high;
  Bounds(low, high);
  glm::vec2 result(0.5f);
  for (int axis = 0; axis < 2; ++axis)
    if (high[axis] - low[axis] >= 1e-3f)
      result[axis] = (high[axis] - body->anchoredPosition[axis]) / (high[axis] - low[axis]);
  return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
  RectTransform* body = content.get();
  if (!body) return;
  glm::vec2 low, high;
  Bounds(low, high);
  const glm::vec2 p = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
  glm::vec2 target = body->anchoredPosition;
  if (high.x - low.x >= 1e-3f) target.x = high.x - p.x * (high.x - low.x);
  if (high.y - low.y >= 1e-3f) target.y = high.y - p.y * (high.y - low.y);
  const glm::vec2 before = body->anchoredPosition;
  body->anchoredPosition = target;
  if (before != target) scrolled.Raise(normalizedPosition());
}

}  // namespace crankels
