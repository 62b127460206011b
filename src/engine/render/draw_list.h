#pragma once
#include <array>
#include <cstddef>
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
// whatever part of an atlas page it samples, so that fills and dissolves work on atlas sprites. `style` says how
// the quad is drawn, and the list writes it: which of its batch's textures it samples and whether it adds to what
// lies behind. Whoever fills a quad's vertices leaves `style` as the list wrote it.
struct Vertex {
  glm::vec3 position;
  glm::vec2 uv;
  std::uint16_t local[2];
  std::uint32_t color;    // r, g, b, a bytes, straight alpha
  std::uint32_t color2;   // the same, for a second colour such as a text outline
  glm::vec4 slots;        // the material's per-vertex parameters
  std::uint8_t style[4];  // texture slot, additive, unused, unused
};

// A run of quads of one shader effect drawn in one call: up to `maxTextures` textures, each quad sampling one of
// them. Additive blending is premultiplied colour with no coverage, so shaders that differ only in blending share
// a batch; another effect, or a texture beyond the batch's last slot, starts a new one.
struct DrawBatch {
  static constexpr std::size_t maxTextures = 8;
  Shader::Effect effect = Shader::Effect::Plain;
  std::array<Texture*, maxTextures> textures{};
  std::uint32_t textureCount = 0;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

// Quads in drawing order, merged into batches as they arrive: a quad joins the last batch when it has the batch's
// effect and its texture is one of the batch's or has a free slot. So the number of batches grows with the
// textures a frame draws and its changes of effect, not with how often the order switches between pages. Textures and
// shaders must outlive the list; it holds no ownership.
class DrawList {
 public:
  void Clear() {
    used_ = 0;
    batches_.clear();
    lastTexture_ = nullptr;
  }
  // Returns the quad's four vertices (bottom left, bottom right, top right, top left) for the caller to fill,
  // with their `style` written.
  Vertex* AddQuad(Texture* texture, const Shader* shader);

  std::span<const Vertex> vertices() const { return {vertices_.data(), used_}; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  std::size_t quadCount() const { return used_ / 4; }

 private:
  std::uint8_t SlotFor(Texture* texture, Shader::Effect effect);

  // Storage only grows; `used_` says how much of it this frame's quads fill, so a steady scene allocates and
  // clears nothing from frame to frame.
  std::vector<Vertex> vertices_;
  std::size_t used_ = 0;
  std::vector<DrawBatch> batches_;
  // The last quad's texture and its slot in the last batch: runs of one texture and effect skip the search.
  Texture* lastTexture_ = nullptr;
  Shader::Effect lastEffect_ = Shader::Effect::Plain;
  std::uint8_t lastSlot_ = 0;
};

}  // namespace crankels
