#pragma once
#include <boost/describe.hpp>
#include <glm/vec3.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Camera;

// The stage's own camera: it fits its field of view to the screen's shape on its first frame, lets the player
// zoom in with two fingers (or the desktop's wheel), zooms back out to the full view by itself after a pause when
// `resize` allows it, and shakes for impacts. Fields of view are vertical angles in degrees. The whole view is the
// widest one, `maxFOV`; a zoom that would show more than it is refused, one that would go past `minFOV` stops there.
// The zoom counts game time, so a paused stage neither zooms nor widens again; a shake counts real time and runs
// its full length while paused. A disabled camera neither zooms nor resizes, but a running shake goes on.
class CameraMovement : public Component {
  CRANKELS_COMPONENT(CameraMovement)
 public:
  // Aspects between which the zoom range moves from the narrow screens' one to the wide screens' one.
  static constexpr float narrowAspect = 1.3f;
  static constexpr float wideAspect = 1.6f;

  float maxTimeBeforeResize = 3;  // seconds without a pinch before the view widens again
  float resizeSpeed = 10;         // degrees a second
  bool resize = true;             // the player's camera option
  float shakeDuration = 0.3f;     // seconds
  float shakeAmount = 0.25f;      // world units
  float minFOV = 30;
  float maxFOV = 60;
  float edgeCaseMinFOV = 35;
  float edgeCaseMaxFOV = 70;
  float zoomSpeed = 1;  // degrees per pixel of finger-distance change, per second
  // The drag ghost while a Crankel is dragged.
  Handle<SceneObject> draggedObject;

  float resizingTimer = 0;
  bool resizingZoom = false;
  float maxFrustumHeight = 0;
  float maxFrustumWidth = 0;
  glm::vec3 origPosition{0.0f};
  bool zooming = false;
  bool addToResizeTimer = false;

  void Shake();
  bool shaking() const { return shaking_; }
  // The zoom range for a screen of this aspect, from the wide and narrow screens' ranges.
  void FitToAspect(float aspect);
  // Applies a zoom step: the new field of view, or the previous one when the new one would show beyond the view
  // of the first frame.
  float LimitZoom(float previous, float next) const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Camera* camera() const;
  float FrustumHeight(float fieldOfView) const;
  // The change in distance between two fingers this frame, in pixels; 0 without a pinch.
  bool PinchChange(float& change) const;
  Routine ShakeRoutine(glm::vec3 remembered);

  bool shaking_ = false;

  BOOST_DESCRIBE_CLASS(CameraMovement, (),
                       (maxTimeBeforeResize, resizeSpeed, resize, shakeDuration, shakeAmount, minFOV, maxFOV,
                        edgeCaseMinFOV, edgeCaseMaxFOV, zoomSpeed, Shake),
                       (), ())
};

}  // namespace crankels
