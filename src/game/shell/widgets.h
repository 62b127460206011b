#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/gradient.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_view.h"

namespace crankels {

// The scripted look of a button in its states. The base does nothing; a look overrides what it shows.
class ScriptAnimation : public Component {
 public:
  virtual void Hover() {}
  virtual void Normal() {}
  virtual void Selected(bool) {}
  virtual void Disable() {}
  virtual void Click() {}
};

// Swells a little on hover, shows effect objects on hover, selection and click, and plays the library's click
// sound. Its scale changes run on unscaled time so buttons answer while the game is paused; destroying the button
// cancels them.
class SimpleButtonAnimation : public ScriptAnimation {
  CRANKELS_COMPONENT(SimpleButtonAnimation)
 public:
  static constexpr float hoverScale = 0.98f;
  static constexpr float scaleTime = 0.2f;

  std::vector<Handle<SceneObject>> hoverEffects;
  std::vector<Handle<SceneObject>> selectedEffects;
  std::vector<Handle<SceneObject>> clickEffects;
  std::string onClick;  // the click sound's library key

  void Hover() override;
  void Normal() override;
  void Selected(bool state) override;
  void Disable() override;
  void Click() override;

  // Plays a library sound by key; the audio sets this once, so the widgets need no audio headers.
  static inline std::function<void(const std::string& key)> playLibraryClip;

 private:
  void ScaleTo(float target);
  Routine Scale(float from, float to);
  BOOST_DESCRIBE_CLASS(SimpleButtonAnimation, (), (hoverEffects, selectedEffects, clickEffects, onClick), (), ())
};

// Feeds a button's pointer events to its scripted look, and switches the look to disabled and back when the
// button's interactability changes.
class ButtonAnimationHelper : public Component, public PointerHandler {
  CRANKELS_COMPONENT(ButtonAnimationHelper)
 public:
  Handle<ScriptAnimation> buttonAnimator;
  Handle<Selectable> selectable;
  bool interactable = true;

  std::uint32_t pointerEvents() const override { return kPointerEnter | kPointerExit | kPointerClick; }
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(ButtonAnimationHelper, (), (buttonAnimator), (), ())
};

// A bar filled by a share, coloured along a gradient, optionally gliding toward its target and blinking below a
// threshold: the house's health and the wave's progress.
class FillingBarUI : public Component {
  CRANKELS_COMPONENT(FillingBarUI)
 public:
  Gradient gradient;
  Handle<Image> fill;
  bool lerp = false;
  float lerpSpeed = 2;
  bool blink = false;
  float blinkThreshold = 0.25f;
  float blinkSpeed = 2;
  bool blinking = false;
  int blinkTargetAlpha = 0;
  float lerpValue = 0;

  void SetBarValue(float current, float max);
  void SetLerpValue(float current, float max);

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(FillingBarUI, (), (gradient, fill, lerp, lerpSpeed, blink, blinkThreshold, blinkSpeed), (), ())
};

// Pages a horizontal scroll view by its grid's columns, with arrows that wrap around at both ends. It works out
// the pages once the announced columns are laid out, then switches itself off.
class ScrollControl : public Component {
  CRANKELS_COMPONENT(ScrollControl)
 public:
  Handle<SceneObject> rightArrow;
  Handle<SceneObject> leftArrow;
  Handle<ScrollView> scrollRect;
  Handle<GridLayout> gridLayoutGroup;
  float pageSize = 0;
  int numberOfPages = 0;
  float scrollViewWidth = 0;
  int horzElementsCount = -1;
  std::vector<float> pages;

  void RightButtonClicked() { MoveToNextPage(true); }
  void LeftButtonClicked() { MoveToNextPage(false); }
  void SetHorzElements(int count);
  void ClearContent();
  void MoveToNextPage(bool right);
  // Works out the pages for a content width, a view width and a cell (with its spacing).
  void ComputePages(float contentWidth, float viewWidth, float cell);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(ScrollControl, (),
                       (rightArrow, leftArrow, scrollRect, gridLayoutGroup, RightButtonClicked, LeftButtonClicked,
                        SetHorzElements, ClearContent),
                       (), ())
};

// A hint on a vertical list that more lies above or below, placed at the end away from where the list stands.
class ScrollForMore : public Component {
  CRANKELS_COMPONENT(ScrollForMore)
 public:
  Handle<ScrollView> scrollRect;
  Handle<SceneObject> container;
  float scrollThreshold = 0.9f;
  float viewportSizePercent = 20;
  glm::vec2 anchorPositionTop{0.0f};
  glm::vec2 anchorPositionBottom{0.0f};
  Handle<RectTransform> rectTransform;
  Handle<SceneObject> text;
  Handle<RectTransform> arrow;
  bool useArrow = true;
  bool useAsButton = false;
  int direction = 1;

  void MoveOneStep();

 protected:
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(ScrollForMore, (),
                       (scrollRect, container, scrollThreshold, viewportSizePercent, anchorPositionTop,
                        anchorPositionBottom, rectTransform, text, arrow, useArrow, useAsButton, MoveOneStep),
                       (), ())
};

// Moves its object round a circle, turning its up axis along the way.
class CircleCircumferenceMovement : public Component {
  CRANKELS_COMPONENT(CircleCircumferenceMovement)
 public:
  float radius = 5;
  float speed = 2;
  bool clockwise = true;
  glm::vec3 centerOffset{0.0f};
  glm::vec3 center{0.0f};
  float angle = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(CircleCircumferenceMovement, (), (radius, speed, clockwise, centerOffset, angle), (), ())
};

enum class Corners { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
BOOST_DESCRIBE_ENUM(Corners, BottomLeft, TopLeft, TopRight, BottomRight)

// Moves a target round the perimeter of its own rectangle, corner to corner, following the rectangle as it moves.
class RectanglePerimeterMovement : public Component {
  CRANKELS_COMPONENT(RectanglePerimeterMovement)
 public:
  int startCorner = 0;
  bool clockwise = true;
  float speed = 0.2f;
  Handle<RectTransform> target;
  int currentSegment = 0;
  float segmentProgress = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  std::array<glm::vec2, 4> Corners() const;
  void PlaceTarget(glm::vec2 canvasPoint);
  BOOST_DESCRIBE_CLASS(RectanglePerimeterMovement, (), (startCorner, clockwise, speed, target), (), ())
};

// A button for one avatar picture; the main menu takes its id.
class AvatarIcon : public Component {
  CRANKELS_COMPONENT(AvatarIcon)
 public:
  Handle<Image> icon;
  int id = 0;

 private:
  BOOST_DESCRIBE_CLASS(AvatarIcon, (), (icon, id), (), ())
};

}  // namespace crankels
