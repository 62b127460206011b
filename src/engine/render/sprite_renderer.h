#pragma once
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/animation/animated_properties.h"
#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_geometry.h"

namespace crankels {

// Draws a sprite on its object's plane, the pivot at the object's position, scaled by its transform. Its colour
// multiplies the material's "_Color"; both travel with the vertices, so tinting one renderer never splits a batch.
// Without a material it uses the shared "Sprite" material. A sliced sprite is stretched over `size` world units
// with its borders kept.
class SpriteRenderer final : public Renderable, public AnimatedProperties {
  CRANKELS_COMPONENT(SpriteRenderer)
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  MaterialPtr material;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  glm::vec2 size{1.0f, 1.0f};

  // Looks the sprite up in the catalog; keeps the current one and returns false when there is no such sprite.
  bool SetSprite(std::string_view name);
  // The material in use: the renderer's own, or the shared default.
  Material& activeMaterial() const;
  void Emit(DrawList& list, const Camera& camera) override;

  // What an animator changes: the colour, and the sprite by its catalog name ("atlas/sprite").
  glm::vec4 AnimatedTint() const override { return {color.r, color.g, color.b, color.a}; }
  void SetAnimatedTint(const glm::vec4& tint) override { color = {tint.r, tint.g, tint.b, tint.a}; }
  std::string AnimatedSprite() const override;
  void SetAnimatedSprite(std::string_view name) override { SetSprite(name); }
};

}  // namespace crankels
