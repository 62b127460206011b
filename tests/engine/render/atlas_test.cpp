/*
 * Checks how an atlas description in JSON becomes sprites, and how the catalog loads a folder of
 * such files. The fixture gives each test a temporary folder with a real page image, because
 * parsing fails when a listed page is not there. Parse returns null on failure and puts the reason
 * in `error`, which the tests search for the offending field.
 */
#include "engine/render/atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/sprite_catalog.h"

namespace crankels {
namespace {

// A folder with one 128 x 64 page, as the baker leaves it.
class AtlasFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not remove each other's
    // files.
    folder_ = std::filesystem::temp_directory_path() /
              ("crankels_atlas_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    std::string error;
    // The size matters to the tests: texture coordinates and the check of sprite rectangles are
    // worked out against 128 x 64. A fatal failure here keeps the test body from running.
    ASSERT_TRUE(WritePng((folder_ / "ui_0.png").string(), Bitmap(128, 64), error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::shared_ptr<Atlas> Parse(const std::string& text, std::string& error) {
    return Atlas::Parse(text, "ui", folder_.string(), error);
  }
  std::filesystem::path folder_;
};

TEST_F(AtlasFile, ReadsSpritesWithPivotsBordersAndScale) {
  std::string error;
  auto atlas = Parse(R"({"pixelsPerUnit": 50, "pages": ["ui_0.png"], "sprites": {
      "button": {"page": 0, "x": 64, "y": 0, "w": 64, "h": 32, "pivot": [32, 30], "border": [8, 4, 8, 4]},
      "dot": {"page": 0, "x": 0, "y": 0, "w": 10, "h": 10, "pivot": [5, 5]}}})",
                     error);
  ASSERT_TRUE(atlas) << error;
  const SpritePtr button = atlas->Find("button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->texture, atlas->pages()[0]);
  // The button starts at x = 64 of 128 and ends at y = 32 of 64, which makes both values 0.5.
  // Texture y counts down from the top of the page.
  EXPECT_FLOAT_EQ(button->uvMin().x, 0.5f);
  EXPECT_FLOAT_EQ(button->uvMax().y, 0.5f);
  EXPECT_TRUE(button->sliced());
  // 64 x 32 pixels at 50 to the unit, pivot 2 pixels above the bottom edge.
  const glm::vec4 bounds = button->bounds();
  // The order is left, bottom, right, top, relative to the pivot: -32/50, -2/50, 32/50 and 30/50.
  EXPECT_FLOAT_EQ(bounds.x, -0.64f);
  EXPECT_FLOAT_EQ(bounds.y, -0.04f);
  EXPECT_FLOAT_EQ(bounds.z, 0.64f);
  EXPECT_FLOAT_EQ(bounds.w, 0.60f);
  EXPECT_FALSE(atlas->Find("dot")->sliced());
  EXPECT_FALSE(atlas->Find("missing"));
}

TEST_F(AtlasFile, RefusesBrokenDescriptionsNamingTheField) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {"not json", "not a JSON object"},
      {R"({"pages": [], "sprites": {}})", "pages"},
      {R"({"pages": ["gone.png"], "sprites": {}})", "pages[0]"},
      {R"({"pages": ["ui_0.png"], "sprites": {"a": {"page": 1, "x": 0, "y": 0, "w": 8, "h": 8, "pivot": [0, 0]}}})",
       "sprites.a.page"},
      {R"({"pages": ["ui_0.png"], "sprites": {"a": {"page": 0, "x": 100, "y": 0, "w": 64, "h": 8, "pivot": [0, 0]}}})",
       "sprites.a: the rectangle lies outside"},
      {R"({"pages": ["ui_0.png"], "sprites": {"a": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8}}})", "sprites.a.pivot"},
      {R"({"pages": ["ui_0.png"], "sprites": {"a": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8, "pivot": [0, 0],
          "border": [5, 0, 5, 0]}}})",
       "sprites.a.border"},
      {R"({"pixelsPerUnit": 0, "pages": ["ui_0.png"], "sprites": {}})", "pixelsPerUnit"},
  };
  // Each text has one thing wrong, so the message can be tied to it. For instance x = 100 with w =
  // 64 ends at 164 on a page 128 wide, and borders of 5 and 5 do not fit a sprite 8 wide.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST_F(AtlasFile, CatalogFindsSpritesByAtlasAndNameAndReportsBrokenFiles) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // LoadFolder reads it.
  std::ofstream(folder_ / "ui.json") << R"({"pages": ["ui_0.png"], "sprites": {
      "coin": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8, "pivot": [4, 4]}}})";
  std::ofstream(folder_ / "broken.json") << R"({"pages": ["ui_0.png"]})";
  std::vector<std::string> errors;
  // The catalog is shared by the whole process. Clearing it first keeps sprites loaded elsewhere
  // out of the lookups, and clearing it again at the end leaves none behind.
  SpriteCatalog::Clear();
  EXPECT_EQ(SpriteCatalog::LoadFolder(folder_.string(), errors), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken.json: sprites"), std::string::npos) << errors[0];
  EXPECT_TRUE(SpriteCatalog::Find("coin"));
  // The prefix comes from the file name, ui.json; the bare name works as well.
  EXPECT_TRUE(SpriteCatalog::Find("ui/coin"));
  EXPECT_FALSE(SpriteCatalog::Find("other/coin"));
  SpriteCatalog::Clear();
}

}  // namespace
}  // namespace crankels
