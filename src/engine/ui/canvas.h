#pragma once
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace crankels {

// The root of an interface. It lays its rectangle over the screen's safe area in units of a reference size of
// 800 x 450: the shorter fit decides the scale, and the other side grows, so nothing laid out for 800 x 450 is ever
// cut. A nested canvas with overrideSorting draws by its own sortingOrder instead of its place in the parent.
class Canvas : public Component {
  CRANKELS_COMPONENT(Canvas)
 public:
  static constexpr glm::vec2 referenceSize{800.0f, 450.0f};

  int sortingOrder = 0;
  bool overrideSorting = false;

  // Pixels per canvas unit and the canvas rectangle's bottom-left corner on the screen, in pixels from the top left.
  float scale() const { return scale_; }
  glm::vec2 size() const { return size_; }
  // Recomputes scale and size for a screen; the interface system calls it every frame.
  void Fit(glm::vec2 screenSize, glm::vec4 safeInsets);
  bool isRoot() const;

  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;

 protected:
  void OnCreate() override;

 private:
  float scale_ = 1;
  glm::vec2 size_{referenceSize};
  glm::vec2 originPixels_{0.0f, 450.0f};  // bottom left of the safe area

  BOOST_DESCRIBE_CLASS(Canvas, (), (sortingOrder, overrideSorting), (), ())
};

// Fades and blocks a subtree of the interface. Alpha multiplies down the tree; a group that is not interactable
// makes every control under it so; one that does not block raycasts lets touches through.
class CanvasGroup : public Component {
  CRANKELS_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

 private:
  BOOST_DESCRIBE_CLASS(CanvasGroup, (), (alpha, interactable, blocksRaycasts), (), ())
};

// Clips what is drawn below it, and the touches that reach it, to its rectangle.
class RectMask : public Component {
  CRANKELS_COMPONENT(RectMask)
 public:
 private:
  BOOST_DESCRIBE_CLASS(RectMask, (), (), (), ())
};

// The product of the alphas, and the interactability and raycast blocking, of every group above an object.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);
// The canvas an element belongs to (its nearest root canvas), or none.
Canvas* RootCanvasOf(const SceneObject& object);

}  // namespace crankels
