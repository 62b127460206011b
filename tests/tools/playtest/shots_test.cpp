/*
 * Runs `playtest shots` as a separate process and checks the pictures it leaves and the faults it
 * prints. The first test loads each expected picture and checks its size and that something is
 * drawn on it. The second breaks one template in a copy of the content and expects each fault by
 * name, and the third asks for an unknown language. Each test looks for the exit status that means
 * no GL before it judges anything else, and skips itself then.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/render/bitmap.h"
#include "playtest_run.h"

namespace crankels {
namespace {

namespace fs = std::filesystem;

// What `playtest shots` exits with when there is no GL to draw with.
constexpr int noGl = 3;

// A picture is blank when nearly every pixel has the colour of the first one.
bool Blank(const Bitmap& image) {
  // The image must not be empty, since its first pixel is read at once; the caller asserts that
  // beforehand.
  const std::uint8_t* first = image.At(0, 0);
  std::size_t differing = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Only the three colour channels count, and a difference of up to 16 passes as the same
      // colour.
      const std::uint8_t* pixel = image.At(x, y);
      for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - first[c]) > 16) {
          ++differing;
          // One channel is enough; without the break a pixel could be counted three times.
          break;
        }
    }
  // Under one pixel in a hundred: a picture of 1280 x 720 has 921600 pixels and is blank with
  // fewer than 9216 that differ.
  return differing * 100 < static_cast<std::size_t>(image.width) * image.height;
}

// The first part of the pictures' file names; the language and the size follow. A screen that is
// renamed or dropped in the program must change here too, or its picture is reported as missing.
const char* const screens[] = {"MainMenu_screen",
                               "MainMenu_message",
                               "MainMenu_confirmation",
                               "Stage1_cards",
                               "MainMenu_loading",
                               "Stage1_display",
                               "Stage1_pause",
                               "Stage1_won",
                               "Stage1_lost",
                               "Stage2_sand_storm",
                               "Stage2_ending",
                               "Stage3_asteroids",
                               "Stage3_ending",
                               "LevelMenu_levels_video",
                               "LevelMenu_video_reward",
                               "Stage1_knobs_open",
                               "Stage1_panic_blast",
                               "Stage2_house_50",
                               "Stage3_house_10",
                               "Stage1_effect_cookie_burst",
                               "Stage1_effect_mucus_screen",
                               "Stage1_effect_missile_burst"};

// 4:3, 16:9, 20:9 and 21:9, each walk in a process of its own, as many side by side as there are cores for (the
// eight walks are the longest part of the checks).
TEST(PlaytestShots, PhotographsEveryScreenInEachLanguageAndSizeWithoutFaults) {
  // These two lists must match the --language and --size arguments below, because the file names
  // to look for are built from them.
  const char* const languages[] = {"English", "Spanish"};
  const char* const sizes[] = {"1600x1200", "1280x720", "1600x720", "1680x720"};
  // hardware_concurrency may answer 0 when it does not know, and the clamp makes that 2. More than
  // 8 would be idle, as two languages in four sizes make eight walks.
  const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 2U, 8U);
  Scratch out("every");
  const ProgramRun run = Playtest("shots " + out.path().string() +
                                  " --content content --language English,Spanish"
                                  " --size 1600x1200,1280x720,1600x720,1680x720 --jobs " +
                                  std::to_string(jobs));
  if (run.status == noGl) GTEST_SKIP() << "no off-screen GL here: " << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* language : languages)
    for (const char* size : sizes)
      for (const char* screen : screens) {
        SCOPED_TRACE(std::string(language) + " " + size);
        const fs::path picture = out.path() / (std::string(screen) + "_" + language + "_" + size + ".png");
        std::string error;
        const Bitmap image = LoadPng(picture.string(), error);
        // An assertion rather than an expectation, because Blank cannot work on an empty image. It
        // ends the test at the first picture that does not load.
        ASSERT_FALSE(image.empty()) << error;
        // Compares the picture's real size with the one in its name, so a picture drawn at another
        // size is caught.
        EXPECT_EQ(std::to_string(image.width) + "x" + std::to_string(image.height), size) << picture;
        EXPECT_FALSE(Blank(image)) << picture;
      }
}

// A message whose text cannot fit, a button too small for a finger that hangs off the screen, and a button half
// under another, are named.
TEST(PlaytestShots, FailsNamingALabelThatOverflowsAndAControlTooSmallOffTheScreenOrCovered) {
  Scratch content("content");
  // The whole content is copied so that the game still starts and only the message template
  // differs.
  fs::copy("content", content.path(), fs::copy_options::recursive);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the program reads it. Text gets a box of 80 x 20 for letters of size 24, with neither wrapping
  // nor shrinking. Ok is 40 x 40 and lies 600 units to the side. Under and Over are 120 wide with
  // their anchors 80 apart, so they overlap by 40.
  std::ofstream(content.path() / "templates/popups/message.jsonc") << R"({
    "extends": "popups/shade",
    "components": { "Message": { "button": "Panel/Ok", "text": "Panel/Text" } },
    "children": { "Panel": { "extends": "widgets/panel", "children": {
      "Text": { "components": { "RectTransform": { "sizeDelta": [80, 20] },
                                "Label": { "fontSize": 24, "autoSize": false, "wrap": false } } },
      "Ok": { "extends": "widgets/button_main",
              "components": { "RectTransform": { "anchoredPosition": [600, 0], "sizeDelta": [40, 40] } } },
      "Under": { "extends": "widgets/button_main",
                 "components": { "RectTransform": { "anchoredPosition": [-40, -80], "sizeDelta": [120, 70] } } },
      "Over": { "extends": "widgets/button_main",
                "components": { "RectTransform": { "anchoredPosition": [40, -80], "sizeDelta": [120, 70] } } } } } } })";
  Scratch out("faulty");
  const ProgramRun run = Playtest("shots " + out.path().string() + " --content " + content.path().string() +
                                  " --only MainMenu_screen,MainMenu_message");
  if (run.status == noGl) GTEST_SKIP() << "no off-screen GL here: " << run.output;
  // Status 1 means that faults were found, as against 2 for arguments that are refused.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("MainMenu_message: PopUps/message/Panel/Text: the text"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("overflows its box"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Panel/Ok: the control is 40 x 40 units"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Panel/Ok: the control reaches outside the safe area"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Panel/Under: the control lies partly under PopUps/message/Panel/Over"), std::string::npos)
      << run.output;
  // Of two overlapping controls only the lower one is at fault; the one on top can be touched all
  // over.
  EXPECT_EQ(run.output.find("Panel/Over: the control lies partly under"), std::string::npos) << run.output;
  // The untouched screen of the same run must still pass. Its name also fixes the language and
  // size used when none are given.
  EXPECT_NE(run.output.find("MainMenu_screen_English_1280x720.png sound"), std::string::npos) << run.output;
}

TEST(PlaytestShots, RefusesALanguageTheGameLacks) {
  Scratch out("language");
  const ProgramRun run = Playtest("shots " + out.path().string() + " --content content --language Latin");
  if (run.status == noGl) GTEST_SKIP() << "no off-screen GL here: " << run.output;
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("no language 'Latin'"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace crankels
