/*
 * Draws small scenes through HeadlessHost into an off-screen picture and checks single pixels,
 * draw counts and texture lifetimes. The OffscreenShot fixture sets up the host, a camera and two
 * squares, and each test adds its own objects before calling Frame, which has to run before pixels
 * or statistics mean anything. Those tests are skipped where no off-screen GL is available. The
 * remaining ones need no picture: they cover a host that does not draw and a process stopped by a
 * signal.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/fixture_atlas.h"
#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A blue backdrop with a red square in the left half and a white square tinted green in the right half.
class OffscreenShot : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<HeadlessHost>(HeadlessOptions{true, {96, 64}});
    // A skip in SetUp also keeps the test body from running, so the tests can use the renderer and
    // the GL device without checking for them.
    if (!host_->drawing()) GTEST_SKIP() << "no off-screen GL here: " << host_->error();
    host_->Attach(world_);
    SceneObject& eye = world_.CreateObject("Camera");
    eye.transform().position = {0, 0, -10};
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = Color{0, 0, 1, 1};
    Add(red_->Find("square"), {-3, 0, 0}, Color::White());
    Add(white_->Find("square"), {3, 0, 0}, Color{0, 1, 0, 1});
  }
  // The renderer is returned so that a test can still change its material, or reach its object to
  // rescale or hide it.
  SpriteRenderer& Add(SpritePtr sprite, glm::vec3 at, Color color) {
    SceneObject& object = world_.CreateObject("Square");
    object.transform().position = at;
    object.transform().scale = {20, 20, 1};  // 3.2 units across
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.color = color;
    return renderer;
  }
  static const std::uint8_t* Pixel(const Bitmap& image, int x, int y) { return image.At(x, y); }

  // Declared before host_, so it is destroyed after the host that was attached to it.
  World world_;
  std::unique_ptr<HeadlessHost> host_;
  std::shared_ptr<Atlas> red_ = testing::MakeFixtureAtlas("red", {"square"}, 255, 0, 0);
  std::shared_ptr<Atlas> white_ = testing::MakeFixtureAtlas("white", {"square"});
};

TEST_F(OffscreenShot, AScreenshotShowsTheDrawnSprites) {
  host_->Frame(world_);
  EXPECT_EQ(host_->renderer()->stats().drawCalls, 1);  // two atlases, one call
  const std::string path = (std::filesystem::temp_directory_path() / "crankels_host_shot.png").string();
  std::string error;
  ASSERT_TRUE(host_->SaveScreenshot(path, error)) << error;
  const Bitmap shot = LoadPng(path, error);
  std::filesystem::remove(path);
  ASSERT_EQ(shot.width, 96);
  ASSERT_EQ(shot.height, 64);
  // At 64 pixels for 12 units the squares centre on x 32 and 64 and reach about 8.5 pixels to each
  // side. Pixels 24 and 72 therefore lie just inside their outer edges, and 48 falls in the gap
  // between them.
  const struct {
    int x, y;
    int r, g, b;
  } expected[] = {
      {2, 2, 0, 0, 255}, {93, 61, 0, 0, 255}, {48, 32, 0, 0, 255}, {24, 32, 255, 0, 0}, {72, 32, 0, 255, 0}};
  for (const auto& e : expected) {
    const std::uint8_t* p = Pixel(shot, e.x, e.y);
    EXPECT_NEAR(p[0], e.r, 2) << e.x << "," << e.y;
    EXPECT_NEAR(p[1], e.g, 2) << e.x << "," << e.y;
    EXPECT_NEAR(p[2], e.b, 2) << e.x << "," << e.y;
  }
}

// Eleven pages, more than one call takes: a row of nine small squares of their own colours below the two, and an
// additive square that adds its red to the blue backdrop above them.
TEST_F(OffscreenShot, EachQuadSamplesItsOwnPageAcrossBatchesAndAdditiveAddsItsColour) {
  std::vector<std::shared_ptr<Atlas>> pages;
  for (int i = 0; i < 9; ++i) {
    // Neighbouring pages differ by 20 in red and in green, far more than the tolerance of 2, so a
    // quad that samples the wrong page is noticed.
    pages.push_back(testing::MakeFixtureAtlas("page" + std::to_string(i), {"square"},
                                              static_cast<std::uint8_t>(40 + 20 * i),
                                              static_cast<std::uint8_t>(255 - 20 * i), 0));
    Add(pages.back()->Find("square"), {-5.0f + 1.25f * static_cast<float>(i), -2.5f, 0}, Color::White())
        .object()
        .transform()
        .scale = {5, 5, 1};
  }
  auto additive = std::make_shared<Material>(Shader::Additive());
  Add(white_->Find("square"), {0, 3, 0}, Color{0.5f, 0, 0, 1}).material = additive;
  host_->Frame(world_);
  // Nine new pages and the fixture's two make eleven, which takes two calls. The additive square
  // uses the white page again and must not cost a third.
  EXPECT_EQ(host_->renderer()->stats().drawCalls, 2);
  const Bitmap shot = host_->glDevice()->ReadPixels();
  for (int i = 0; i < 9; ++i) {
    // The camera shows twelve units over the 64 pixels' height.
    const float x = -5.0f + 1.25f * static_cast<float>(i);
    // The first square, at x = -5, lies 26.7 pixels left of the centre and is read at 48 - 27 =
    // 21. Rows count downwards, so y = -2.5 falls near row 32 + 13 = 45.
    const std::uint8_t* p = Pixel(shot, 48 + static_cast<int>(std::lround(x * 64 / 12)), 45);
    EXPECT_NEAR(p[0], 40 + 20 * i, 2) << "page " << i;
    EXPECT_NEAR(p[1], 255 - 20 * i, 2) << "page " << i;
    EXPECT_NEAR(p[2], 0, 2) << "page " << i;
  }
  const std::uint8_t* added = Pixel(shot, 48, 16);
  // Half of full red is 127.5, added to a backdrop without red. The blue stays at 255, where
  // normal blending would have covered it.
  EXPECT_NEAR(added[0], 128, 3);
  EXPECT_NEAR(added[1], 0, 2);
  EXPECT_NEAR(added[2], 255, 2);
}

TEST_F(OffscreenShot, EveryShaderCompilesAndDraws) {
  for (const Shader* shader : Shader::All()) {
    auto material = std::make_shared<Material>(*shader);
    Add(white_->Find("square"), {0, -2, -1}, Color::White()).material = material;
  }
  LogCapture log;
  host_->Frame(world_);
  EXPECT_EQ(log.errors(), 0) << log.text();
  // One renderer for each shader, plus the two squares from SetUp.
  EXPECT_EQ(host_->renderer()->stats().renderers, static_cast<int>(Shader::All().size()) + 2);
}

// A page four texels wide, one colour to a column, drawn some fifty pixels wide over the blue backdrop: the GL
// holds it a texel wider (no side of a power of two), and each column must still fall where it lies in the
// picture, the last one up to the quad's edge.
TEST_F(OffscreenShot, APageWithSidesOfPowersOfTwoSamplesAsThePicture) {
  const std::uint8_t columns[4][3] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 255}, {255, 255, 0}};
  Bitmap image(4, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* texel = image.At(x, y);
      std::copy(columns[x], columns[x] + 3, texel);
      texel[3] = 255;
    }
  Sprite sprite;
  sprite.name = "columns";
  sprite.texture = std::make_shared<Texture>("columns", std::move(image));
  sprite.width = sprite.height = 4;
  sprite.pivot = {2, 2};
  Add(std::make_shared<const Sprite>(sprite), {0, 0, 0}, Color::White()).object().transform().scale = {225, 225, 1};
  host_->Frame(world_);
  const Bitmap shot = host_->glDevice()->ReadPixels();
  // Red and green are tested as well as blue, because the white column also has full blue.
  const auto backdrop = [&](int x) {
    const std::uint8_t* p = Pixel(shot, x, 32);
    return p[0] < 8 && p[1] < 8 && p[2] > 247;
  };
  int left = 0;
  int right = shot.width - 1;
  while (left < right && backdrop(left)) ++left;
  while (right > left && backdrop(right)) --right;
  // Both scans stop at the first pixel that is not backdrop. If nothing was drawn they meet, and
  // the difference of 0 fails here.
  ASSERT_GT(right - left, 40);
  // The right pixel belongs to the quad, hence the added one. With left 24 and right 71 a column
  // is 12 pixels wide, and the samples fall on 30, 42, 54 and 66, the middle of each column.
  const float columnWidth = static_cast<float>(right + 1 - left) / 4;
  for (int column = 0; column < 4; ++column) {
    const int x = left + static_cast<int>(columnWidth * (static_cast<float>(column) + 0.5f));
    const std::uint8_t* p = Pixel(shot, x, 32);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(p[channel], columns[column][channel], 8) << "column " << column << ", channel " << channel;
  }
  // The outermost pixel must still be the yellow of the last column, without a trace of the extra
  // texel beside it.
  const std::uint8_t* edge = Pixel(shot, right, 32);
  EXPECT_NEAR(edge[0], 255, 8);
  EXPECT_NEAR(edge[1], 255, 8);
  EXPECT_NEAR(edge[2], 0, 8);
}

TEST_F(OffscreenShot, AFilePageNotDrawnForAWhileLeavesTheGlAndComesBackWhenDrawn) {
  const std::string path = (std::filesystem::temp_directory_path() / "crankels_idle_page.png").string();
  Bitmap red(16, 16, 4);
  for (std::size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
  std::string error;
  ASSERT_TRUE(WritePng(path, red, error)) << error;
  // This page is made from a path and a size instead of pixels, so the file has to exist when the
  // page is drawn.
  auto page = std::make_shared<Texture>("idle", path, 16, 16);
  Sprite sprite;
  sprite.name = "square";
  sprite.texture = page;
  sprite.width = sprite.height = 16;
  sprite.pivot = {8, 8};
  SpriteRenderer& square = Add(std::make_shared<const Sprite>(sprite), {0, 0, 0}, Color::White());

  host_->Frame(world_);
  EXPECT_NE(page->glName, 0u);
  // Hiding the object keeps the page alive through its sprite while nothing draws it.
  square.object().SetActive(false);
  // Runs 60 frames past the idle limit, so the test does not depend on the exact frame of the
  // release.
  for (std::uint64_t frame = 0; frame < GlDevice::idleFramesBeforeRelease + 60; ++frame) host_->Frame(world_);
  EXPECT_EQ(page->glName, 0u);

  square.object().SetActive(true);
  host_->Frame(world_);
  EXPECT_NE(page->glName, 0u);
  const Bitmap shot = host_->glDevice()->ReadPixels();
  // The file is removed only now, because the page may have to be read from it again after its
  // release.
  std::filesystem::remove(path);
  const std::uint8_t* middle = Pixel(shot, 48, 32);
  EXPECT_NEAR(middle[0], 255, 2);
  EXPECT_NEAR(middle[1], 0, 2);
  EXPECT_NEAR(middle[2], 0, 2);
}

TEST(HeadlessHost, WithoutDrawingItStillBatchesAndRecordsServiceCalls) {
  HeadlessHost host;
  EXPECT_FALSE(host.drawing());
  World world;
  Renderer& renderer = host.Attach(world);
  world.CreateObject("Camera").AddComponent<Camera>();
  auto atlas = testing::MakeFixtureAtlas("a", {"s"});
  for (int i = 0; i < 3; ++i) world.CreateObject("s").AddComponent<SpriteRenderer>().sprite = atlas->Find("s");
  host.Frame(world);
  // Three sprites from one atlas make three quads in a single call, counted even though nothing
  // reaches a GL.
  EXPECT_EQ(renderer.stats().quads, 3u);
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  std::string error;
  EXPECT_FALSE(host.SaveScreenshot("unused.png", error));
  EXPECT_FALSE(error.empty());
  int quits = 0;
  Subscription heard = host.devices().app->quitRequested.Subscribe([&] { ++quits; });
  host.devices().app->Quit();
  host.devices().app->Quit();
  // The second Quit must not notify the listeners again.
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(host.quitAsked());
  EXPECT_TRUE(host.devices().app->OpenLink("licences.html"));
  // The headless host records the link, so a test can see what would have been opened.
  EXPECT_EQ(host.openedLinks(), std::vector<std::string>{"licences.html"});
}

// A tool run without a window (a bench, a walk's worker) ends on SIGTERM instead of waiting for a quit event that
// nothing reads.
TEST(HeadlessHostDeathTest, AStopSignalEndsTheProcess) {
  // In this style the child runs the test program afresh instead of going on from a fork, so
  // threads started by earlier tests cannot disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process must die of the signal itself. If raise returned, the exit with 0 after it would
  // fail the test.
  EXPECT_EXIT(
      {
        HeadlessHost host(HeadlessOptions{true, {16, 16}});
        std::raise(SIGTERM);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace crankels
