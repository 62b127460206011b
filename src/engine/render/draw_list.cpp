/*
 * Groups incoming quads into runs that can each be drawn in one call. AddQuad has SlotFor find the
 * texture's slot, which may open a batch, then counts the quad in the last batch and hands out its
 * four vertices.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace crankels {

std::uint8_t DrawList::SlotFor(Texture* texture, Shader::Effect effect) {
  if (texture == lastTexture_ && effect == lastEffect_ && !batches_.empty()) return lastSlot_;
  std::uint8_t slot = 0;
  DrawBatch* batch = batches_.empty() || batches_.back().effect != effect ? nullptr : &batches_.back();
  if (batch) {
    while (slot < batch->textureCount && batch->textures[slot] != texture) ++slot;
    if (slot == batch->textureCount) {
      if (batch->textureCount < DrawBatch::maxTextures)
        batch->textures[batch->textureCount++] = texture;
      else
        batch = nullptr;
    }
  }
  if (!batch) {
    batches_.emplace_back();
    batches_.back().effect = effect;
    // AddQuad raises `used_` only after this, so the count is the index of the quad being added.
    batches_.back().firstQuad = static_cast<std::uint32_t>(quadCount());
    batches_.back().textures[0] = texture;
    batches_.back().textureCount = 1;
    slot = 0;
  }
  lastTexture_ = texture;
  lastEffect_ = effect;
  lastSlot_ = slot;
  return slot;
}

Vertex* DrawList::AddQuad(Texture* texture, const Shader* shader) {
  const std::uint8_t slot = SlotFor(texture, shader->effect());
  ++batches_.back().quadCount;
  if (used_ + 4 > vertices_.size()) vertices_.resize(std::max<std::size_t>(vertices_.size() * 2, 1024));
  // The pointer holds only until the next AddQuad, whose resize may move the vertices.
  Vertex* quad = &vertices_[used_];
  used_ += 4;
  const std::uint8_t additive = shader->blend() == BlendMode::Additive ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    quad[i].style[0] = slot;
    quad[i].style[1] = additive;
    quad[i].style[2] = 0;
    quad[i].style[3] = 0;
  }
  return quad;
}

}  // namespace crankels
