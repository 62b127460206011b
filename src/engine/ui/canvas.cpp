/*
 * Maps between screen pixels, y down, and canvas units, y up. Fit stores the scale, size and
 * origin that both conversions read, so it has to run first for a new screen. The free functions
 * walk up the parents instead.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace crankels {

void Canvas::OnCreate() {
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

bool Canvas::isRoot() const {
  const SceneObject* parent = object().parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::Fit(glm::vec2 screenSize, glm::vec4 safeInsets) {
  // At least one pixel a side keeps scale_ above zero, so dividing by it stays finite.
  const glm::vec2 safe(std::max(1.0f, screenSize.x - safeInsets.x - safeInsets.z),
                       std::max(1.0f, screenSize.y - safeInsets.y - safeInsets.w));
  // A 1600 x 1200 screen without insets gives min(2, 2.67) = 2 and a size of 800 x 600.
  scale_ = std::min(safe.x / referenceSize.x, safe.y / referenceSize.y);
  size_ = safe / scale_;
  originPixels_ = {safeInsets.x, screenSize.y - safeInsets.w};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
  return {(screen.x - originPixels_.x) / scale_, (originPixels_.y - screen.y) / scale_};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvas) const {
  return {originPixels_.x + canvas.x * scale_, originPixels_.y - canvas.y * scale_};
}

GroupState GroupStateOf(const SceneObject& object) {
  GroupState state;
  for (const SceneObject* at = &object; at; at = at->parent()) {
    // A disabled group counts as absent.
    if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->enabled()) {
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  return state;
}

Canvas* RootCanvasOf(const SceneObject& object) {
  Canvas* found = nullptr;
  // The walk goes on past the first match, so the outermost canvas wins.
  for (const SceneObject* at = &object; at; at = at->parent())
    if (Canvas* canvas = at->GetComponent<Canvas>()) found = canvas;
  return found;
}

}  // namespace crankels
