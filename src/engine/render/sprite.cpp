/*
 * Turns a sprite's pixel rectangle and pivot into texture coordinates and world-unit corners.
 */
#include "engine/render/sprite.h"

namespace crankels {

glm::vec2 Sprite::uvMin() const {
  if (!texture || texture->width() == 0) return {0, 0};
  return {static_cast<float>(x) / texture->width(), static_cast<float>(y) / texture->height()};
}

glm::vec2 Sprite::uvMax() const {
  if (!texture || texture->width() == 0) return {1, 1};
  return {static_cast<float>(x + width) / texture->width(), static_cast<float>(y + height) / texture->height()};
}

glm::vec4 Sprite::bounds() const {
  const float unit = 1.0f / pixelsPerUnit;
  // The pivot counts down from the top: 100 x 50 pixels with pivot (50, 50) at 100 per unit gives
  // (-0.5, 0, 0.5, 0.5).
  return {-pivot.x * unit, -(height - pivot.y) * unit, (width - pivot.x) * unit, pivot.y * unit};
}

}  // namespace crankels
