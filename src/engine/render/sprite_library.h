#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/atlas.h"

namespace crankels {

// The sprites a character can wear, by category (the part: "head", "arm_l") and label (the skin: "Default",
// "Space"). A skin swap sets a new label on each resolver and resolves it.
class SpriteLibrary {
 public:
  void Add(std::string category, std::string label, SpritePtr sprite);
  // Adds every sprite of an atlas as the label's entry for the category of the sprite's own name, so that a skin
  // drawn as a second atlas with the same part names becomes one label.
  void AddAtlas(const Atlas& atlas, const std::string& label);
  SpritePtr Find(std::string_view category, std::string_view label) const;
  std::vector<std::string> Labels(std::string_view category) const;

 private:
  std::map<std::string, std::map<std::string, SpritePtr, std::less<>>, std::less<>> categories_;
};

}  // namespace crankels
