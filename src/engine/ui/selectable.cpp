/*
 * Turns presses and usability into the look of a control, and clicks on a Button into its
 * operations. Pointer handlers set flags, and ApplyLook derives sprite and tint from them. OnFrame
 * repeats this because a group above can change usability without a call here.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace crankels {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(object()).interactable;
}

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) normalSprite_ = image->sprite;
  pressed_ = false;
  ApplyLook();
}

// Clearing the press also puts the normal sprite back, so the next OnEnable does not record the
// pressed sprite as the normal one.
void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook();
}

void Selectable::OnFrame() { ApplyLook(); }

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  inside_ = true;
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  const bool usable = IsInteractable();
  // Sliding off a pressed control shows it unpressed and sliding back shows it pressed again, as
  // pressed_ holds until the release.
  const bool down = usable && pressed_ && inside_;
  auto* image = dynamic_cast<Image*>(graphic);
  if (image && !pressedSprite.empty()) {
    image->sprite = down ? pressedSprite : normalSprite_;
    graphic->stateTint = usable ? normalColor.vec() : disabledColor.vec();
    return;
  }
  graphic->stateTint = (!usable ? disabledColor : down ? pressedColor : normalColor).vec();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  // Copy first: an operation may destroy this button's object, which only marks it, or clear the listeners.
  const std::vector<Operation> operations = onClick;
  for (const Operation& operation : operations) operation.Invoke();
  clicked.Raise();
}

}  // namespace crankels
