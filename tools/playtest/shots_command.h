#pragma once
#include <filesystem>
#include <string>

namespace crankels {

struct ShotsOptions {
  std::filesystem::path outDir;
  std::filesystem::path contentDir = "content";
  std::filesystem::path bakedDir;
  std::string size = "1280x720";     // or several, such as 1280x720,1600x1200
  std::string language = "English";  // or several, such as English,Spanish
  std::string only;  // when set, only the screens whose <scene>_<what> starts with it (or with one of a list)
  int jobs = 0;      // walks at a time when there are several; 0: one per core
};

// `playtest shots`: walks every screen of the game in each language and size, writes a picture of each to outDir
// and checks what it shows. Several walks run side by side, each in a process of its own. Exit codes: 0 all sound,
// 1 a screen has faults or could not be reached, 2 bad arguments or content, 3 no off-screen GL to draw with.
int RunShots(const ShotsOptions& options);

}  // namespace crankels
