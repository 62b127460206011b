/*
 * Turns the JSON files under a data folder into extensionless asset paths, sorted because
 * directory iteration has no set order.
 */
#include "game/data/game_data_files.h"

#include <algorithm>
#include <filesystem>

namespace crankels {

std::vector<std::string> DataAssetsIn(const ContentLibrary& library, const std::string& folder) {
  std::vector<std::string> paths;
  const std::filesystem::path data = library.root() / "data";
  std::error_code error;
  // A missing folder gives an empty list, not an error.
  if (!std::filesystem::is_directory(data / folder, error)) return paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data / folder, error)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".jsonc" && extension != ".json")) continue;
    // Relative to `data`, not to `folder`, so the folder's name stays in the path.
    std::filesystem::path relative = std::filesystem::relative(entry.path(), data, error);
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace crankels
