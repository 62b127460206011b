#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace crankels {

class Camera;
class SceneObject;
class DrawList;

// A component that puts quads on screen: sprites, particles, trails, text. It is drawn by every camera whose
// culling mask holds its object's layer, sorted first by sorting layer, then by sorting order, then from far to
// near; ties keep the order in which renderers came into play. A renderer is known to the drawing only while it
// is enabled and in play.
class Renderable : public Component {
 public:
  ~Renderable() override;

  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  int sortingLayerIndex() const;
  std::uint64_t sequence() const { return sequence_; }
  // The object's local-to-world matrix as the renderer took it when this frame's drawing began; Emit uses it
  // rather than walking the hierarchy again.
  const glm::mat4& frameMatrix() const { return frameMatrix_; }
  void TakeFrameMatrix();
  // The point whose depth sorts it; the object's position unless the renderer knows better.
  virtual glm::vec3 SortPosition() const { return glm::vec3(frameMatrix_[3]); }
  // Appends this renderer's quads as the camera sees them.
  virtual void Emit(DrawList& list, const Camera& camera) = 0;

  // Every renderer in play, in the order they came into play.
  static const std::vector<Renderable*>& Registered();

 protected:
  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::mat4 frameMatrix_{1.0f};
  std::uint64_t sequence_ = 0;
  int registryIndex_ = -1;
  mutable std::string cachedLayerName_;
  mutable int cachedLayerIndex_ = 0;
  mutable int cachedLayerRevision_ = 0;
};

// An object's local-to-world matrix, composed straight from each transform's parts.
glm::mat4 LocalToWorld(const SceneObject& object);

}  // namespace crankels
