/*
 * Ties objects to a camera's motion: ParallaxOffset shifts a layer by the camera's sideways step
 * since the last frame, and CameraFocus carries its own camera along with a target.
 */
#include "game/battle/stage/camera_helpers.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

const SceneObject* ParallaxOffset::eye() {
  // The main camera is looked up only while the handle is empty, then kept in it.
  if (!mainCamera)
    if (Camera* camera = Camera::Main(world())) mainCamera = &camera->object();
  return mainCamera.get();
}

void ParallaxOffset::OnFirstFrame() {
  if (const SceneObject* camera = eye()) originalPosition = camera->WorldPosition();
}

void ParallaxOffset::OnFrame() {
  const SceneObject* camera = eye();
  if (!camera) return;
  const glm::vec3 now = camera->WorldPosition();
  object().transform().position.x += scrollSpeed * (originalPosition.x - now.x) * static_cast<float>(direction);
  // The next step is measured from here; otherwise the whole distance would be added again every
  // frame.
  originalPosition = now;
}

void CameraFocus::OnFirstFrame() { thisCamera = object().GetComponent<Camera>(); }

void CameraFocus::OnFrame() {
  if (Camera* camera = thisCamera.get()) camera->fieldOfView = fov;
  if (const SceneObject* followed = target.get()) {
    const glm::vec3 at = followed->WorldPosition();
    object().SetWorldPosition({at.x, at.y, at.z + zOffset});
  }
}

}  // namespace crankels
