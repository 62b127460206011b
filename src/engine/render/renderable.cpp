#include "engine/render/renderable.h"

#include "engine/render/sorting_layers.h"
#include "engine/scene/scene_object.h"

namespace crankels {
namespace {

std::vector<Renderable*>& Registry() {
  static auto* renderables = new std::vector<Renderable*>();  // outlives every renderer, static ones too
  return *renderables;
}

std::uint64_t nextSequence = 1;

}  // namespace

const std::vector<Renderable*>& Renderable::Registered() { return Registry(); }

Renderable::~Renderable() { Renderable::OnDisable(); }

void Renderable::OnEnable() {
  if (registryIndex_ >= 0) return;
  sequence_ = nextSequence++;
  registryIndex_ = static_cast<int>(Registry().size());
  Registry().push_back(this);
}

void Renderable::OnDisable() {
  if (registryIndex_ < 0) return;
  auto& registry = Registry();
  Renderable* last = registry.back();
  registry[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  registry.pop_back();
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

glm::vec3 Renderable::SortPosition() const { return object().WorldPosition(); }

}  // namespace crankels
