#pragma once
#include <filesystem>
#include <string>

namespace crankels {

struct ShotsOptions {
  std::filesystem::path outDir;
  std::filesystem::path contentDir = "content";
  std::filesystem::path bakedDir;
  std::string size = "1280x720";
  std::string language = "English";
  std::string only;  // when set, only the screens whose <scene>_<what> starts with it
};

// `playtest shots`: walks every screen of the game in one language and size, writes a picture of each to outDir
// and checks what it shows. Exit codes: 0 all sound, 1 a screen has faults or could not be reached, 2 bad
// arguments or content, 3 no off-screen GL to draw with.
int RunShots(const ShotsOptions& options);

}  // namespace crankels
