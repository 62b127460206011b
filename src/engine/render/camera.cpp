/*
 * Converts between world space and screen pixels for perspective cameras and finds the cameras of
 * a world. Cameras enter a shared registry when enabled and leave it when disabled or destroyed;
 * Main and AllOf filter that registry by world and order it by depth. The view comes from the
 * scene object's place, the projection from the camera's fields and the screen size, so both
 * follow changes without a cached matrix.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"

namespace crankels {
namespace {

std::vector<Camera*>& Registry() {
  static auto* cameras = new std::vector<Camera*>();  // outlives every camera, static ones too
  return *cameras;
}

// Applies each ancestor's rotation on the left, from the parent up to the root: a child turned 30
// degrees about y under a parent turned 60 faces 90. Scale is not taken in.
glm::quat WorldRotation(const SceneObject& object) {
  glm::quat rotation = object.transform().rotation;
  for (const SceneObject* at = object.parent(); at; at = at->parent()) rotation = at->transform().rotation * rotation;
  return rotation;
}

}  // namespace

// Erasing a pointer that is not listed does nothing, so this is harmless after OnDisable and keeps
// a destroyed camera from staying in the registry.
Camera::~Camera() { std::erase(Registry(), this); }

// Enabling again appends at the end, which decides the order among cameras of equal depth.
void Camera::OnEnable() { Registry().push_back(this); }
void Camera::OnDisable() { std::erase(Registry(), this); }

float Camera::aspect() const {
  const glm::ivec2 size = Screen::size();
  return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::vec3 Camera::position() const { return object().WorldPosition(); }
glm::vec3 Camera::forward() const { return WorldRotation(object()) * glm::vec3(0, 0, 1); }
glm::vec3 Camera::right() const { return WorldRotation(object()) * glm::vec3(1, 0, 0); }
glm::vec3 Camera::up() const { return WorldRotation(object()) * glm::vec3(0, 1, 0); }

glm::mat4 Camera::ViewMatrix() const {
  // Built from position and rotation alone, so a scaled parent does not scale the view.
  const glm::mat4 place = glm::translate(glm::mat4(1.0f), position()) * glm::mat4_cast(WorldRotation(object()));
  return glm::inverse(place);
}

glm::mat4 Camera::ProjectionMatrix() const {
  // Left-handed to match forward() along +z, with clip depth from -1 to 1 as OpenGL expects.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// Distance along the viewing direction, not straight to the point; negative behind the camera.
float Camera::Depth(const glm::vec3& world) const { return glm::dot(world - position(), forward()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  const glm::ivec2 size = Screen::size();
  // Keeps a point in the camera's own plane from dividing by zero. A point behind has a negative w
  // and comes out mirrored, which the negative depth in z reveals.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w + 1.0f) * 0.5f * size.x, (clip.y / w + 1.0f) * 0.5f * size.y, Depth(world)};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Ray ray = ScreenPointToRay({screen.x, screen.y});
  const float along = glm::dot(ray.direction, forward());
  const float nearDepth = Depth(ray.origin);
  // screen.z is a depth along forward(), while the ray starts on the near plane and may run at an
  // angle. With depth 10, a start at depth 1 and along 0.5, the point lies 9 / 0.5 = 18 along the
  // ray.
  return ray.At(along > 1e-6f ? (screen.z - nearDepth) / along : 0.0f);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::ivec2 size = Screen::size();
  // Maps pixels to -1..1: x 600 on a screen 800 wide gives 0.5, the reverse of WorldToScreenPoint.
  const glm::vec2 ndc{screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f};
  const glm::mat4 inverse = glm::inverse(ViewProjection());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // The inverse projection leaves a w other than 1; without this division the points would not be
  // in world units.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

float Camera::FrustumHeightAtDistance(float distance) const {
  // With a field of view of 60 degrees at distance 10 this is 2 * 10 * tan(30°), about 11.5.
  return 2.0f * distance * std::tan(glm::radians(fieldOfView) * 0.5f);
}

// The first of the world's enabled cameras in drawing order tagged "MainCamera", else the first of all: the
// lowest depth, and of equal depths the first enabled.
Camera* Camera::Main(World& world) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* camera : Registry()) {
    if (&camera->world() != &world || !camera->isActiveAndEnabled()) continue;
    // The strict comparison keeps the earlier enabled camera when depths are equal.
    if (!first || camera->depth < first->depth) first = camera;
    if ((!tagged || camera->depth < tagged->depth) && camera->object().HasTag("MainCamera")) tagged = camera;
  }
  return tagged ? tagged : first;
}

std::vector<Camera*> Camera::AllOf(World& world) {
  std::vector<Camera*> cameras;
  AllOf(world, cameras);
  return cameras;
}

void Camera::AllOf(World& world, std::vector<Camera*>& cameras) {
  // Replaces the caller's content but keeps the vector's capacity, so a vector reused each frame
  // need not allocate again.
  cameras.clear();
  for (Camera* camera : Registry())
    if (&camera->world() == &world && camera->isActiveAndEnabled()) {
      // In depth order, and cameras of one depth in the order they were enabled: an insertion in place, since a
      // world has few cameras and a stable sort would take a buffer.
      auto place = cameras.end();
      while (place != cameras.begin() && (*std::prev(place))->depth > camera->depth) --place;
      cameras.insert(place, camera);
    }
}

}  // namespace crankels
