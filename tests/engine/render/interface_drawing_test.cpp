/*
 * Checks how interface sprites and glyphs are measured, and how quads laid out from the top of the
 * screen become clipped vertices measured from the bottom. The sprites come from the shared
 * catalog, which is cleared before and after use.
 */
#include "engine/render/interface_drawing.h"

#include <gtest/gtest.h>

#include "engine/render/fixture_atlas.h"
#include "engine/render/font.h"
#include "engine/render/sprite_catalog.h"

namespace crankels {
namespace {

TEST(InterfaceDrawing, MeasuresCatalogSpritesAndFlipsAndCutsQuadsForTheOverlay) {
  SpriteCatalog::Clear();
  SpriteCatalog::Add(testing::MakeFixtureAtlas("ui", {"panel"}));
  InterfaceResources resources(Font::Default());
  const SpriteMetrics panel = resources.Sprite("panel");
  ASSERT_TRUE(panel.found);
  EXPECT_EQ(panel.size, glm::vec2(16, 16));
  EXPECT_EQ(panel.pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_FALSE(resources.Sprite("missing").found);

  const std::string name = "panel";
  UiDrawList quads;
  UiQuad quad;
  quad.kind = UiQuad::Kind::Sprite;
  // The quad holds a pointer to the name, so both name strings must live until AppendInterface has
  // run.
  quad.sprite = &name;
  quad.corners = {glm::vec2(0, 100), glm::vec2(0, 0), glm::vec2(100, 0), glm::vec2(100, 100)};
  quad.clip = {50, 0, 1000, 1000};  // the left half is cut away
  quads.quads.push_back(quad);
  const std::string gone = "gone";
  quad.sprite = &gone;
  quads.quads.push_back(quad);
  DrawList list;
  AppendInterface(list, quads, nullptr, {200, 400});
  ASSERT_EQ(list.quadCount(), 1u);
  // The output order differs from the input corners: vertex 1 is on the right edge, while corner 1
  // is the upper left.
  const Vertex* v = list.vertices().data();
  EXPECT_FLOAT_EQ(v[0].position.x, 50);
  EXPECT_FLOAT_EQ(v[0].position.y, 300);  // 100 pixels down from the top of a 400 pixel screen
  EXPECT_FLOAT_EQ(v[2].position.y, 400);
  // Half the sprite's 16 pixels of a 64 pixel page remain.
  EXPECT_FLOAT_EQ(v[0].uv.x, 8.0f / 64);
  EXPECT_FLOAT_EQ(v[1].uv.x, 16.0f / 64);
  SpriteCatalog::Clear();

  // Glyph checks run just where the default font can be loaded.
  if (auto font = Font::Default()) {
    const GlyphMetrics a = resources.Glyph(U'a', 20);
    EXPECT_TRUE(a.found);
    EXPECT_GT(a.advance, 5);
    EXPECT_FALSE(resources.Glyph(U'\U0001F475', 20).found);
    EXPECT_NEAR(resources.LineHeight(20), font->lineHeight() * 20, 1e-4);
  }
}

}  // namespace
}  // namespace crankels
