/*
 * Turns an object's past positions into a ribbon of camera-facing quads. The world's Animation
 * phase drives Step, which ages the recorded points, drops those that have run out and adds new
 * ones; Emit works on a copy of that list and builds one quad between neighbouring points. Age
 * divided by `time` decides width, colour and picture position alike.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "engine/render/sprite_geometry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

void TrailRenderer::OnCreate() {
  // The subscription outlasts disabling, so the callback has to test for that itself.
  Keep(world().OnPhase(FramePhase::Animation, [this] {
    if (isActiveAndEnabled()) Step(world().clock().delta());
  }));
}

// A pooled projectile that comes back starts with no ribbon from its last flight.
void TrailRenderer::OnDisable() {
  Renderable::OnDisable();
  Clear();
}

// Ageing comes before recording, so a new point starts at age 0. With `emitting` off, the old
// points still run out.
void TrailRenderer::Step(float seconds) {
  for (Point& point : points_) point.age += seconds;
  std::erase_if(points_, [this](const Point& point) { return point.age >= time; });
  if (!emitting) return;
  const glm::vec3 here = object().WorldPosition();
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, 0.0f});
}

void TrailRenderer::Emit(DrawList& list, const Camera& camera) {
  // `time` is a divisor below, so zero or less must stop here.
  if (!Quality::Current().trails || points_.empty() || time <= 0) return;
  // The newest end follows the object between recorded points.
  std::vector<Point> line = points_;
  const glm::vec3 head = object().WorldPosition();
  if (glm::distance(line.back().position, head) > 1e-5f) line.push_back({head, 0.0f});
  if (line.size() < 2) return;
  const Material& look = material ? *material : *Material::Default(Shader::Sprite());
  const VertexParams& params = look.vertexParams();
  Texture* texture = sprite && sprite->texture ? sprite->texture.get() : WhiteTexture().get();
  const glm::vec2 uvMin = sprite ? sprite->uvMin() : glm::vec2(0, 0);
  const glm::vec2 uvMax = sprite ? sprite->uvMax() : glm::vec2(1, 1);
  const glm::vec3 toCamera = -camera.forward();
  // Direction across the ribbon at point i, taken from both neighbours (one-sided at the ends) so
  // that adjoining quads share an edge. Where the line runs straight at the camera the cross
  // product vanishes, and the camera's up stands in.
  const auto side = [&](std::size_t i) {
    const glm::vec3 along = line[std::min(i + 1, line.size() - 1)].position - line[i > 0 ? i - 1 : 0].position;
    const glm::vec3 across = glm::cross(along, toCamera);
    const float length = glm::length(across);
    return length > 1e-6f ? across / length : camera.up();
  };
  const auto share = [&](std::size_t i) { return std::clamp(line[i].age / time, 0.0f, 1.0f); };  // 0 new, 1 old
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const float t0 = share(i);
    const float t1 = share(i + 1);
    // Half the width, for each side of the line: from 0.3 to 0 at share 0.5 the width is 0.15, so
    // 0.075 a side.
    const float w0 = (startWidth + (endWidth - startWidth) * t0) * 0.5f;
    const float w1 = (startWidth + (endWidth - startWidth) * t1) * 0.5f;
    const glm::vec3 s0 = side(i) * w0;
    const glm::vec3 s1 = side(i + 1) * w1;
    const std::uint32_t c0 = (colorGradient.Evaluate(t0) * params.tint).ToRgba8();
    const std::uint32_t c1 = (colorGradient.Evaluate(t1) * params.tint).ToRgba8();
    // The newest end samples uvMax.x, the oldest uvMin.x.
    const float u0 = uvMin.x + (uvMax.x - uvMin.x) * (1 - t0);
    const float u1 = uvMin.x + (uvMax.x - uvMin.x) * (1 - t1);
    Vertex* v = list.AddQuad(texture, &look.shader());
    SetVertex(v[0], line[i].position - s0, {u0, uvMax.y}, {1 - t0, 0}, c0, params);
    SetVertex(v[1], line[i + 1].position - s1, {u1, uvMax.y}, {1 - t1, 0}, c1, params);
    SetVertex(v[2], line[i + 1].position + s1, {u1, uvMin.y}, {1 - t1, 1}, c1, params);
    SetVertex(v[3], line[i].position + s0, {u0, uvMin.y}, {1 - t0, 1}, c0, params);
  }
}

}  // namespace crankels
