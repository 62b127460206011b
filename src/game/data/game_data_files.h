#pragma once
#include <string>
#include <vector>

#include "engine/content/library.h"

namespace crankels {

// Where the game's data assets live below content/data. The tables are one file each; stages, levels, spawn
// tables, overrides and level generators are folders of files of one kind.
namespace game_data_files {
inline constexpr const char* gameInfo = "game_info";
inline constexpr const char* appInfo = "app_info";
inline constexpr const char* rewardChances = "reward_chances";
inline constexpr const char* characterClasses = "character_classes";
inline constexpr const char* stages = "stages";
inline constexpr const char* levels = "levels";
inline constexpr const char* spawnTables = "spawn";
inline constexpr const char* modifiers = "modifiers";
inline constexpr const char* generators = "generators";
}  // namespace game_data_files

// The asset paths of every file in a folder below content/data, recursively, sorted ("levels/stage1/level1").
std::vector<std::string> DataAssetsIn(const ContentLibrary& library, const std::string& folder);

}  // namespace crankels
