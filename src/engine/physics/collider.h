#pragma once
#include <boost/describe.hpp>
#include <cstdint>

#include "engine/physics/shape.h"
#include "engine/scene/component.h"

namespace crankels {

class Physics;

// A shape on a scene object that the physics queries and trigger contacts see. Its layer is its object's; its
// place, turn and size follow the object's world transform (a mirrored object mirrors it). It counts only while
// it is enabled on an object in play. A trigger reports contacts with every collider it meets; two colliders
// that are neither of them triggers never meet.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local space

  int layer() const;
  // The shape in world space, as it stands now.
  virtual Shape WorldShape() const = 0;
  // The next contact step starts this collider's sweep from where it stands then, not from where it stood at
  // the last step: for a jump that must not touch what lies between.
  void ResetSweep();

  // The id it came into play under; 0 while it is out of play.
  std::uint32_t physicsId() const { return id_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint32_t id_ = 0;
  Physics* physics_ = nullptr;
  BOOST_DESCRIBE_CLASS(Collider, (), (isTrigger, center), (), ())
};

class SphereCollider : public Collider {
  CRANKELS_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // scaled by the largest of the object's world scales
  Shape WorldShape() const override;
  BOOST_DESCRIBE_CLASS(SphereCollider, (Collider), (radius), (), ())
};

class BoxCollider : public Collider {
  CRANKELS_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};  // full edge lengths in local space
  Shape WorldShape() const override;
  BOOST_DESCRIBE_CLASS(BoxCollider, (Collider), (size), (), ())
};

// A capsule along one local axis: `height` is its whole length, caps included, and never less than 2 radius.
class CapsuleCollider : public Collider {
  CRANKELS_COMPONENT(CapsuleCollider)
 public:
  enum class Axis { X, Y, Z };
  BOOST_DESCRIBE_NESTED_ENUM(Axis, X, Y, Z)
  float radius = 0.5f;
  float height = 2.0f;
  Axis direction = Axis::Y;
  Shape WorldShape() const override;
  BOOST_DESCRIBE_CLASS(CapsuleCollider, (Collider), (radius, height, direction), (), ())
};

}  // namespace crankels
