/*
 * Copies the renderer's fields into a SpriteQuad on each Emit and passes it to AppendSprite with
 * the frame matrix. SetSprite goes from name to sprite through the catalog and AnimatedSprite goes
 * back.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/scene_object.h"

namespace crankels {

bool SpriteRenderer::SetSprite(std::string_view name) {
  SpritePtr found = SpriteCatalog::Find(name);
  if (!found) {
    Log::Warning("SpriteRenderer on '{}': there is no sprite '{}'", object().name(), name);
    return false;
  }
  sprite = std::move(found);
  return true;
}

std::string SpriteRenderer::AnimatedSprite() const { return sprite ? SpriteCatalog::FullName(*sprite) : std::string(); }

Material& SpriteRenderer::activeMaterial() const { return material ? *material : *Material::Default(Shader::Sprite()); }

void SpriteRenderer::Emit(DrawList& list, const Camera&) {
  if (!sprite) return;
  SpriteQuad quad;
  quad.sprite = sprite.get();
  quad.mode = drawMode;
  quad.flipX = flipX;
  quad.flipY = flipY;
  quad.color = color;
  quad.material = &activeMaterial();
  const glm::vec4 bounds = sprite->bounds();
  // A sprite without area falls through to its plain bounds, because the stretch divides by its
  // natural size.
  if (drawMode == SpriteDrawMode::Sliced && sprite->width > 0 && sprite->height > 0) {
    // The pivot keeps its share of the rectangle as the sprite stretches.
    const glm::vec2 natural = sprite->size();
    // A sprite of natural size 1 x 0.5 with `size` (3, 1) stretches by (3, 2); its left edge at
    // -0.5 moves to -1.5.
    const glm::vec2 stretch = size / natural;
    quad.rect = {bounds.x * stretch.x, bounds.y * stretch.y, bounds.z * stretch.x, bounds.w * stretch.y};
    quad.borderScale = 1.0f / sprite->pixelsPerUnit;
  } else {
    quad.rect = bounds;
  }
  AppendSprite(list, quad, frameMatrix());
}

}  // namespace crankels
