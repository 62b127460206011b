#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace crankels {

// An on-off switch. A tap flips it; its graphic (a check or a knob) shows only while it is on.
class Toggle : public Selectable {
  CRANKELS_COMPONENT(Toggle)
 public:
  bool isOn = false;
  Handle<SceneObject> graphic;
  std::vector<Operation> onValueChanged;
  Event<bool> changed;

  void SetIsOn(bool value);
  // Sets the state without telling anyone, as a screen does when it opens.
  void SetIsOnWithoutNotify(bool value);
  std::uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void OnEnable() override;
  void OnFirstFrame() override { ShowState(); }

 private:
  void ShowState();
  BOOST_DESCRIBE_CLASS(Toggle, (Selectable), (isOn, graphic, onValueChanged), (), ())
};

// A value between two ends, set by dragging or tapping along its track. The fill grows from the left to the
// knob.
class Slider : public Selectable {
  CRANKELS_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> changed;

  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  float normalizedValue() const;

  std::uint32_t pointerEvents() const override {
    return Selectable::pointerEvents() | kBeginDrag | kDrag | kEndDrag | kPointerDown;
  }
  void OnPointerDown(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent&) override {}
  void OnDrag(const PointerEvent& event) override { SetFromScreen(event.position); }
  void OnEndDrag(const PointerEvent&) override {}

 protected:
  void OnEnable() override;

 private:
  void SetFromScreen(glm::vec2 screen);
  void ShowValue();
  float Clean(float raw) const;
  BOOST_DESCRIBE_CLASS(Slider, (Selectable), (minValue, maxValue, value, wholeNumbers, fillRect, handleRect), (), ())
};

// A choice from a list. A tap opens the list below it, one button an option made from itemTemplate; a tap on an
// option picks it and closes the list, and a tap elsewhere closes it.
class Dropdown : public Selectable {
  CRANKELS_COMPONENT(Dropdown)
 public:
  std::vector<std::string> options;
  int value = 0;
  Handle<Label> captionText;
  Handle<SceneObject> list;  // holds the option buttons; shown while open
  TemplateRef itemTemplate;  // a button with a label below it
  Event<int> changed;

  void SetOptions(std::vector<std::string> newOptions);
  void SetValue(int newValue);
  void SetValueWithoutNotify(int newValue);
  void Show();
  void Hide();
  bool open() const;

  std::uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  void ShowCaption();
  std::vector<Subscription> itemClicks_;
  BOOST_DESCRIBE_CLASS(Dropdown, (Selectable), (options, value, captionText, list, itemTemplate), (), ())
};

// A line of text a player types. A tap focuses it and asks the host for the on-screen keyboard; typing, erasing
// and Enter work on characters, not bytes. A masked field shows dots.
class TextField : public Selectable {
  CRANKELS_COMPONENT(TextField)
 public:
  std::string text;
  Handle<Label> textComponent;
  Handle<Label> placeholder;
  bool masked = false;
  int characterLimit = 0;  // 0: no limit
  Event<const std::string&> changed;
  Event<const std::string&> endEdit;

  bool focused() const { return focused_; }
  void Focus();
  void Unfocus();
  void SetText(std::string value);

  std::uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEvent&) override { Focus(); }

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ShowText();
  bool focused_ = false;
  BOOST_DESCRIBE_CLASS(TextField, (Selectable), (text, textComponent, placeholder, masked, characterLimit), (), ())
};

}  // namespace crankels
