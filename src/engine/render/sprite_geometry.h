#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace crankels {

// How a sprite is stretched over a rectangle: whole, or in nine slices whose corners keep their size.
enum class SpriteDrawMode { Simple, Sliced };

struct SpriteQuad {
  const Sprite* sprite = nullptr;
  glm::vec4 rect{0.0f};  // left, bottom, right, top in the space of `matrix`
  SpriteDrawMode mode = SpriteDrawMode::Simple;
  float borderScale = 1.0f;  // space units per border pixel, for sliced sprites
  bool flipX = false;
  bool flipY = false;
  Color color = Color::White();
  const Material* material = nullptr;
};

// Appends one sprite's quads (one, or nine when sliced) to a list, transformed by a matrix. Shared by the sprite
// renderer and the interface, which draws its images through it.
void AppendSprite(DrawList& list, const SpriteQuad& quad, const glm::mat4& matrix);

// Fills one vertex from its parts.
void SetVertex(Vertex& vertex, const glm::vec3& position, glm::vec2 uv, glm::vec2 local, std::uint32_t color,
               const VertexParams& params);

}  // namespace crankels
