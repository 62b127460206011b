#include "engine/render/sprite_geometry.h"

#include <algorithm>

namespace crankels {
namespace {

std::uint16_t ToLocal(float t) { return static_cast<std::uint16_t>(std::clamp(t, 0.0f, 1.0f) * 65535.0f + 0.5f); }

// Emits one axis-aligned piece: positions x0..x1, y0..y1 in matrix space, texture u0..u1, v0..v1 (v grows
// downward in the page) and local coordinates l0..l1 across the whole sprite.
struct Piece {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  glm::vec2 l0, l1;
};

void EmitPiece(DrawList& list, Texture* texture, const Shader* shader, const Piece& p, const glm::mat4& matrix,
               std::uint32_t color, const VertexParams& params) {
  Vertex* v = list.AddQuad(texture, shader);
  // A quad lies in its object's plane, so its corners need only the matrix's x and y axes and origin. Written
  // out by hand: this runs for every sprite of every frame, and the compiler does not always inline glm here.
  const float* m = &matrix[0][0];
  const auto corner = [m](float x, float y) {
    return glm::vec3(m[12] + m[0] * x + m[4] * y, m[13] + m[1] * x + m[5] * y, m[14] + m[2] * x + m[6] * y);
  };
  const glm::vec3 corners[4] = {corner(p.x0, p.y0), corner(p.x1, p.y0), corner(p.x1, p.y1), corner(p.x0, p.y1)};
  SetVertex(v[0], corners[0], {p.u0, p.v1}, {p.l0.x, p.l0.y}, color, params);
  SetVertex(v[1], corners[1], {p.u1, p.v1}, {p.l1.x, p.l0.y}, color, params);
  SetVertex(v[2], corners[2], {p.u1, p.v0}, {p.l1.x, p.l1.y}, color, params);
  SetVertex(v[3], corners[3], {p.u0, p.v0}, {p.l0.x, p.l1.y}, color, params);
}

}  // namespace

void SetVertex(Vertex& vertex, const glm::vec3& position, glm::vec2 uv, glm::vec2 local, std::uint32_t color,
               const VertexParams& params) {
  vertex.position = position;
  vertex.uv = uv;
  vertex.local[0] = ToLocal(local.x);
  vertex.local[1] = ToLocal(local.y);
  vertex.color = color;
  vertex.color2 = params.packedColor2;
  vertex.slots = params.slots;
}

void AppendSprite(DrawList& list, const SpriteQuad& quad, const glm::mat4& matrix) {
  const Sprite& sprite = *quad.sprite;
  const Material& material = quad.material ? *quad.material : *Material::Default(Shader::Sprite());
  const VertexParams& params = material.vertexParams();
  const std::uint32_t color = (quad.color * params.tint).ToRgba8();
  Texture* texture = sprite.texture ? sprite.texture.get() : WhiteTexture().get();
  const Shader* shader = &material.shader();
  glm::vec2 uvMin = sprite.uvMin();
  glm::vec2 uvMax = sprite.uvMax();
  float left = quad.rect.x, bottom = quad.rect.y, right = quad.rect.z, top = quad.rect.w;
  // Flipping mirrors the picture inside the same rectangle by swapping which texture edge lands where.
  if (quad.flipX) std::swap(uvMin.x, uvMax.x);
  if (quad.flipY) std::swap(uvMin.y, uvMax.y);

  if (quad.mode == SpriteDrawMode::Simple || !sprite.sliced()) {
    EmitPiece(list, texture, shader, {left, bottom, right, top, uvMin.x, uvMin.y, uvMax.x, uvMax.y, {0, 0}, {1, 1}},
              matrix, color, params);
    return;
  }
  // Nine slices: the border widths stay at their pixel size times borderScale, squeezed when the rectangle is
  // smaller than both borders together.
  const float width = right - left;
  const float height = top - bottom;
  float bl = sprite.border.x * quad.borderScale, bt = sprite.border.y * quad.borderScale;
  float br = sprite.border.z * quad.borderScale, bb = sprite.border.w * quad.borderScale;
  if (bl + br > width && bl + br > 0) {
    const float squeeze = width / (bl + br);
    bl *= squeeze;
    br *= squeeze;
  }
  if (bt + bb > height && bt + bb > 0) {
    const float squeeze = height / (bt + bb);
    bt *= squeeze;
    bb *= squeeze;
  }
  if (quad.flipX) std::swap(bl, br);
  if (quad.flipY) std::swap(bt, bb);
  const float xs[4] = {left, left + bl, right - br, right};
  const float ys[4] = {top, top - bt, bottom + bb, bottom};  // from the top, as the page's rows run
  const float su = (uvMax.x - uvMin.x) / sprite.width;
  const float sv = (uvMax.y - uvMin.y) / sprite.height;
  const float fbl = quad.flipX ? sprite.border.z : sprite.border.x;
  const float fbr = quad.flipX ? sprite.border.x : sprite.border.z;
  const float fbt = quad.flipY ? sprite.border.w : sprite.border.y;
  const float fbb = quad.flipY ? sprite.border.y : sprite.border.w;
  const float us[4] = {uvMin.x, uvMin.x + fbl * su, uvMax.x - fbr * su, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + fbt * sv, uvMax.y - fbb * sv, uvMax.y};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column] || ys[row] <= ys[row + 1]) continue;
      const glm::vec2 l0{width > 0 ? (xs[column] - left) / width : 0, height > 0 ? (ys[row + 1] - bottom) / height : 0};
      const glm::vec2 l1{width > 0 ? (xs[column + 1] - left) / width : 1, height > 0 ? (ys[row] - bottom) / height : 1};
      EmitPiece(
          list, texture, shader,
          {xs[column], ys[row + 1], xs[column + 1], ys[row], us[column], vs[row], us[column + 1], vs[row + 1], l0, l1},
          matrix, color, params);
    }
  }
}

}  // namespace crankels
