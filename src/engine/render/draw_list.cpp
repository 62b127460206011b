#include "engine/render/draw_list.h"

#include <algorithm>

namespace crankels {

Vertex* DrawList::AddQuad(Texture* texture, const Shader* shader) {
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().shader != shader)
    batches_.push_back({texture, shader, static_cast<std::uint32_t>(quadCount()), 0});
  ++batches_.back().quadCount;
  if (used_ + 4 > vertices_.size()) vertices_.resize(std::max<std::size_t>(vertices_.size() * 2, 1024));
  used_ += 4;
  return &vertices_[used_ - 4];
}

void DrawList::AppendQuads(Texture* texture, const Shader* shader, const Vertex* quads, std::size_t count) {
  if (count == 0) return;
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().shader != shader)
    batches_.push_back({texture, shader, static_cast<std::uint32_t>(quadCount()), 0});
  batches_.back().quadCount += static_cast<std::uint32_t>(count);
  const std::size_t needed = used_ + count * 4;
  if (needed > vertices_.size()) vertices_.resize(std::max(needed, vertices_.size() * 2));
  std::copy_n(quads, count * 4, vertices_.begin() + static_cast<std::ptrdiff_t>(used_));
  used_ = needed;
}

}  // namespace crankels
