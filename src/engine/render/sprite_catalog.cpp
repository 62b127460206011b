/*
 * Keeps the loaded atlases in one static list that lookups walk from the front, so the order of
 * adding decides which atlas answers a bare sprite name.
 */
#include "engine/render/sprite_catalog.h"

#include <algorithm>
#include <filesystem>

namespace crankels {
namespace {

std::vector<std::shared_ptr<Atlas>>& Atlases() {
  static std::vector<std::shared_ptr<Atlas>> atlases;
  return atlases;
}

}  // namespace

void SpriteCatalog::Add(std::shared_ptr<Atlas> atlas) {
  auto& atlases = Atlases();
  // An atlas of the same name goes first, so a reload replaces it and moves to the end of the
  // search order.
  std::erase_if(atlases, [&](const auto& known) { return known->name() == atlas->name(); });
  atlases.push_back(std::move(atlas));
}

int SpriteCatalog::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
  std::error_code code;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (code) {
    errors.push_back(folder + ": " + code.message());
    return 0;
  }
  // Directory order is unspecified; sorting keeps the answer to a bare name from depending on it.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& file : files) {
    std::string error;
    if (auto atlas = Atlas::Load(file.string(), error)) {
      Add(std::move(atlas));
      ++loaded;
    } else {
      errors.push_back(error);
    }
  }
  return loaded;
}

std::shared_ptr<Atlas> SpriteCatalog::FindAtlas(std::string_view name) {
  for (const auto& atlas : Atlases())
    if (atlas->name() == name) return atlas;
  return nullptr;
}

SpritePtr SpriteCatalog::Find(std::string_view name) {
  // Splits at the first slash: "ui/icons/star" asks atlas "ui" for "icons/star", and a miss there
  // does not try the other atlases.
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    auto atlas = FindAtlas(name.substr(0, slash));
    return atlas ? atlas->Find(name.substr(slash + 1)) : nullptr;
  }
  for (const auto& atlas : Atlases())
    if (auto sprite = atlas->Find(name)) return sprite;
  return nullptr;
}

std::string SpriteCatalog::FullName(const Sprite& sprite) {
  // Compares addresses, since another atlas may hold a different sprite of the same name.
  for (const auto& atlas : Atlases())
    if (atlas->Find(sprite.name).get() == &sprite) return atlas->name() + "/" + sprite.name;
  return sprite.name;
}

void SpriteCatalog::Clear() { Atlases().clear(); }

}  // namespace crankels
