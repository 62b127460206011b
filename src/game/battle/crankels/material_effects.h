#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace crankels {

class SceneObject;
class SpriteRenderer;

// A character's own copy of its material, put on every listed renderer, so that a tint or a glow of one
// character never reaches another. `baseMaterial` and the variants in `materials` name built-in shaders.
// ApplyMaterial(index) puts a fresh copy of that variant on the renderers (the Crankel: 0 the warning glow, 1 its
// normal look again); ApplyMaterial() puts the shared base material itself back.
class OverrideMaterial : public Component {
  CRANKELS_COMPONENT(OverrideMaterial)
 public:
  std::string baseMaterial = "Sprite";
  std::vector<Handle<SpriteRenderer>> renderers;
  std::vector<std::string> materials;
  MaterialPtr currentMaterial;

  void ApplyMaterial(int index);
  void ApplyMaterial();

 protected:
  void OnCreate() override;

 private:
  void PutOnRenderers(const MaterialPtr& material) const;
  BOOST_DESCRIBE_CLASS(OverrideMaterial, (), (baseMaterial, renderers, materials), (), ())
};

// The look of a selected Crankel: its private material takes one of `selectedColors` while it is selected and
// `normal` otherwise.
class SelectedCharacter : public Component {
  CRANKELS_COMPONENT(SelectedCharacter)
 public:
  Handle<OverrideMaterial> material;
  std::vector<Color> selectedColors;
  Color normal = Color::White();

  void SetSelected(bool selected, int index);

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(SelectedCharacter, (), (material, selectedColors, normal), (), ())
};

// The flash of a mutation's last seconds, in two halves: Mutate raises "_Intensity" of the private material from
// 0 to `intensity` at `mutationSpeed` a second, Appear lets it fall from `intensity` to 0 at `appearSpeed`. With
// `setUpColor` both first set "_Color" to `mutationColor`, and the fall gives the material back the colour it had
// before once it reaches 0, so no tint lingers between two flashes. The two never stop each other: while both run,
// each writes its own value every frame until it reaches its end.
class CrankelMutationEffect : public Component {
  CRANKELS_COMPONENT(CrankelMutationEffect)
 public:
  Handle<OverrideMaterial> material;
  Color mutationColor{1.0f, 0.6f, 0.9f, 1.0f};
  bool setUpColor = true;
  float intensity = 1;
  float mutationSpeed = 10;
  float appearSpeed = 5;
  Handle<SceneObject> body;
  Color restColor = Color::White();  // the colour the flash gives back

  void Mutate();
  void Appear();
  // An animation event: hides the body.
  void HideBody();

 private:
  Material* Current() const;
  void SetUpColor(Material& current);
  Routine Rise();
  Routine Fall();
  BOOST_DESCRIBE_CLASS(CrankelMutationEffect, (),
                       (material, mutationColor, setUpColor, intensity, mutationSpeed, appearSpeed, body, HideBody), (),
                       ())
};

}  // namespace crankels
