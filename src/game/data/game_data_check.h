#pragma once
#include <string>
#include <vector>

#include "engine/content/library.h"

namespace crankels {

// Reads every data asset below content/data and checks the rules the loader cannot know by itself: every type a
// level, spawn table, override or class names has its entry in the game tables (and the base Crankel is there);
// no endless mode has an empty difficulty list; a level's numbers make sense (health above 0 and starting at
// most at its maximum, currency within the stage's cap, at least one starting Crankel, spawn gaps in order); a
// level that brings its own spawn table gives every wave type a spawn point; a spawn table's points lead to its
// lanes; a class limits its lanes to at least one enemy. Each fault is one line naming the file and the field.
//
// What needs a scene (the rooms a level's Crankels need, routes, paths, the level holder's default spawn table)
// is checked with the stage scenes.
void CheckGameData(ContentLibrary& library, std::vector<std::string>& faults);

}  // namespace crankels

namespace crankels {

struct LevelSetupInfo;
struct SpawnCorrelation;

// Faults for every wave entry whose type has no spawn point in the table. `where` names the level's file.
void CheckWaveSpawnPoints(const std::string& where, const LevelSetupInfo& level, const SpawnCorrelation& table,
                          std::vector<std::string>& faults);

}  // namespace crankels
