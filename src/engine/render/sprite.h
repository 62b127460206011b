#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace crankels {

// A rectangle of an atlas page drawn as a quad: its size in pixels, its pivot in pixels from the rectangle's top
// left, an optional nine-slice border (left, top, right, bottom in pixels) and the atlas's pixels per world
// unit. The atlas owns its sprites; renderers share them.
struct Sprite {
  std::string name;
  TexturePtr texture;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  glm::vec2 pivot{0.0f};
  glm::vec4 border{0.0f};
  float pixelsPerUnit = 100.0f;
  // Where the pivot lay in the drawing the sprite was cut from, in the drawing's units (x right from its centre,
  // y down from its top), so that a drawn backdrop's layers can be put back as drawn.
  glm::vec2 drawnAt{0.0f};

  glm::vec2 uvMin() const;  // the top-left corner in texture coordinates
  glm::vec2 uvMax() const;
  // The size in world units.
  glm::vec2 size() const { return glm::vec2(width, height) / pixelsPerUnit; }
  // The corners relative to the pivot in world units, y upward: (left, bottom, right, top).
  glm::vec4 bounds() const;
  bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace crankels
