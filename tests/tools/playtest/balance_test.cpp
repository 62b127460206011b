/*
 * Runs the playtest program's balance command in a process of its own and judges it by exit status
 * and printed table. One test plays a level with two bots and looks for their rows; the other
 * passes arguments that must be refused with status 2.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

// The short balance run: the first level of the first stage, played to its end by touch.

namespace crankels {
namespace {

// The status stays -1 when the program could not be started or did not exit by itself, which
// matches no expected status.
struct ProgramRun {
  int status = -1;
  std::string output;
};

ProgramRun Playtest(const std::string& arguments) {
  ProgramRun run;
  const char* content = std::getenv("CRANKELS_CONTENT");
  const std::string command = std::string(PLAYTEST_PROGRAM) + " balance " + arguments +
                              (content ? std::string(" --content ") + content : std::string()) + " 2>&1";
  // The command ends in 2>&1, so error messages arrive in the same output as the table.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), read);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(PlaytestBalance, TheSteadyAndDraggingBotsWinTheFirstLevelByTouch) {
  const ProgramRun run = Playtest("--seeds 1 --stages 1 --levels 1 --bots steady,drag --sixty --jobs 2 --report-only");
  EXPECT_EQ(run.status, 0) << run.output;
  // Each row: | level | bot | runs | won % | ...
  EXPECT_NE(run.output.find("| 1.1 | steady 60 fps | 1 | 100 |"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("| 1.1 | drag 60 fps | 1 | 100 |"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("ready 60 fps"), std::string::npos) << "only the bots asked for play";
}

TEST(PlaytestBalance, RefusesBadListsAndUnknownBots) {
  for (const char* arguments : {"--levels 3-1", "--stages x", "--bots lazy", "--seeds 0"}) {
    const ProgramRun run = Playtest(arguments);
    EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
  }
  // A well-formed list can still choose nothing, and that is refused too.
  const ProgramRun none = Playtest("--stages 9");
  EXPECT_EQ(none.status, 2) << none.output;
  EXPECT_NE(none.output.find("no level to play"), std::string::npos) << none.output;
}

}  // namespace
}  // namespace crankels
