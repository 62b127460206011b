#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ray.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace crankels {

// A perspective camera on its object: it looks along the object's +z with +y up and +x to the right, so a larger
// z is further away. Field of view is the vertical angle in degrees; the aspect is the screen's. Cameras draw in
// order of `depth`, each only the render layers of its culling mask. Screen points are in pixels with the origin
// at the bottom left.
class Camera final : public Component {
  CRANKELS_COMPONENT(Camera)
 public:
  enum class ClearFlags { SolidColor, Nothing };
  ~Camera() override;

  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  LayerMask cullingMask = allLayers;
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor = Color::Hex("#2f1f3a");
  float depth = 0;

  float aspect() const;
  glm::vec3 position() const;
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  // The distance of a point in front of the camera along its forward axis.
  float Depth(const glm::vec3& world) const;

  // x and y in pixels, z the depth in world units in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // A screen point (pixels) at depth z (world units) in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the near plane through a screen point, into the scene.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // The height the view covers at a distance: 2 × distance × tan(field of view / 2).
  float FrustumHeightAtDistance(float distance) const;
  bool Draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  // The first enabled camera of the world tagged "MainCamera", else the first enabled one; none without one.
  static Camera* Main(World& world);
  // The world's enabled cameras in drawing order.
  static std::vector<Camera*> AllOf(World& world);
  // The same into a list of the caller's, emptied first, so that one kept from frame to frame allocates nothing.
  static void AllOf(World& world, std::vector<Camera*>& cameras);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace crankels
