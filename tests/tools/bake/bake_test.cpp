/*
 * Tests the packer on its own and then whole bakes, from drawings on disk to the PNG pages and
 * JSON index they become. The bake tests run Baker on the fixture, on a copy of it that they
 * change step by step, or on small drawings written on the spot, and send all output to a Scratch
 * folder. They then read the result back with ReadJson and LoadPage, so they judge the files as a
 * reader of the atlas would find them. The expected numbers hang on the fixture's drawings, so a
 * change there must be matched here.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "bake_error.h"
#include "baker.h"
#include "packer.h"

namespace crankels::bake {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A relative path, so the tests must run from the folder that holds tests/.
const fs::path fixture = "tests/tools/bake/fixture";

// A fresh folder for one test, removed afterwards.
class Scratch {
 public:
  // The process id and the test's name keep tests that run side by side apart. The folder is
  // emptied first because a killed run may have left one behind and process ids come round again.
  // Two Scratch objects alive in one test would share the same folder, so a test holds one at a
  // time.
  Scratch() : path_(fs::temp_directory_path() / ("bake_test_" + std::to_string(::getpid()) + "_" + Name())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  // GoogleTest has a current test only while one is running, so a Scratch cannot be a global.
  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  fs::path path_;
};

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Makes the parent folders first, since an ofstream does not, and replaces a file that is already
// there.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Page {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Rows follow each other without gaps, four bytes a pixel: on a page 10 wide, (3, 2) starts at
  // byte (2 * 10 + 3) * 4 = 92.
  const unsigned char* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

Page LoadPage(const fs::path& file) {
  Page page;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds; `channels` receives the
  // file's own count and is not used. On failure `rgba` stays empty.
  unsigned char* data = stbi_load(file.string().c_str(), &page.width, &page.height, &channels, 4);
  EXPECT_NE(data, nullptr) << file;
  if (data) page.rgba.assign(data, data + static_cast<std::size_t>(page.width) * page.height * 4);
  stbi_image_free(data);
  return page;
}

TEST(PackPagesTest, KeepsPaddingBetweenRectanglesAndSpillsOntoNewPages) {
  struct Case {
    std::vector<std::array<int, 2>> sizes;
    int maxSide;
    std::size_t pages;
  };
  // Padding counts at the page's edges too. In the second case 60 + 2 * 2 = 64 fills the side
  // exactly. In the third, two squares across take 2 + 30 + 2 + 30 + 2 = 66 of 68, so four fit on
  // a page and the fifth needs another.
  const Case cases[] = {
      {{{10, 10}, {20, 5}, {5, 20}, {30, 30}, {1, 1}}, 64, 1},
      {{{60, 60}, {60, 60}, {60, 60}}, 64, 3},  // each fills a page on its own
      {{{30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}}, 68, 2},
  };
  const int padding = 2;
  for (const Case& c : cases) {
    const Packing packing = PackPages(c.sizes, c.maxSide, padding);
    ASSERT_EQ(packing.pageSizes.size(), c.pages);
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      const Placement& a = packing.placements[i];
      const auto& pageSize = packing.pageSizes[static_cast<std::size_t>(a.page)];
      EXPECT_GE(a.x, padding);
      EXPECT_GE(a.y, padding);
      EXPECT_LE(a.x + c.sizes[i][0] + padding, pageSize[0]);
      EXPECT_LE(a.y + c.sizes[i][1] + padding, pageSize[1]);
      EXPECT_LE(pageSize[0], c.maxSide);
      // Starting at i + 1 compares each pair once.
      for (std::size_t j = i + 1; j < c.sizes.size(); ++j) {
        const Placement& b = packing.placements[j];
        if (a.page != b.page) continue;
        // Two rectangles are apart when one ends at least a padding before the other begins, along
        // either axis. The gap is shared: one padding between neighbours is enough, not one for
        // each.
        const bool apart = a.x + c.sizes[i][0] + padding <= b.x || b.x + c.sizes[j][0] + padding <= a.x ||
                           a.y + c.sizes[i][1] + padding <= b.y || b.y + c.sizes[j][1] + padding <= a.y;
        EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " touch";
      }
    }
  }
  // 63 is less than 64, but with padding on both sides it needs 67, and no new page would help.
  EXPECT_THROW(PackPages({{63, 10}}, 64, padding), std::invalid_argument);
}

TEST(BakerTest, WritesSpritesWithPivotsSizesAndSlices) {
  Scratch out;
  const BakeReport report = Baker(fixture, out.path()).Run();
  EXPECT_EQ(report.baked, (std::vector<std::string>{"badge", "parts"}));
  EXPECT_EQ(report.sprites, 5);  // the guide group is not a sprite

  const json index = ReadJson(out.path() / "parts.json");
  EXPECT_TRUE(index["premultipliedAlpha"].get<bool>());
  const json& sprites = index["sprites"];
  ASSERT_TRUE(sprites.contains("robot/body"));
  ASSERT_TRUE(sprites.contains("robot/arm")) << "a group is named by its label";
  EXPECT_FALSE(sprites.contains("robot/_guide"));

  // Two pixels a drawing unit: the 40 x 80 body is 80 x 160 pixels and a pixel of margin on each side.
  const json& body = sprites["robot/body"];
  // The two pixels over 80 x 160 are the margin, which the pivot and the size count as well:
  // across, 1 + 40 = 41; down, the feet are at 1 + 160 = 161 and the marker 20 pixels higher, at
  // 141. The size of 4.1 for 82 pixels means 20 pixels a unit.
  EXPECT_EQ(body["rect"][2], 82);
  EXPECT_EQ(body["rect"][3], 162);
  EXPECT_EQ(body["pivot"], json::array({41, 141}));  // the marker, ten drawing units above the feet
  EXPECT_EQ(body["at"], json::array({0.0, 1.0}));    // in units from the drawing's origin, y up
  EXPECT_EQ(body["size"], json::array({4.1, 8.1}));
  EXPECT_EQ(body["order"], 0);
  // Without a marker the pivot is the centre; the group's transform counts.
  const json& arm = sprites["robot/arm"];
  // The middle of a sprite of 42 x 22 pixels, margin included.
  EXPECT_EQ(arm["pivot"], json::array({21, 11}));
  EXPECT_EQ(arm["at"], json::array({3.0, 6.0}));
  EXPECT_EQ(arm["order"], 1);
  EXPECT_EQ(arm["points"]["tip"], json::array({1.0, 0.0}));  // in units from the pivot
  EXPECT_FALSE(body.contains("points"));
  // Insets in drawing units from the painted edge become pixels from the sprite's edge.
  EXPECT_EQ(sprites["panel/panel"]["slice"], json::array({17, 13, 17, 13}));
  // A sprite without insets has no "slice" key at all, just as one without points has no "points".
  EXPECT_FALSE(sprites["panel/glass"].contains("slice"));

  const Page page = LoadPage(out.path() / "parts.png");
  const int bodyX = body["rect"][0], bodyY = body["rect"][1];
  // The pivot counts from the sprite's corner, so the rectangle's corner is added to reach the
  // page's pixel. The right colour there shows that the index and the picture agree.
  const unsigned char* teal = page.At(bodyX + 41, bodyY + 141);
  EXPECT_EQ(std::vector<int>(teal, teal + 4), (std::vector<int>{0x4a, 0xa3, 0xa2, 255}));
  const json& glass = sprites["panel/glass"];
  const unsigned char* half = page.At(glass["rect"][0].get<int>() + 20, glass["rect"][1].get<int>() + 20);
  // Half of 255 falls between two whole values, hence the tolerance of one.
  EXPECT_NEAR(half[3], 128, 1);
  EXPECT_NEAR(half[0], 128, 1) << "white at half cover is stored premultiplied";
}

TEST(BakerTest, SecondRunRedoesNothingAndAChangeRedoesOnlyItsAtlas) {
  Scratch scratch;
  const fs::path art = scratch.path() / "art", out = scratch.path() / "out";
  // The test edits and deletes drawings, so it works on a copy and leaves the fixture as it was
  // for the others.
  fs::copy(fixture, art, fs::copy_options::recursive);
  Baker baker(art, out);
  ASSERT_EQ(baker.Run().baked.size(), 2u);
  const auto written = fs::last_write_time(out / "parts.png");

  const BakeReport again = baker.Run();
  // `baked` lists the atlases made in this run and `current` those found up to date. The file's
  // time, compared below, shows that the page was really not written again.
  EXPECT_TRUE(again.baked.empty());
  EXPECT_EQ(again.current, (std::vector<std::string>{"badge", "parts"}));
  EXPECT_EQ(fs::last_write_time(out / "parts.png"), written);

  // Touching a file without changing it costs nothing; changing its settings redoes its atlas alone.
  fs::last_write_time(art / "parts/robot.svg", fs::file_time_type::clock::now());
  EXPECT_TRUE(baker.Run().baked.empty());
  Write(art / "parts/panel.json", R"({ "sprites": { "panel": { "slice": [4, 4, 4, 4] } } })");
  // The new inset of 4 drawing units is 4 * 2 pixels plus the pixel of margin, so 9.
  EXPECT_EQ(baker.Run().baked, std::vector<std::string>{"parts"});
  EXPECT_EQ(ReadJson(out / "parts.json")["sprites"]["panel/panel"]["slice"], json::array({9, 9, 9, 9}));

  // A removed output is made again; a removed drawing changes its atlas.
  fs::remove(out / "badge.json");
  EXPECT_EQ(baker.Run().baked, std::vector<std::string>{"badge"});
  fs::remove(art / "parts/panel.svg");
  // The settings go with their drawing, as they name a sprite that nothing draws any more.
  fs::remove(art / "parts/panel.json");
  EXPECT_EQ(baker.Run().baked, std::vector<std::string>{"parts"});
  EXPECT_FALSE(ReadJson(out / "parts.json")["sprites"].contains("panel/panel"));

  // An atlas that no drawing makes any more leaves nothing behind.
  fs::remove(art / "badge.svg");
  // Clearing away an atlas does not count as baking, so the list stays empty although files go.
  EXPECT_TRUE(baker.Run().baked.empty());
  for (const char* file : {"badge.json", "badge.png", "badge.stamp"}) EXPECT_FALSE(fs::exists(out / file)) << file;
  EXPECT_TRUE(fs::exists(out / "parts.png"));
}

TEST(BakerTest, BadDrawingIsNamedWithItsFileAndElementAndLeavesNoStamp) {
  const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)";
  struct Case {
    std::string svg;
    std::string sidecar;
    std::vector<std::string> expected;
  };
  // Each case gives the drawing, its settings (empty for none) and the parts the message must
  // hold. In the first the group is never closed, which shows only at the closing svg tag on the
  // third line. In the last, insets of 2 and 2 use up a side of 4 and leave nothing to stretch.
  const Case cases[] = {
      {head + "\n<g id=\"a\"><rect width=\"2\" height=\"2\"/>\n</svg>", "", {"bad.svg:3:", "bad XML"}},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"a\"><rect width=\"2\" height=\"2\"/></g></svg>",
       "",
       {"bad.svg", "viewBox"}},
      {head + "<g id=\"a\"></g></svg>", "", {"bad.svg", "id=\"a\"", "draws nothing"}},
      {head + "<g id=\"a\"><rect width=\"2\" height=\"2\"/><circle id=\"a-pivot\" r=\"1\"/></g></svg>",
       "",
       {"bad.svg", "id=\"a-pivot\"", "invisible"}},
      {head + "<g id=\"a\"><rect width=\"2\" height=\"2\"/></g><g id=\"b\" inkscape:label=\"a\"/></svg>",
       "",
       {"bad.svg", "id=\"b\"", "second sprite named \"a\""}},
      {head + "<g id=\"a\"><rect width=\"2\" height=\"2\"/></g></svg>",
       R"({ "sprites": { "b": {} } })",
       {"bad.svg", "\"b\"", "lacks"}},
      {head + "<g id=\"a\"><rect width=\"2\" height=\"2\"/></g></svg>",
       R"({ "scale": 2 })",
       {"bad.json", "\"scale\"", "unknown key"}},
      {head + "<g id=\"a\"><rect width=\"4\" height=\"4\"/></g></svg>",
       R"({ "sprites": { "a": { "slice": [2, 1, 2, 1] } } })",
       {"bad.svg", "id=\"a\"", "no middle"}},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    const fs::path art = scratch.path() / "art", out = scratch.path() / "out";
    // A sound drawing lies beside the bad one, so the message has to pick out the right file.
    Write(art / "good.svg", head + "<g id=\"g\"><rect width=\"2\" height=\"2\"/></g></svg>");
    Write(art / "bad.svg", c.svg);
    if (!c.sidecar.empty()) Write(art / "bad.json", c.sidecar);
    // Stays empty if nothing is thrown, and then every expected part is missing, so a bake that
    // wrongly succeeds fails the test as well.
    std::string message;
    try {
      Baker(art, out).Run();
    } catch (const BakeError& error) {
      message = error.what();
    }
    for (const std::string& part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(out / "bad.stamp")) << message;
  }
}

}  // namespace
}  // namespace crankels::bake
