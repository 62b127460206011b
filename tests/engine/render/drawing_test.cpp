/*
 * Checks the draw list a Renderer builds from a world: which sprites are in it, in what order, how
 * they share batches and where their corners lie. Tests place sprites, call Build with a camera
 * and read back vertices and batches, four vertices to a quad. The camera looks along +z, so a
 * larger z is farther away and drawn earlier within the same layer and order. The fixture sets the
 * shared screen size and sorting layers before anything is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/fixture_atlas.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A world with a camera ten units in front of the origin, looking into the scene, and a renderer without a
// device: what it builds is what would be drawn.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set({800, 450});
    // Listed from back to front. The position in this list is the sort key, so "Default" is 1 and
    // "Characters" is 2.
    SortingLayers::Set({"Background", "Default", "Characters"});
    SceneObject& eye = world_.CreateObject("Camera");
    eye.transform().position = {0, 0, -10};
    camera_ = &eye.AddComponent<Camera>();
  }

  SpriteRenderer& Add(const std::string& name, SpritePtr sprite, glm::vec3 at, const char* layer = "Default",
                      int order = 0) {
    SceneObject& object = world_.CreateObject(name);
    object.transform().position = at;
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingLayer = layer;
    renderer.sortingOrder = order;
    return renderer;
  }

  // The renderers in drawing order, told apart by the x of their first vertex (each test places them at
  // distinct x).
  std::vector<float> OrderByX() {
    DrawList list;
    renderer_.Build(*camera_, list);
    std::vector<float> xs;
    // The first vertex is on the sprite's left edge. Fixture sprites are 16 pixels wide at 100 to
    // the unit with a centred pivot, so adding 0.08 gives back the object's x.
    for (std::size_t quad = 0; quad < list.quadCount(); ++quad)
      xs.push_back(list.vertices()[quad * 4].position.x + 0.08f);
    return xs;
  }

  World world_;
  Camera* camera_ = nullptr;
  // Declared after `world_`, so it is built after the world it refers to and destroyed before it.
  Renderer renderer_{world_};
  std::shared_ptr<Atlas> atlas_ = testing::MakeFixtureAtlas("people", {"head", "body", "hat"});
  std::shared_ptr<Atlas> other_ = testing::MakeFixtureAtlas("props", {"box"});
};

TEST_F(Drawing, SortsByLayerThenOrderThenFarToNear) {
  Add("near", atlas_->Find("head"), {1, 0, 0});
  Add("far", atlas_->Find("head"), {2, 0, 5});
  Add("back", atlas_->Find("head"), {3, 0, -5}, "Background");
  Add("front order", atlas_->Find("head"), {4, 0, 9}, "Default", 5);
  Add("on top layer", atlas_->Find("head"), {5, 0, 20}, "Characters", -100);
  Add("tie first", atlas_->Find("head"), {6, 0, 0});  // same key as "near": kept in order of coming into play
  // Layer outranks order and order outranks depth: 4 follows 6 because of its order of 5 although
  // it lies farther away, and 5 comes last because of its layer although its order is -100.
  EXPECT_EQ(OrderByX(), (std::vector<float>{3, 2, 1, 6, 4, 5}));
}

// A crowd large enough for the sort that big scenes use, with renderers leaving and coming back between frames:
// the same order as a plain comparison sort that keeps ties in order of coming into play.
TEST_F(Drawing, CrowdsSortLikeSmallScenesAfterRenderersLeaveAndReturn) {
  std::vector<SpriteRenderer*> crowd;
  for (int i = 0; i < 300; ++i)
    crowd.push_back(&Add("walker", atlas_->Find("head"), {static_cast<float>(i), 0, static_cast<float>(i % 7)},
                         i % 5 == 0 ? "Characters" : "Default", i % 3));
  for (int i = 0; i < 300; i += 4) crowd[static_cast<std::size_t>(i)]->SetEnabled(false);
  // Building once in between makes the renderer work through the departures before some of the
  // crowd returns; the result itself is not needed.
  OrderByX();
  for (int i = 0; i < 300; i += 8) crowd[static_cast<std::size_t>(i)]->SetEnabled(true);

  struct Expected {
    int layer, order, depth, entered;
    float x;
  };
  std::vector<Expected> expected;
  int entered = 0;
  // Those that never left come first, as they have been in play longest. Of the 300, 75 left and
  // 38 came back, so 263 are drawn.
  for (int i = 0; i < 300; ++i)
    if (i % 4 != 0) expected.push_back({i % 5 == 0 ? 2 : 1, i % 3, i % 7, entered++, static_cast<float>(i)});
  // Coming back counts as entering anew. Walkers 0, 105 and 210 share layer, order and depth; 0
  // left and returned, so it is drawn after the other two.
  for (int i = 0; i < 300; i += 8)
    expected.push_back({i % 5 == 0 ? 2 : 1, i % 3, i % 7, entered++, static_cast<float>(i)});
  // A stable sort leaves equal keys in the order they were pushed, which is the order of coming
  // into play built up above.
  std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;  // far before near
  });
  std::vector<float> xs;
  for (const Expected& e : expected) xs.push_back(e.x);
  EXPECT_EQ(OrderByX(), xs);
}

TEST_F(Drawing, SkipsWhatTheCameraDoesNotDrawOrWhatIsOutOfPlay) {
  Add("shown", atlas_->Find("head"), {1, 0, 0});
  SpriteRenderer& hidden = Add("hidden", atlas_->Find("head"), {2, 0, 0});
  hidden.object().SetLayer(29);
  // Clears the bit of layer 29 alone, so the default layer of the other objects is still drawn.
  camera_->cullingMask = allLayers & ~(LayerMask{1} << 29);
  SpriteRenderer& disabled = Add("disabled", atlas_->Find("head"), {3, 0, 0});
  disabled.SetEnabled(false);
  Add("inactive", atlas_->Find("head"), {4, 0, 0}).object().SetActive(false);
  Add("no sprite", nullptr, {5, 0, 0});
  EXPECT_EQ(OrderByX(), (std::vector<float>{1}));
  // Undoing the two exclusions brings both sprites back, which shows that the layer and the
  // enabled state had kept them out. The inactive object and the one with no sprite stay absent.
  hidden.object().SetLayer(0);
  disabled.SetEnabled(true);
  EXPECT_EQ(OrderByX(), (std::vector<float>{1, 2, 3}));
}

TEST_F(Drawing, TintsAndPrivateMaterialCopiesShareOneBatch) {
  auto glow = std::make_shared<Material>(*Shader::Find("Glow"));
  for (int i = 0; i < 20; ++i) {
    // Both sprites come from one atlas page, so the texture gives no reason to split the batch.
    // The growing z makes the drawing order the reverse of i.
    SpriteRenderer& part = Add("part", atlas_->Find(i % 2 ? "head" : "body"), {i, 0, i * 0.1f});
    part.color = Color{i / 20.0f, 1, 1, 1};
    // Each part gets a material object of its own; the values set on it travel in the vertices, so
    // different objects with one effect can still share a batch.
    part.material = glow->Copy();
    part.material->SetColor("_Color", Color{1, 0, 0, 1});
    part.material->SetFloat("_Intensity", i * 0.05f);
  }
  DrawList list;
  renderer_.Build(*camera_, list);
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].quadCount, 20u);
  // Each quad still carries its own parameters.
  EXPECT_FLOAT_EQ(list.vertices()[4 * 7].slots.x, (19 - 7) * 0.05f);  // drawn far to near
  EXPECT_NE(list.vertices()[0].color, list.vertices()[4].color);
}

// A batch ends when the effect changes or a ninth texture is needed, and slots are numbered afresh
// in the next one. With nine pages, page 8 opens the second batch at slot 0 and page 0, met again,
// takes slot 1. The last quad of the third case cannot rejoin the first batch, since that would
// draw it before the radial fill.
TEST_F(Drawing, ABatchTakesEightTexturesOfOneEffectInDrawingOrder) {
  const auto additive = std::make_shared<Material>(Shader::Additive());
  const auto fill = std::make_shared<Material>(*Shader::Find("RadialFill"));
  std::vector<std::shared_ptr<Atlas>> pages;
  for (int i = 0; i < 9; ++i) pages.push_back(testing::MakeFixtureAtlas("page" + std::to_string(i), {"box"}));
  // Each quad: the fixture page it samples and its material (0 plain, 1 additive, 2 radial fill); drawn far to
  // near, so in this order.
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> quads;
    std::vector<std::uint32_t> quadsPerBatch;
    std::vector<int> slots;  // the texture slot each quad samples within its batch
  } cases[] = {
      {"one page", {{0, 0}, {0, 0}, {0, 0}}, {3}, {0, 0, 0}},
      {"two pages interleaved", {{0, 0}, {1, 0}, {0, 0}, {1, 0}}, {4}, {0, 1, 0, 1}},
      {"additive beside plain, then another effect", {{0, 0}, {1, 1}, {1, 2}, {0, 0}}, {2, 1, 1}, {0, 1, 0, 0}},
      {"a ninth page",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {0, 0}},
       {8, 2},
       {0, 1, 2, 3, 4, 5, 6, 7, 0, 1}},
  };
  for (const auto& c : cases) {
    World world;
    SceneObject& eye = world.CreateObject("Camera");
    eye.transform().position = {0, 0, -10};
    Camera& camera = eye.AddComponent<Camera>();
    for (std::size_t i = 0; i < c.quads.size(); ++i) {
      auto& renderer = world.CreateObject("s").AddComponent<SpriteRenderer>();
      // Each quad is one unit nearer than the one before, which turns the order of the table into
      // the drawing order.
      renderer.object().transform().position = {0, 0, 10.0f - static_cast<float>(i)};
      renderer.sprite = pages[static_cast<std::size_t>(c.quads[i].first)]->Find("box");
      if (c.quads[i].second == 1) renderer.material = additive;
      if (c.quads[i].second == 2) renderer.material = fill;
    }
    Renderer renderer(world);
    DrawList list;
    renderer.Build(camera, list);
    std::vector<std::uint32_t> perBatch;
    for (const DrawBatch& batch : list.batches()) perBatch.push_back(batch.quadCount);
    EXPECT_EQ(perBatch, c.quadsPerBatch) << c.name;
    // Runs on across batches, because the vertices of all batches lie in one list.
    std::size_t quad = 0;
    for (const DrawBatch& batch : list.batches())
      for (std::uint32_t i = 0; i < batch.quadCount; ++i, ++quad) {
        const Vertex& corner = list.vertices()[quad * 4];
        // Fatal, because the slot is used below as an index into the batch's textures.
        ASSERT_LT(corner.style[0], batch.textureCount) << c.name;
        EXPECT_EQ(corner.style[0], c.slots[quad]) << c.name << ", quad " << quad;
        EXPECT_EQ(batch.textures[corner.style[0]],
                  pages[static_cast<std::size_t>(c.quads[quad].first)]->pages()[0].get())
            << c.name << ", quad " << quad;
        const int material = c.quads[quad].second;
        EXPECT_EQ(batch.effect, material == 2 ? Shader::Effect::RadialFill : Shader::Effect::Plain) << c.name;
        // Additive and plain share an effect and differ in this vertex value, which is what lets
        // them sit in one batch.
        EXPECT_EQ(corner.style[1], material == 1 ? 1 : 0) << c.name;
      }
  }
}

TEST_F(Drawing, SpriteQuadFollowsPivotScaleAndFlip) {
  SpriteRenderer& sprite = Add("s", atlas_->Find("hat"), {1, 2, 0});
  sprite.object().transform().scale = {2, 2, 1};
  DrawList list;
  renderer_.Build(*camera_, list);
  ASSERT_EQ(list.quadCount(), 1u);
  // 16 pixels at 100 to the unit, centred pivot, doubled.
  EXPECT_NEAR(list.vertices()[0].position.x, 1 - 0.16f, 1e-5);
  EXPECT_NEAR(list.vertices()[2].position.y, 2 + 0.16f, 1e-5);
  const float u = list.vertices()[0].uv.x;
  sprite.flipX = true;
  renderer_.Build(*camera_, list);
  // Flipping swaps the texture coordinates between left and right and leaves the corners in place:
  // vertex 1 now has the u that vertex 0 had. Reading from index 0 again also relies on Build
  // starting the list afresh.
  EXPECT_FLOAT_EQ(list.vertices()[1].uv.x, u);
  EXPECT_NEAR(list.vertices()[0].position.x, 1 - 0.16f, 1e-5);
}

TEST_F(Drawing, SlicedSpriteKeepsItsBorders) {
  // A copy, so that giving it borders does not change the sprite held by the atlas.
  Sprite panel = *atlas_->Find("body");
  panel.name = "panel";
  panel.border = {4, 4, 4, 4};
  SpriteRenderer& sprite = Add("panel", std::make_shared<Sprite>(panel), {0, 0, 0});
  sprite.drawMode = SpriteDrawMode::Sliced;
  // In units, and it replaces the sprite's natural size. Of the width of 2, the two borders take
  // 0.04 each and the middle stretches over the remaining 1.92.
  sprite.size = {2, 1};
  DrawList list;
  renderer_.Build(*camera_, list);
  ASSERT_EQ(list.quadCount(), 9u);
  // The top-left corner piece stays 4 pixels (0.04 units) wide however far the panel stretches.
  const Vertex* corner = &list.vertices()[0];
  EXPECT_NEAR(corner[1].position.x - corner[0].position.x, 0.04f, 1e-5);
  // The ninth piece ends at the panel's right edge, half the width of 2 from the centred pivot.
  EXPECT_NEAR(list.vertices()[4 * 8 + 1].position.x, 1.0f, 1e-5);
}

}  // namespace
}  // namespace crankels
