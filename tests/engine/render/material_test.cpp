/*
 * Checks that a material keeps its own parameter values, falls back to its shader's defaults and
 * packs what the shader reads into per-vertex slots, and that a gradient interpolates its colour
 * and alpha keys separately.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/gradient.h"

namespace crankels {
namespace {

TEST(Material, ACopyChangesAloneAndCarriesItsParametersToTheVertices) {
  Material base(*Shader::Find("Cutout"));
  base.SetColor("_Color", Color{1, 0.5f, 0.25f, 1});
  auto copy = base.Copy();
  copy->SetVector("_CutoutPos", {3, 4, 0, 0});
  copy->SetFloat("_CutoutSize", 1.5f);
  copy->SetFloat("_FalloffSize", 0.5f);
  EXPECT_EQ(base.GetVector("_CutoutPos"), glm::vec4(0.0f));
  EXPECT_EQ(copy->GetColor("_Color"), (Color{1, 0.5f, 0.25f, 1}));
  // The slots pack several parameters into one vector: x and y of the position, then the size,
  // then the falloff. The other two components of the position are not carried.
  EXPECT_EQ(copy->vertexParams().slots, glm::vec4(3, 4, 1.5f, 0.5f));
  EXPECT_EQ(copy->vertexParams().tint, (Color{1, 0.5f, 0.25f, 1}));
}

TEST(Material, UnsetParametersReadAsTheShadersDefaults) {
  Material grow(*Shader::Find("Grow"));
  EXPECT_FLOAT_EQ(grow.GetFloat("_Grow"), 1.0f);
  EXPECT_EQ(grow.GetInt("_InvertGrow"), 0);
  grow.SetInt("_InvertGrow", 1);
  EXPECT_EQ(grow.GetInt("_InvertGrow"), 1);
  // The integer 1 reaches the vertices as a float, in the slot after _Grow.
  EXPECT_FLOAT_EQ(grow.vertexParams().slots.y, 1.0f);
  // A parameter the shader does not read is kept but draws nothing.
  EXPECT_FALSE(grow.HasProperty("_Intensity"));
  grow.SetFloat("_Intensity", 2);
  EXPECT_TRUE(grow.HasProperty("_Intensity"));
  EXPECT_FLOAT_EQ(grow.GetFloat("_Intensity"), 2);
  EXPECT_EQ(grow.vertexParams().slots, glm::vec4(1, 1, 0, 0));
}

TEST(Material, EveryNamedParameterOfTheGameHasAShader) {
  for (const char* name : {"_Color", "_Intensity", "_DissolveIntensity", "_CutoutPos", "_CutoutSize", "_FalloffSize",
                           "_Fill", "_Grow", "_InvertGrow"}) {
    bool found = false;
    for (const Shader* shader : Shader::All()) found = found || shader->Param(name);
    EXPECT_TRUE(found) << name;
  }
}

TEST(Gradient, BlendsBetweenKeysAndHoldsOutsideThem) {
  Gradient gradient;
  gradient.colorKeys = {{Color{1, 0, 0, 1}, 0.2f}, {Color{0, 0, 1, 1}, 0.6f}};
  gradient.alphaKeys = {{1, 0}, {0, 1}};
  const struct {
    float time;
    Color expected;
  } cases[] = {{0.0f, {1, 0, 0, 1}}, {0.4f, {0.5f, 0, 0.5f, 0.6f}}, {1.0f, {0, 0, 1, 0}}, {-3.0f, {1, 0, 0, 1}}};
  // At 0.4 the time is halfway between the colour keys at 0.2 and 0.6, giving half red and half
  // blue, while alpha has run 0.4 of its way from 1 to 0, giving 0.6.
  for (const auto& c : cases) {
    const Color got = gradient.Evaluate(c.time);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5) << c.time;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5) << c.time;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5) << c.time;
  }
  gradient.mode = Gradient::Mode::Fixed;
  // Fixed mode holds the earlier key until the next is reached: 0.5 still gives full red, where
  // blending would give 0.25.
  EXPECT_EQ(gradient.Evaluate(0.5f).r, 1.0f);
  EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
}

}  // namespace
}  // namespace crankels
