/*
 * Gives a character its own material copy and changes that copy's colour and glow.
 * OverrideMaterial makes the copy and puts it on the renderers, while SelectedCharacter and
 * CrankelMutationEffect write to it through currentMaterial. Both therefore do nothing until
 * OverrideMaterial has been created. They share the "_Color" value, so the last one to write it
 * decides the tint.
 */
#include "game/battle/crankels/material_effects.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

namespace {

const Shader* FindShader(const std::string& name, const SceneObject& owner) {
  const Shader* shader = Shader::Find(name);
  if (!shader) Log::Warning("OverrideMaterial on '{}': no shader named '{}'", owner.name(), name);
  return shader;
}

}  // namespace

void OverrideMaterial::OnCreate() {
  const Shader* shader = FindShader(baseMaterial, object());
  // An unknown shader name falls back to the sprite shader, so currentMaterial is set either way.
  currentMaterial = Material::Default(shader ? *shader : Shader::Sprite())->Copy();
  PutOnRenderers(currentMaterial);
}

void OverrideMaterial::ApplyMaterial(int index) {
  if (index < 0 || index >= static_cast<int>(materials.size())) {
    Log::Warning("OverrideMaterial on '{}': no material {} among {}", object().name(), index, materials.size());
    return;
  }
  const Shader* shader = FindShader(materials[static_cast<std::size_t>(index)], object());
  // Here an unknown name keeps the material in use, unlike in OnCreate, where there is none yet to
  // keep.
  if (!shader) return;
  currentMaterial = Material::Default(*shader)->Copy();
  PutOnRenderers(currentMaterial);
}

void OverrideMaterial::ApplyMaterial() {
  const Shader* shader = FindShader(baseMaterial, object());
  // No Copy here: the renderers get the shared default, while currentMaterial keeps the private
  // copy. Colours set through currentMaterial then stay off the screen until ApplyMaterial(index)
  // puts a new copy on.
  PutOnRenderers(Material::Default(shader ? *shader : Shader::Sprite()));
}

void OverrideMaterial::PutOnRenderers(const MaterialPtr& material) const {
  for (const Handle<SpriteRenderer>& renderer : renderers)
    if (SpriteRenderer* shown = renderer.get()) shown->material = material;
}

void SelectedCharacter::OnFirstFrame() {
  if (OverrideMaterial* own = material.get(); own && own->currentMaterial)
    own->currentMaterial->SetColor("_Color", normal);
}

void SelectedCharacter::SetSelected(bool selected, int index) {
  OverrideMaterial* own = material.get();
  if (!own || !own->currentMaterial) return;
  Color color = normal;
  if (selected) {
    if (index < 0 || index >= static_cast<int>(selectedColors.size())) {
      Log::Warning("SelectedCharacter on '{}': no selected colour {}", object().name(), index);
      // A bad index leaves the present colour, rather than falling back to `normal`.
      return;
    }
    color = selectedColors[static_cast<std::size_t>(index)];
  }
  own->currentMaterial->SetColor("_Color", color);
}

Material* CrankelMutationEffect::Current() const {
  const OverrideMaterial* own = material.get();
  return own ? own->currentMaterial.get() : nullptr;
}

// Keeps the material's own colour to give it back after the flash, unless it already shows the flash's.
void CrankelMutationEffect::SetUpColor(Material& current) {
  if (!setUpColor) return;
  const Color before = current.GetColor("_Color");
  // If Appear follows Mutate, it finds mutationColor on the material. Storing that would make the
  // fall give back the flash's tint, so the colour saved by Mutate is kept.
  if (before != mutationColor) restColor = before;
  current.SetColor("_Color", mutationColor);
}

void CrankelMutationEffect::Mutate() {
  Material* current = Current();
  if (!current) return;
  SetUpColor(*current);
  current->SetFloat("_Intensity", 0);
  StartRoutine(Rise());
}

void CrankelMutationEffect::Appear() {
  Material* current = Current();
  if (!current) return;
  SetUpColor(*current);
  current->SetFloat("_Intensity", intensity);
  StartRoutine(Fall());
}

void CrankelMutationEffect::HideBody() {
  if (SceneObject* shown = body.get()) shown->SetActive(false);
}

// Each routine writes to the material in use when it steps, so a variant applied meanwhile takes the value.
Routine CrankelMutationEffect::Rise() {
  for (float value = 0; value < intensity;) {
    // With intensity 1, speed 10 and frames of 0.03 s the value goes 0.3, 0.6, 0.9 and then 1, as
    // min cuts off 1.2. Landing exactly on `intensity` ends the loop.
    value = std::min(value + mutationSpeed * world().clock().delta(), intensity);
    if (Material* current = Current()) current->SetFloat("_Intensity", value);
    co_await NextFrame();
  }
}

Routine CrankelMutationEffect::Fall() {
  for (float value = intensity; value > 0;) {
    value = std::max(value - appearSpeed * world().clock().delta(), 0.0f);
    if (Material* current = Current()) current->SetFloat("_Intensity", value);
    co_await NextFrame();
  }
  // Runs one frame after the value reached 0, so the tint changes back when the glow is already
  // out.
  if (Material* current = Current(); current && setUpColor) current->SetColor("_Color", restColor);
}

}  // namespace crankels
