#include "engine/render/renderable.h"

#include "engine/render/sorting_layers.h"
#include "engine/scene/scene_object.h"

namespace crankels {
namespace {

// Renderers in the order they came into play. One that leaves is blanked and the gaps are closed, in order, at
// the next look-up, so the order survives without a search on every removal.
struct RegistryState {
  std::vector<Renderable*> renderers;
  std::size_t gaps = 0;
};

RegistryState& Registry() {
  static auto* state = new RegistryState();  // outlives every renderer, static ones too
  return *state;
}

std::uint64_t nextSequence = 1;

}  // namespace

const std::vector<Renderable*>& Renderable::Registered() {
  RegistryState& registry = Registry();
  if (registry.gaps > 0) {
    std::size_t kept = 0;
    for (Renderable* renderable : registry.renderers) {
      if (!renderable) continue;
      renderable->registryIndex_ = static_cast<int>(kept);
      registry.renderers[kept++] = renderable;
    }
    registry.renderers.resize(kept);
    registry.gaps = 0;
  }
  return registry.renderers;
}

Renderable::~Renderable() { Renderable::OnDisable(); }

void Renderable::OnEnable() {
  if (registryIndex_ >= 0) return;
  sequence_ = nextSequence++;
  registryIndex_ = static_cast<int>(Registry().renderers.size());
  Registry().renderers.push_back(this);
}

void Renderable::OnDisable() {
  if (registryIndex_ < 0) return;
  RegistryState& registry = Registry();
  registry.renderers[static_cast<std::size_t>(registryIndex_)] = nullptr;
  ++registry.gaps;
  registryIndex_ = -1;
}

int Renderable::sortingLayerIndex() const {
  if (cachedLayerRevision_ != SortingLayers::revision() || cachedLayerName_ != sortingLayer) {
    cachedLayerIndex_ = SortingLayers::Index(sortingLayer);
    cachedLayerName_ = sortingLayer;
    cachedLayerRevision_ = SortingLayers::revision();
  }
  return cachedLayerIndex_;
}

void Renderable::TakeFrameMatrix() { frameMatrix_ = LocalToWorld(object()); }

glm::mat4 LocalToWorld(const SceneObject& object) { return object.WorldMatrix(); }

}  // namespace crankels
