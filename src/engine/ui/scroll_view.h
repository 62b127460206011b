#pragma once
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace crankels {

// A viewport onto larger content that a finger drags. Released, the content glides on and slows down (on unscaled
// time, so menus scroll while a stage is paused), and it never leaves the viewport's bounds. Touches on the buttons
// inside still click when the finger did not move far enough to drag.
class ScrollView : public Component, public PointerHandler {
  CRANKELS_COMPONENT(ScrollView)
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // defaults to this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second

  Event<glm::vec2> scrolled;  // the normalized position after a change

  std::uint32_t pointerEvents() const override { return kBeginDrag | kDrag | kEndDrag | kPointerDown; }
  void OnPointerDown(const PointerEvent&) override { velocity_ = glm::vec2(0.0f); }
  void OnBeginDrag(const PointerEvent&) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent&) override { dragging_ = false; }

  // 0 at the left or bottom end, 1 at the right or top end; 0.5 when the content fits the viewport.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({normalizedPosition().x, value}); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, normalizedPosition().y}); }
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  RectTransform* viewRect() const;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  // Moves the content by a canvas-unit offset, held inside the viewport's bounds.
  void MoveContent(glm::vec2 offset);
  // How far the content can move: the lowest and highest anchored positions on each axis.
  void Bounds(glm::vec2& low, glm::vec2& high) const;

  bool dragging_ = false;
  glm::vec2 velocity_{0.0f};

  BOOST_DESCRIBE_CLASS(ScrollView, (), (content, viewport, horizontal, vertical, inertia, decelerationRate), (), ())
};

}  // namespace crankels
