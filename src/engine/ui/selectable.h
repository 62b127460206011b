#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace crankels {

// A control that a touch can press: it tints (or swaps the sprite of) its target graphic by state, and is out of
// use when not interactable, or under a group that is not.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // defaults to the graphic on the same object
  Color normalColor;
  Color pressedColor{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabledColor{0.7f, 0.7f, 0.7f, 0.75f};
  std::string pressedSprite;  // when set, swapped in while pressed instead of the tint

  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  bool pressed() const { return pressed_; }

  std::uint32_t pointerEvents() const override { return kPointerDown | kPointerUp | kPointerEnter | kPointerExit; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerEnter(const PointerEvent&) override { inside_ = true; }
  void OnPointerExit(const PointerEvent&) override { inside_ = false; }

 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;
  void ApplyLook();

  bool pressed_ = false;
  bool inside_ = false;
  std::string normalSprite_;

 private:
  BOOST_DESCRIBE_CLASS(Selectable, (),
                       (interactable, targetGraphic, normalColor, pressedColor, disabledColor, pressedSprite), (), ())
};

// A button. A click runs the operations written in content, then the listeners added in code. Clearing the
// listeners leaves the content's operations in place.
class Button : public Selectable {
  CRANKELS_COMPONENT(Button)
 public:
  std::vector<Operation> onClick;
  Event<> clicked;

  std::uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;
  // Runs a click as a touch would, when interactable.
  void Press();

 private:
  BOOST_DESCRIBE_CLASS(Button, (Selectable), (onClick, Press), (), ())
};

}  // namespace crankels
