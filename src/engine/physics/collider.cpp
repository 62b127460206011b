/*
 * Builds world-space shapes from colliders' local settings and enters or removes colliders from
 * the world's physics as they are enabled and disabled. Each WorldShape call reads the object's
 * matrix anew through Place, so nothing here needs updating when the object moves.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

struct Placement {
  glm::vec3 centre;
  glm::vec3 axes[3];
  glm::vec3 scale;  // the length of each world axis
};

// Splits each matrix column into a unit axis and its length. An axis scaled to zero stays a zero
// vector, avoiding a division by zero.
Placement Place(const SceneObject& object, const glm::vec3& localCentre) {
  const glm::mat4 matrix = object.WorldMatrix();
  Placement placement{};
  placement.centre = glm::vec3(matrix * glm::vec4(localCentre, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(matrix[i]);
    const float length = glm::length(column);
    placement.scale[i] = length;
    placement.axes[i] = length > 0 ? column / length : glm::vec3(0.0f);
  }
  return placement;
}

}  // namespace

int Collider::layer() const { return object().layer(); }

void Collider::OnEnable() {
  physics_ = &Physics::Of(world());
  id_ = physics_->Register(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
  physics_ = nullptr;
  id_ = 0;
}

void Collider::ResetSweep() {
  // Out of play there is no sweep to reset.
  if (physics_) physics_->ResetSweep(*this);
}

Shape SphereCollider::WorldShape() const {
  const Placement placement = Place(object(), center);
  // A sphere can't stretch: radius 0.5 under scale (1, 3, 2) becomes 1.5 all round.
  const float largest = std::max({placement.scale.x, placement.scale.y, placement.scale.z});
  return Shape::Sphere(placement.centre, radius * largest);
}

Shape BoxCollider::WorldShape() const {
  const Placement placement = Place(object(), center);
  Shape shape;
  shape.core = Shape::Core::Box;
  shape.a = shape.b = placement.centre;
  for (int i = 0; i < 3; ++i) {
    shape.axes[i] = placement.axes[i];
    shape.half[i] = std::abs(size[i]) * 0.5f * placement.scale[i];
  }
  return shape;
}

Shape CapsuleCollider::WorldShape() const {
  const Placement placement = Place(object(), center);
  const int along = static_cast<int>(direction);
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != along) across = std::max(across, placement.scale[i]);
  // Only the two scales across the axis widen the capsule.
  const float worldRadius = radius * across;
  const float length = std::max(height * placement.scale[along], 2 * worldRadius);
  // Runs from the centre to a cap's centre. Radius 0.5 and height 2 along Y under scale (2, 1, 1)
  // give world radius 1, length 2 and no reach: a sphere.
  const glm::vec3 reach = placement.axes[along] * (length * 0.5f - worldRadius);
  return Shape::Capsule(placement.centre - reach, placement.centre + reach, worldRadius);
}

}  // namespace crankels
