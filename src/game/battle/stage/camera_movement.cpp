/*
 * Drives the stage camera's field of view and its shake. The first frame fits the zoom range to
 * the screen, opens the widest view and records its position and extents, which LimitZoom then
 * uses as the border. OnFrame applies a pinch first, then widens the view once enough time has
 * passed without one. The shake runs beside this as a routine that moves only the position.
 */
#include "game/battle/stage/camera_movement.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/stage/camera_particle_effects.h"

namespace crankels {

Camera* CameraMovement::camera() const { return GetComponent<Camera>(); }

// The full height of the view at the far plane: 60 degrees and a far plane of 1000 give 2 * 1000 *
// tan(30), about 1155.
float CameraMovement::FrustumHeight(float fieldOfView) const {
  const Camera* eye = camera();
  const float far = eye ? eye->farClipPlane : 1000.0f;
  return 2.0f * far * std::tan(glm::radians(fieldOfView) * 0.5f);
}

void CameraMovement::FitToAspect(float aspect) {
  if (aspect >= wideAspect) return;
  // An aspect of 1.45 gives t = 0.5, so the default range becomes 32.5 to 65. The result
  // overwrites the range it was computed from, so a second call would blend the blended values
  // again.
  const float t = std::clamp((aspect - narrowAspect) / (wideAspect - narrowAspect), 0.0f, 1.0f);
  minFOV = edgeCaseMinFOV + (minFOV - edgeCaseMinFOV) * t;
  maxFOV = edgeCaseMaxFOV + (maxFOV - edgeCaseMaxFOV) * t;
}

void CameraMovement::OnFirstFrame() {
  const glm::ivec2 screen = Screen::size();
  FitToAspect(screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : wideAspect);
  Camera* eye = camera();
  if (eye) eye->fieldOfView = maxFOV;
  resizingTimer = 0;
  resizingZoom = false;
  origPosition = object().transform().position;
  // Must follow FitToAspect, which may have raised maxFOV.
  maxFrustumHeight = FrustumHeight(maxFOV);
  maxFrustumWidth = maxFrustumHeight * (eye ? eye->aspect() : wideAspect);
}

float CameraMovement::LimitZoom(float previous, float next) const {
  const Camera* eye = camera();
  const float h = FrustumHeight(next);
  const float w = h * (eye ? eye->aspect() : wideAspect);
  const glm::vec3 p = object().transform().position;
  // The current position counts too, so a camera moved away from its first place is refused a wide
  // view sooner than one still standing there.
  if (p.y + h > origPosition.y + maxFrustumHeight || p.y - h < origPosition.y - maxFrustumHeight ||
      p.x + w > origPosition.x + maxFrustumWidth || p.x - w < origPosition.x - maxFrustumWidth)
    return previous;
  return std::clamp(next, minFOV, maxFOV);
}

bool CameraMovement::PinchChange(float& change) const {
  const Input* input = world().service<Input>();
  if (!input) return false;
  int down = 0;
  const Touch* fingers[2] = {nullptr, nullptr};
  for (const Touch& touch : input->touches()) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    if (down < 2) fingers[down] = &touch;
    ++down;
  }
  // Touches that have ended are not counted, and three or more fingers are no pinch.
  if (down == 2) {
    const float before =
        glm::distance(fingers[0]->position - fingers[0]->delta, fingers[1]->position - fingers[1]->delta);
    const float now = glm::distance(fingers[0]->position, fingers[1]->position);
    change = now - before;
    return true;
  }
  // The desktop's wheel: a share of the screen's height, as if two fingers moved apart by that much.
  if (input->pinch() != 0.0f) {
    change = input->pinch() * static_cast<float>(Screen::height());
    return true;
  }
  return false;
}

void CameraMovement::OnFrame() {
  zooming = false;
  addToResizeTimer = false;
  Camera* eye = camera();
  if (!eye) return;
  const float delta = world().clock().delta();
  float change = 0;
  // Once the view has begun to widen by itself, pinches are ignored until it is back at maxFOV.
  if (!resizingZoom && PinchChange(change)) {
    const float previous = eye->fieldOfView;
    // Fingers spreading by 100 pixels in a frame of 0.02 seconds narrow the view by 2 degrees at a
    // zoomSpeed of 1.
    eye->fieldOfView = LimitZoom(previous, previous - change * zoomSpeed * delta);
    zooming = true;
  }
  if (!resize) return;
  if (eye->fieldOfView < maxFOV) {
    if (resizingTimer > maxTimeBeforeResize) {
      eye->fieldOfView = std::min(maxFOV, eye->fieldOfView + resizeSpeed * delta);
      resizingZoom = true;
    }
    addToResizeTimer = true;
  } else {
    resizingZoom = false;
  }
  if (zooming) resizingTimer = 0;
  resizingTimer = addToResizeTimer ? resizingTimer + delta : 0;
}

// A splash on the glass holds the camera still: the splats would shake off the picture.
void CameraMovement::Shake() {
  // A second shake started now would remember a shaken position and leave the camera there at its
  // end.
  if (shaking_ || zooming) return;
  if (const auto* splashes = object().GetComponent<CameraParticleEffects>(); splashes && splashes->showing()) return;
  StartRoutine(ShakeRoutine(object().transform().position));
}

Routine CameraMovement::ShakeRoutine(glm::vec3 remembered) {
  shaking_ = true;
  float remaining = shakeDuration;
  Random& random = world().random();
  while (remaining > 0) {
    glm::vec3 offset;
    // Draws points in a cube until one falls inside the unit ball, so no direction is favoured and
    // the camera strays at most shakeAmount.
    do {
      offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    } while (glm::dot(offset, offset) > 1.0f);
    object().transform().position = remembered + offset * shakeAmount;
    remaining -= world().clock().unscaledDelta();
    co_await NextFrame();
  }
  object().transform().position = remembered;
  shaking_ = false;
}

}  // namespace crankels
