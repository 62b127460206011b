#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite_library.h"
#include "engine/scene/component.h"

namespace crankels {

// Picks the sprite of its object's renderer from a library by category and label, so that a skin swap is a new
// label on every part. It resolves when it comes into play and whenever asked; a label the library lacks for the
// category leaves the current sprite and logs a warning.
class SpriteResolver final : public Component {
  CRANKELS_COMPONENT(SpriteResolver)
 public:
  std::shared_ptr<const SpriteLibrary> library;
  std::string category;
  std::string label;

  void SetCategoryAndLabel(std::string_view newCategory, std::string_view newLabel);
  // Puts the chosen sprite on the SpriteRenderer of the same object; false when nothing was found.
  bool ResolveSpriteToSpriteRenderer();

 protected:
  void OnCreate() override;
};

}  // namespace crankels
