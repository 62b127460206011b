#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace crankels {

// The drag hint: a hand, in the world, that presses on a Crankel, carries it over to a room and lets go, over and
// over. It stands where it was made; `target` is the world point it carries to.
class TutorialDragHint : public Component {
  CRANKELS_COMPONENT(TutorialDragHint)
 public:
  Handle<SceneObject> hand;
  // Marks where the hand lets go; it pulses while the hand is on its way.
  Handle<SceneObject> drop;
  glm::vec3 target{0.0f};
  // Seconds of one press, carry and release.
  float period = 2.2f;

  void SetTarget(glm::vec3 world);

 protected:
  void OnFrame() override;

 private:
  float time_ = 0;
  BOOST_DESCRIBE_CLASS(TutorialDragHint, (), (hand, drop, target, period), (), ())
};

// The pinch hint: two fingertips on the screen that spread apart and come together again.
class TutorialPinchHint : public Component {
  CRANKELS_COMPONENT(TutorialPinchHint)
 public:
  Handle<RectTransform> fingerA;
  Handle<RectTransform> fingerB;
  // How far each finger travels from the middle, in interface units, along the diagonal.
  float spread = 70;
  float closest = 18;
  float period = 1.6f;

 protected:
  void OnFrame() override;

 private:
  float time_ = 0;
  BOOST_DESCRIBE_CLASS(TutorialPinchHint, (), (fingerA, fingerB, spread, closest, period), (), ())
};

}  // namespace crankels
