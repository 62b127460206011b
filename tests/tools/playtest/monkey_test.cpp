#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "playtest_run.h"

// A short random run of the real game, fresh and advanced, and a broken scene that the run must name. The long
// runs are made by hand, see the playtest page.

namespace crankels {
namespace {

TEST(PlaytestMonkey, ShortRunsFromAFreshAndAnAdvancedSaveMeetNoFault) {
  for (const char* arguments : {"--seed 11 --minutes 1 --offline", "--seed 12 --minutes 1 --save advanced"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Playtest(std::string("monkey --content content ") + arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scenes reached: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MainMenu"), std::string::npos) << run.output;
  }
}

TEST(PlaytestMonkey, ALoggedErrorFailsTheRunAndPrintsTheSeedThatReplaysIt) {
  Scratch content("monkey_content");
  std::filesystem::create_directories(content.path() / "scenes");
  std::ofstream(content.path() / "scenes/MainMenu.jsonc")
      << R"({ "objects": { "Broken": { "components": { "NoSuchThing": {} } } } })";
  const ProgramRun run = Playtest("monkey --offline --seed 3 --minutes 0.1 --content " + content.path().string());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("a logged error"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("replay: playtest monkey --seed 3"), std::string::npos) << run.output;
}

TEST(PlaytestMonkey, RefusesBadArguments) {
  EXPECT_EQ(Playtest("monkey --content content --save old").status, 2);
  EXPECT_EQ(Playtest("monkey --content content --minutes 0").status, 2);
}

}  // namespace
}  // namespace crankels
