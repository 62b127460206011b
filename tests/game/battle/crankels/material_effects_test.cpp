/*
 * Drives two characters through the components that change how they are drawn and reads the
 * results back from their materials. OverrideMaterial puts a private material copy on a
 * character's renderers; SelectedCharacter and CrankelMutationEffect then write colour and
 * intensity into whichever copy is current. The second character shows that nothing spills over
 * from the first. Changing the variant replaces the copy, so the tests swap first and set colours
 * afterwards.
 */
#include "game/battle/crankels/material_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels::testing {
namespace {

// A sixteenth of a second is exact in binary, so stepped values such as 4 * 0.0625 = 0.25 gather
// no rounding error.
constexpr float step = 0.0625f;

// Two characters of two drawn parts each, every one with its own OverrideMaterial, a selected look and a glow.
class MaterialEffects : public ::testing::Test {
 protected:
  struct Character {
    std::vector<SpriteRenderer*> parts;
    OverrideMaterial* material = nullptr;
    SelectedCharacter* selected = nullptr;
    CrankelMutationEffect* glow = nullptr;
  };

  void SetUp() override {
    // Stays open to the end of SetUp, so the components are linked and filled in before
    // construction closes.
    World::Construction construction(world_);
    for (Character* character : {&a_, &b_}) {
      SceneObject& root = world_.CreateObject("Character");
      character->material = &root.AddComponent<OverrideMaterial>();
      character->material->materials = {"Glow", "Sprite"};
      for (int i = 0; i < 2; ++i) {
        SpriteRenderer& part = world_.CreateObject("Part", &root).AddComponent<SpriteRenderer>();
        character->parts.push_back(&part);
        character->material->renderers.emplace_back(&part);
      }
      character->selected = &root.AddComponent<SelectedCharacter>();
      character->selected->material = character->material;
      character->selected->selectedColors = {{1, 0.9f, 0.6f, 1}, {0.5f, 1, 0.5f, 1}};
      character->selected->normal = {0.9f, 0.9f, 0.9f, 1};
      character->glow = &root.AddComponent<CrankelMutationEffect>();
      character->glow->material = character->material;
      character->glow->mutationColor = {1, 0.5f, 0.8f, 1};
      character->glow->intensity = 1;
      character->glow->mutationSpeed = 4;  // a quarter a step
      character->glow->appearSpeed = 2;    // an eighth a step
    }
  }
  static float Intensity(const Character& character) {
    // Looks up the current material at each call, because ApplyMaterial replaces it and a kept
    // pointer would show the old copy.
    return character.material->currentMaterial->GetFloat("_Intensity");
  }
  static Color Tint(const Character& character) { return character.material->currentMaterial->GetColor("_Color"); }

  World world_;
  Character a_;
  Character b_;
};

TEST_F(MaterialEffects, EachCharacterDrawsWithItsOwnCopy) {
  for (const Character* character : {&a_, &b_}) {
    ASSERT_NE(character->material->currentMaterial, nullptr);
    EXPECT_EQ(&character->material->currentMaterial->shader(), &Shader::Sprite());
    for (const SpriteRenderer* part : character->parts) EXPECT_EQ(part->material, character->material->currentMaterial);
  }
  EXPECT_NE(a_.material->currentMaterial, b_.material->currentMaterial);
  EXPECT_NE(a_.material->currentMaterial, Material::Default(Shader::Sprite()));

  world_.Frame(step);
  EXPECT_EQ(Tint(a_), a_.selected->normal) << "the normal colour is set on the first frame";
  a_.selected->SetSelected(true, 1);
  EXPECT_EQ(Tint(a_), a_.selected->selectedColors[1]);
  EXPECT_EQ(Tint(b_), b_.selected->normal) << "another character keeps its look";
  a_.selected->SetSelected(false, 7);
  EXPECT_EQ(Tint(a_), a_.selected->normal) << "deselecting ignores the index";
  a_.selected->SetSelected(true, 7);
  EXPECT_EQ(Tint(a_), a_.selected->normal) << "a colour that is not there changes nothing";
}

TEST_F(MaterialEffects, EveryVariantIsAFreshCopyAndTheBaseIsShared) {
  // Holding the first copy here keeps it alive after the swap, so its use count can be read below:
  // 1 means only this variable is left.
  const MaterialPtr first = a_.material->currentMaterial;
  a_.material->ApplyMaterial(0);
  const MaterialPtr glow = a_.material->currentMaterial;
  EXPECT_EQ(&glow->shader(), Shader::Find("Glow"));
  EXPECT_EQ(a_.parts[0]->material, glow);
  EXPECT_EQ(first.use_count(), 1) << "the replaced copy is no longer on any renderer";
  a_.material->ApplyMaterial(0);
  EXPECT_NE(a_.material->currentMaterial, glow);
  a_.material->ApplyMaterial(5);
  EXPECT_EQ(a_.parts[1]->material, a_.material->currentMaterial) << "a variant that is not there changes nothing";
  a_.material->ApplyMaterial();
  EXPECT_EQ(a_.parts[0]->material, Material::Default(Shader::Sprite()));
  EXPECT_EQ(b_.parts[0]->material, b_.material->currentMaterial);
}

TEST_F(MaterialEffects, TheGlowRisesAndFallsAndBothHalvesRunSideBySide) {
  // The first frame writes the normal colour. Were it run after the colour is set below, it would
  // wipe out the tint the test expects back.
  world_.Frame(step);
  a_.material->ApplyMaterial(0);
  a_.material->currentMaterial->SetColor("_Color", {0.9f, 0.8f, 0.7f, 1});
  a_.glow->Mutate();
  EXPECT_EQ(Tint(a_), a_.glow->mutationColor);
  EXPECT_FLOAT_EQ(Intensity(a_), 0.25f) << "the rise's first step runs at once";
  world_.Frame(step);
  EXPECT_FLOAT_EQ(Intensity(a_), 0.5f);
  a_.glow->Appear();
  // The peak of 1 less one step of 2 * 0.0625 gives 0.875, although the rise had only got to 0.5.
  EXPECT_FLOAT_EQ(Intensity(a_), 0.875f) << "the fall starts from the peak";
  // Both write each frame, the fall last, until each has reached its own end.
  std::vector<float> seen;
  // From 0.875 the fall needs seven more frames of an eighth to reach 0; ten leave room. In the
  // second of them the rise stands at 1 and the fall at 0.625, and the value read is the fall's.
  for (int i = 0; i < 10; ++i) {
    world_.Frame(step);
    seen.push_back(Intensity(a_));
  }
  EXPECT_FLOAT_EQ(seen[0], 0.75f);
  EXPECT_FLOAT_EQ(seen[1], 0.625f);
  EXPECT_FLOAT_EQ(seen.back(), 0.0f);
  // Appear started while the tint was already mutationColor. Getting the earlier colour back shows
  // that the overlap did not make the flash colour the one to restore.
  EXPECT_EQ(Tint(a_), (Color{0.9f, 0.8f, 0.7f, 1})) << "no tint is left between two flashes";
  EXPECT_FLOAT_EQ(Intensity(b_), 0.0f);

  // With no colour set-up the material keeps its own; a peak of 0 gives no change at all.
  b_.material->ApplyMaterial(0);
  b_.material->currentMaterial->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
  b_.glow->setUpColor = false;
  b_.glow->intensity = 0;
  b_.glow->Appear();
  world_.Frame(step);
  EXPECT_EQ(Tint(b_), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FLOAT_EQ(Intensity(b_), 0.0f);
}

TEST_F(MaterialEffects, HideBodyHidesTheBody) {
  SceneObject& body = world_.CreateObject("Body");
  a_.glow->body = &body;
  a_.glow->HideBody();
  EXPECT_FALSE(body.activeSelf());
}

}  // namespace
}  // namespace crankels::testing
