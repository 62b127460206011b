#pragma once
#include <boost/describe.hpp>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Camera;

// A background layer that slides against the camera's sideways motion: each frame the layer's x moves by
// `scrollSpeed` times the camera's x movement since the last frame, the other way when `direction` is 1. With the
// defaults a camera moving a unit right moves the layer half a unit left. Without a camera of its own the layer
// follows the scene's main camera.
class ParallaxOffset : public Component {
  CRANKELS_COMPONENT(ParallaxOffset)
 public:
  Handle<SceneObject> mainCamera;
  float scrollSpeed = 0.5f;
  std::int32_t direction = 1;
  glm::vec3 originalPosition{0.0f};  // the camera's position seen in the last frame

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  const SceneObject* eye();
  BOOST_DESCRIBE_CLASS(ParallaxOffset, (), (mainCamera, scrollSpeed, direction), (), ())
};

// A plain follow camera: every frame the camera on this object takes the field of view `fov` and, when there is
// a target, stands at the target's position `zOffset` along z from it.
class CameraFocus : public Component {
  CRANKELS_COMPONENT(CameraFocus)
 public:
  Handle<SceneObject> target;
  float fov = 60.0f;  // degrees, vertical
  float zOffset = -10.0f;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Handle<Camera> thisCamera;
  BOOST_DESCRIBE_CLASS(CameraFocus, (), (target, fov, zOffset), (), ())
};

}  // namespace crankels
