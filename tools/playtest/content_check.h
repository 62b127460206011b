#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/library.h"

namespace crankels {

// Everything the content check finds wrong, one line each with the file and the field.
struct CheckReport {
  std::vector<std::string> faults;
};

// Loads every scene and template with the real loader and checks what the loader cannot know by itself: that every
// sprite a file names exists in a baked atlas (when bakedDir holds atlases).
CheckReport CheckContent(ContentLibrary& library, const std::filesystem::path& bakedDir);

}  // namespace crankels
