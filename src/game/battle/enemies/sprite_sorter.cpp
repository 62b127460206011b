/*
 * Shifts sorting orders by depth, measured from orders stored at the first sort.
 */
#include "game/battle/enemies/sprite_sorter.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace crankels {

void SpriteSorter::Setup() {
  setUp_ = true;
  if (renderers.empty()) {
    std::vector<SpriteRenderer*> found;
    object().GetComponentsInChildren(found, true);
    for (SpriteRenderer* renderer : found) renderers.emplace_back(renderer);
  }
  originalSortingOrder.clear();
  // An empty handle still stores a 0, which keeps both lists in step by index.
  for (const Handle<SpriteRenderer>& renderer : renderers)
    originalSortingOrder.push_back(renderer ? renderer->sortingOrder : 0);
}

void SpriteSorter::Sort(const glm::vec3& reference) {
  if (!setUp_) Setup();
  // For z = 1.25 the shift is 1250, so an authored order of 5 becomes -1245. Starting from the
  // stored order keeps repeated sorts from adding up.
  const int shift = static_cast<int>(reference.z * 1000.0f);  // truncates toward zero
  for (std::size_t i = 0; i < renderers.size(); ++i)
    if (SpriteRenderer* renderer = renderers[i].get()) renderer->sortingOrder = originalSortingOrder[i] - shift;
}

void SpriteSorter::Sort() { Sort(object().WorldPosition()); }

void SpriteSorter::OnEnable() {
  if (runOnEnable) StartRoutine(SortNextFrame());
}

Routine SpriteSorter::SortNextFrame() {
  co_await NextFrame();
  Sort();
}

}  // namespace crankels
