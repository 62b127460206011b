#pragma once
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace crankels {

// A ribbon left behind by a moving object: a new point whenever the object has moved `minVertexDistance` from
// the last one, each point fading out over `time` seconds of game time. Width runs from `startWidth` at the
// object to `endWidth` at the oldest point, colour along `colorGradient` the same way; the ribbon faces the
// camera. A picture, when given, is stretched along it. It is not drawn on a quality level without trails.
class TrailRenderer final : public Renderable {
  CRANKELS_COMPONENT(TrailRenderer)
 public:
  float time = 0.5f;
  float minVertexDistance = 0.1f;
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  Gradient colorGradient;
  bool emitting = true;
  SpritePtr sprite;
  MaterialPtr material;

  void Clear() { points_.clear(); }
  std::size_t pointCount() const { return points_.size(); }
  // Records the object's position and drops points that have run out; the world's animation step calls it.
  void Step(float seconds);
  void Emit(DrawList& list, const Camera& camera) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  struct Point {
    glm::vec3 position;
    float age;
  };
  std::vector<Point> points_;  // oldest first
};

}  // namespace crankels
