#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/atlas.h"

namespace crankels {

// The atlases the game has loaded, where content finds a sprite by name: "atlas/sprite", or "sprite" alone for
// the first atlas that has it. One catalog per process, as the baked files are.
class SpriteCatalog {
 public:
  static void Add(std::shared_ptr<Atlas> atlas);
  // Reads every atlas description (*.json) of a folder; returns the number read and appends one line per
  // broken atlas to errors.
  static int LoadFolder(const std::string& folder, std::vector<std::string>& errors);
  static std::shared_ptr<Atlas> FindAtlas(std::string_view name);
  static SpritePtr Find(std::string_view name);
  // The name that Find takes back to this very sprite ("atlas/sprite"), or its own name when no loaded atlas
  // holds it.
  static std::string FullName(const Sprite& sprite);
  static void Clear();
};

}  // namespace crankels
