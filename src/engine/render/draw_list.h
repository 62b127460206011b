#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace crankels {

// One corner of a quad as the GL device uploads it. `local` runs from 0 to 65535 across the quad's own sprite,
// whatever part of an atlas page it samples, so that fills and dissolves work on atlas sprites.
struct Vertex {
  glm::vec3 position;
  glm::vec2 uv;
  std::uint16_t local[2];
  std::uint32_t color;   // r, g, b, a bytes, straight alpha
  std::uint32_t color2;  // the same, for a second colour such as a text outline
  glm::vec4 slots;       // the material's per-vertex parameters
};

// A run of quads that share a texture and a shader, drawn in one call.
struct DrawBatch {
  Texture* texture = nullptr;
  const Shader* shader = nullptr;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

// Quads in drawing order, merged into batches as they arrive: a quad joins the last batch when it has the same
// texture and shader, so the order of a sorted scene decides how many batches there are. Textures and shaders
// must outlive the list; it holds no ownership.
class DrawList {
 public:
  void Clear() {
    used_ = 0;
    batches_.clear();
  }
  // Returns the quad's four vertices (bottom left, bottom right, top right, top left) for the caller to fill.
  Vertex* AddQuad(Texture* texture, const Shader* shader);
  // Appends whole quads at once (four vertices each).
  void AppendQuads(Texture* texture, const Shader* shader, const Vertex* quads, std::size_t count);

  std::span<const Vertex> vertices() const { return {vertices_.data(), used_}; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  std::size_t quadCount() const { return used_ / 4; }

 private:
  // Storage only grows; `used_` says how much of it this frame's quads fill, so a steady scene allocates and
  // clears nothing from frame to frame.
  std::vector<Vertex> vertices_;
  std::size_t used_ = 0;
  std::vector<DrawBatch> batches_;
};

}  // namespace crankels
