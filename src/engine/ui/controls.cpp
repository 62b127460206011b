/*
 * Turns touches and typing into a stored value and keeps the scene objects that show it in step.
 * In Toggle, Slider and Dropdown the WithoutNotify setter stores and redraws, and the notifying
 * setter adds the event when the value differs. TextField gathers its edits once a frame while
 * focused. Dropdown and TextField also look each frame for a new touch outside them, which closes
 * the one and unfocuses the other.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace crankels {
namespace {

// An object counts as under itself, and null is under nothing.
bool IsUnder(const SceneObject* object, const SceneObject& root) {
  for (const SceneObject* at = object; at; at = at->parent())
    if (at == &root) return true;
  return false;
}

// True when a finger went down this frame somewhere outside the object.
bool TouchedOutside(World& world, const SceneObject& object) {
  const Input* input = world.service<Input>();
  const UiSystem* ui = world.service<UiSystem>();
  if (!input || !ui) return false;
  for (const Touch& touch : input->touches()) {
    if (touch.phase != TouchPhase::Began) continue;
    const Graphic* hit = ui->Raycast(touch.position);
    // A touch that hits no graphic is outside too. A dropdown's option counts as inside only if
    // its list sits below the dropdown in the tree.
    if (!hit || !IsUnder(&hit->object(), object)) return true;
  }
  return false;
}

}  // namespace

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowState();
}

void Toggle::ShowState() {
  if (SceneObject* shown = graphic.get()) shown->SetActive(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowState();
}

void Toggle::SetIsOn(bool value) {
  // Stopping here on an equal value keeps operations and listeners from running when nothing
  // flipped.
  if (isOn == value) return;
  SetIsOnWithoutNotify(value);
  // The loop runs over a copy, so an operation may edit onValueChanged without invalidating it.
  const std::vector<Operation> operations = onValueChanged;
  for (const Operation& operation : operations) operation.Invoke();
  changed.Raise(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

float Slider::Clean(float raw) const {
  // The ends may be given in either order, while std::clamp needs the lower one first.
  const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  float clean = std::clamp(raw, low, high);
  if (wholeNumbers) clean = std::nearbyint(clean);  // halves go to the even neighbour
  return clean;
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. Swapped ends work: from 10 to 0, a value of 2.5 gives 0.75.
  if (maxValue == minValue) return 0;
  return (value - minValue) / (maxValue - minValue);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // A value set from outside may be out of range, so it is cleaned before it is shown; no event is
  // raised.
  value = Clean(value);
  ShowValue();
}

void Slider::SetValueWithoutNotify(float newValue) {
  value = Clean(newValue);
  ShowValue();
}

void Slider::SetValue(float newValue) {
  const float before = value;
  SetValueWithoutNotify(newValue);
  // The comparison uses the cleaned value: with wholeNumbers and a value of 3, setting 3.2 raises
  // nothing.
  if (value != before) changed.Raise(value);
}

void Slider::ShowValue() {
  // Only the horizontal anchors move: the fill spans 0 to t and the knob has both at t, so the
  // layout keeps their vertical anchors.
  const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = {0.0f, fill->anchorMin.y};
    fill->anchorMax = {t, fill->anchorMax.y};
  }
  if (RectTransform* knob = handleRect.get()) {
    knob->anchorMin = {t, knob->anchorMin.y};
    knob->anchorMax = {t, knob->anchorMax.y};
  }
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // The press itself moves the knob, so a tap without a drag is enough.
  SetFromScreen(event.position);
}

void Slider::SetFromScreen(glm::vec2 screen) {
  if (!IsInteractable()) return;
  const RectTransform* track = GetComponent<RectTransform>();
  const Canvas* canvas = RootCanvasOf(object());
  if (!track || !canvas) return;
  const Rect rect = track->CanvasRect();
  // The touch is converted to canvas units to match the track's rectangle. On a track from 100 to
  // 300 with values 0 to 10, x = 150 gives t = 0.25 and a value of 2.5, which wholeNumbers rounds
  // to 2.
  const float x = canvas->ScreenToCanvas(screen).x;
  const float t = rect.size().x > 0 ? std::clamp((x - rect.min.x) / rect.size().x, 0.0f, 1.0f) : 0.0f;
  SetValue(minValue + t * (maxValue - minValue));
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  Hide();
  ShowCaption();
}

void Dropdown::SetOptions(std::vector<std::string> newOptions) {
  options = std::move(newOptions);
  // With no options the index rests at 0, and ShowCaption's range check then shows an empty
  // caption. A clamped index raises no event.
  value = std::clamp(value, 0, std::max(0, static_cast<int>(options.size()) - 1));
  ShowCaption();
}

void Dropdown::ShowCaption() {
  if (Label* caption = captionText.get())
    caption->SetText(value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string());
}

void Dropdown::SetValueWithoutNotify(int newValue) {
  value = std::clamp(newValue, 0, std::max(0, static_cast<int>(options.size()) - 1));
  ShowCaption();
}

void Dropdown::SetValue(int newValue) {
  const int before = value;
  SetValueWithoutNotify(newValue);
  if (value != before) changed.Raise(value);
}

bool Dropdown::open() const {
  const SceneObject* shown = list.get();
  return shown && shown->activeSelf();
}

void Dropdown::Show() {
  SceneObject* shown = list.get();
  if (!shown || itemTemplate.empty()) return;
  // The buttons are rebuilt at each opening, so changed options show up the next time the list
  // opens.
  for (const auto& child : shown->children()) child->Destroy();
  itemClicks_.clear();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    SceneObject* item = itemTemplate.Instantiate(world(), shown);
    if (!item) continue;
    if (Label* label = item->GetComponentInChildren<Label>()) label->SetText(options[i]);
    if (Button* button = item->GetComponent<Button>()) {
      // Capturing i by value ties each button to its own option, even when an earlier item could
      // not be made and was skipped.
      itemClicks_.push_back(button->clicked.Subscribe([this, i] {
        SetValue(i);
        Hide();
      }));
    }
  }
  shown->SetActive(true);
}

void Dropdown::Hide() {
  if (SceneObject* shown = list.get()) shown->SetActive(false);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (open()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnFrame() {
  Selectable::OnFrame();
  if (open() && TouchedOutside(world(), object())) Hide();
}

void TextField::Focus() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  if (Input* input = world().service<Input>()) input->textInputActive = true;
  ShowText();
}

void TextField::Unfocus() {
  // This check lets OnDisable call Unfocus freely: endEdit is raised once per focus, and an
  // unfocused field leaves textInputActive alone.
  if (!focused_) return;
  focused_ = false;
  if (Input* input = world().service<Input>()) input->textInputActive = false;
  ShowText();
  endEdit.Raise(text);
}

void TextField::SetText(std::string value) {
  std::u32string chars = DecodeUtf8(value);
  // The cut is made on decoded characters, so it can't split a UTF-8 sequence. No changed event
  // follows.
  if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(characterLimit);
  text = EncodeUtf8(chars);
  ShowText();
}

void TextField::ShowText() {
  if (Label* label = textComponent.get()) {
    // Masking needs the character count, since a byte count would give "é" two dots.
    const std::size_t count = DecodeUtf8(text).size();
    std::string shown;
    if (masked) {
      for (std::size_t i = 0; i < count; ++i) shown += "\u2022";
    } else {
      shown = text;
    }
    // The cursor goes into the label's string only and never into text.
    if (focused_) shown += "|";
    // A player's text is shown as typed, never read as markup.
    label->SetPlainText(shown);
  }
  if (Label* hint = placeholder.get()) hint->object().SetActive(text.empty() && !focused_);
}

void TextField::OnFrame() {
  Selectable::OnFrame();
  if (!focused_) return;
  const Input* input = world().service<Input>();
  if (!input) return;
  std::u32string chars = DecodeUtf8(text);
  const std::size_t before = chars.size();
  bool edited = false;
  for (char32_t c : DecodeUtf8(input->text())) {
    // Control characters are dropped from the typed text; erasing and Enter are read as keys
    // below.
    if (c < 0x20 || c == 0x7f) continue;
    if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
    chars.push_back(c);
    edited = true;
  }
  // Erasing comes after typing, so a Backspace in the same frame removes the character just typed.
  for (const KeyInput& key : input->keys()) {
    if ((key.key == Key::Backspace || key.key == Key::Delete) && !chars.empty()) {
      chars.pop_back();
      edited = true;
    }
  }
  if (edited || chars.size() != before) {
    text = EncodeUtf8(chars);
    ShowText();
    changed.Raise(text);
  }
  // Runs last so that endEdit carries the text typed in this same frame.
  if (input->KeyPressed(Key::Enter) || TouchedOutside(world(), object())) Unfocus();
}

void TextField::OnDisable() {
  // Ends the edit first, so a field disabled while focused still turns text input off and raises
  // endEdit.
  Unfocus();
  Selectable::OnDisable();
}

}  // namespace crankels
