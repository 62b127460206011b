/*
 * Sets up the object's renderer once, on creation, adding one if needed. Order and tint come
 * before the sprite, so they apply even when it fails to load and the move is skipped.
 */
#include "game/battle/stage/drawn_sprite.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace crankels {

void DrawnSprite::OnCreate() {
  auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer) renderer = &object().AddComponent<SpriteRenderer>();
  renderer->sortingOrder = sortingOrder;
  renderer->color = color;
  if (!renderer->SetSprite(sprite) || !placeAsDrawn) return;
  glm::vec3& position = object().transform().position;
  position.x = renderer->sprite->drawnAt.x;
  position.y = renderer->sprite->drawnAt.y;
}

}  // namespace crankels
