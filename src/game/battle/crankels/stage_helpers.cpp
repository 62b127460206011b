/*
 * Drives three small stage visuals: a ring that shows a share by fill and colour, a marker that
 * bobs about its resting place, and a figure dressed for a given type. The ring and the marker
 * fall back to the sprite renderer on their own object when none is assigned.
 */
#include "game/battle/crankels/stage_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

void RadialSpriteFiller::OnCreate() {
  if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* ring = spriteRenderer.get())
    if (const Shader* shader = Shader::Find("RadialFill")) ring->material = std::make_shared<Material>(*shader);
}

void RadialSpriteFiller::Fill(float current, float max) {
  // A max of zero or less gives an empty ring instead of a division by zero; 3 of 4 gives 0.75,
  // and 5 of 4 is held at 1.
  fill_ = max > 0 ? std::clamp(current / max, 0.0f, 1.0f) : 0.0f;
  SpriteRenderer* ring = spriteRenderer.get();
  if (!ring) return;
  if (ring->material) ring->material->SetFloat("_Fill", fill_);
  ring->color = gradient.Evaluate(fill_);
}

void RoomMarker::OnCreate() {
  if (!marker) marker = GetComponent<SpriteRenderer>();
  // Read once: OnFrame writes the position from it, so a later move of the object is overwritten.
  rest_ = object().transform().position;
}

void RoomMarker::OnFrame() {
  SpriteRenderer* drawn = marker.get();
  const Room* watched = room.get();
  if (!drawn || !watched) return;
  drawn->color = watched->markerColor;
  time_ += world().clock().unscaledDelta();
  const float phase = bobSeconds > 0 ? time_ / bobSeconds * 6.2831853f : 0.0f;
  object().transform().position = rest_ + glm::vec3(0, bobHeight * std::sin(phase), 0);
}

void CrankelGhost::Initialize(CrankelTypeID type) {
  const auto found = ghostDict.find(type);
  SpriteRenderer* look = ghostRenderer.get();
  if (found == ghostDict.end() || !look) return;
  look->SetSprite(found->second.sprite);
  look->object().transform().scale = found->second.scale;
}

}  // namespace crankels
