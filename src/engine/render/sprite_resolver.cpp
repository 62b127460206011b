/*
 * Looks up a category and label in the library and puts the sprite found on the sibling
 * SpriteRenderer.
 */
#include "engine/render/sprite_resolver.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace crankels {

void SpriteResolver::SetCategoryAndLabel(std::string_view newCategory, std::string_view newLabel) {
  // Only stores the choice; the picture changes at the next resolve.
  category = newCategory;
  label = newLabel;
}

bool SpriteResolver::ResolveSpriteToSpriteRenderer() {
  auto* renderer = GetComponent<SpriteRenderer>();
  // A missing renderer or library fails without a log line, unlike a missing entry.
  if (!renderer || !library) return false;
  SpritePtr sprite = library->Find(category, label);
  if (!sprite) {
    Log::Warning("SpriteResolver on '{}': no sprite for '{}' labelled '{}'", object().name(), category, label);
    return false;
  }
  renderer->sprite = std::move(sprite);
  return true;
}

void SpriteResolver::OnCreate() {
  if (library && !category.empty() && !label.empty()) ResolveSpriteToSpriteRenderer();
}

}  // namespace crankels
