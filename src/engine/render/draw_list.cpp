#include "engine/render/draw_list.h"

namespace crankels {

Vertex* DrawList::AddQuad(Texture* texture, const Shader* shader) {
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().shader != shader)
    batches_.push_back({texture, shader, static_cast<std::uint32_t>(quadCount()), 0});
  ++batches_.back().quadCount;
  vertices_.resize(vertices_.size() + 4);
  return &vertices_[vertices_.size() - 4];
}

}  // namespace crankels
