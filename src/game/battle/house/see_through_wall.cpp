/*
 * Opens a hole in a wall's material on the side where something is found near the wall. Each frame
 * without a running move, OnFrame sorts the hits of a capsule cast into left, right, both or none,
 * and a change starts MoveCutout, which slides the shader's values to the shaderOffsets entry for
 * that case. The transition flags hold back new casts until the move has ended.
 */
#include "game/battle/house/see_through_wall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

namespace {

// Lands exactly on the target in the last step, which MoveCutout's equality tests for size and
// falloff depend on.
float Toward(float value, float target, float most) {
  if (std::abs(target - value) <= most) return target;
  return value + (target > value ? most : -most);
}

}  // namespace

void SeeThroughWall::OnFirstFrame() {
  SpriteRenderer* wall = rend.get();
  if (wall) {
    // Its own copy of the cut-out material, so that its hole opens in no other wall.
    const Material& shown = wall->activeMaterial();
    wall->material =
        &shown.shader() == Shader::Find("Cutout") ? shown.Copy() : Material::Default(*Shader::Find("Cutout"))->Copy();
  }
  transition.assign(wall ? 1 : 0, false);
  currentHolePosition = HolePosition::None;
  centerPoint = object().WorldPosition();
  mask_ = 0;
  for (const std::string& layer : targetMask) mask_ |= Layers::Mask(layer);
}

SeeThroughWall::HolePosition SeeThroughWall::Classify() const {
  Physics::Of(world()).CapsuleCastAll(hits_, centerPoint + leftOffset, centerPoint + rightOffset, castRadius, {0, 0, 1},
                                      5, mask_, Triggers::Include);
  HolePosition result = HolePosition::None;
  for (const Hit& hit : hits_) {
    // A hit level with the centre counts as right. With the centre at x 2, hits at 1.5 and 2 fall
    // on both sides, hence Whole.
    const HolePosition side = hit.point.x < centerPoint.x ? HolePosition::Left : HolePosition::Right;
    if (result == HolePosition::None) {
      result = side;
    } else if (result != side) {
      return HolePosition::Whole;
    }
  }
  return result;
}

void SeeThroughWall::OnFrame() {
  if (std::any_of(transition.begin(), transition.end(), [](bool moving) { return moving; })) return;
  const HolePosition found = Classify();
  // The cut-out already stands where the last move took it: a move toward the same place would end at once.
  if (found == currentHolePosition) return;
  // Stored before the routine starts, since MoveCutout picks its entry by it; a missing entry is
  // thus warned about once per change, not every frame.
  currentHolePosition = found;
  SpriteRenderer* wall = rend.get();
  if (!wall || !wall->material) return;
  StartRoutine(MoveCutout(wall->material, 0));
}

// The routine holds the material by shared pointer, so it stays alive for the whole move even if
// the renderer is given another.
Routine SeeThroughWall::MoveCutout(std::shared_ptr<Material> material, std::size_t index) {
  const auto entry = static_cast<std::size_t>(currentHolePosition);
  if (entry >= shaderOffsets.size()) {
    Log::Warning("SeeThroughWall on '{}': no cut-out for hole position {}", object().name(), entry);
    co_return;
  }
  transition[index] = true;
  const ShaderOffset target = shaderOffsets[entry];
  const glm::vec4 start = material->GetVector("_CutoutPos");
  glm::vec2 position{start.x, start.y};
  float size = material->GetFloat("_CutoutSize");
  float falloff = material->GetFloat("_FalloffSize");
  for (;;) {
    if (glm::distance(position, target.cutoutPosition) <= 0.00001f && size == target.cutoutSize &&
        falloff == target.falloffSize) {
      transition[index] = false;
      co_return;
    }
    const float most = speed * world().clock().delta();
    const glm::vec2 left = target.cutoutPosition - position;
    const float length = glm::length(left);
    // The first case also covers a length of zero, which the division could not take. At 0.1 a
    // frame, a gap of 0.25 closes in three.
    position = length <= most ? target.cutoutPosition : position + left / length * most;
    size = Toward(size, target.cutoutSize, most);
    falloff = Toward(falloff, target.falloffSize, most);
    material->SetVector("_CutoutPos", {position.x, position.y, 0, 0});
    material->SetFloat("_CutoutSize", size);
    material->SetFloat("_FalloffSize", falloff);
    co_await NextFrame();
  }
}

}  // namespace crankels
