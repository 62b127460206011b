/*
 * Keeps sprites in nested ordered maps, category first and label second.
 */
#include "engine/render/sprite_library.h"

namespace crankels {

void SpriteLibrary::Add(std::string category, std::string label, SpritePtr sprite) {
  // Creates the category on first use; a second sprite for the same pair replaces the first.
  categories_[std::move(category)][std::move(label)] = std::move(sprite);
}

void SpriteLibrary::AddAtlas(const Atlas& atlas, const std::string& label) {
  for (const auto& [name, sprite] : atlas.sprites()) Add(name, label, sprite);
}

SpritePtr SpriteLibrary::Find(std::string_view category, std::string_view label) const {
  auto found = categories_.find(category);
  if (found == categories_.end()) return nullptr;
  auto entry = found->second.find(label);
  return entry == found->second.end() ? nullptr : entry->second;
}

std::vector<std::string> SpriteLibrary::Labels(std::string_view category) const {
  std::vector<std::string> labels;
  // Labels come out sorted, and an unknown category gives an empty list. Neither lookup creates a
  // category.
  if (auto found = categories_.find(category); found != categories_.end())
    for (const auto& [label, sprite] : found->second) labels.push_back(label);
  return labels;
}

}  // namespace crankels
