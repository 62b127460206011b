#pragma once
#include <string>
#include <vector>

#include "engine/content/library.h"

namespace crankels {

// Checks every scene that holds a level holder for what only the scene can tell: its house has a route into every
// room from every other room; each of its levels starts with no more Crankels than the house has rooms; every wave
// type has a spawn point in the level's spawn table (its own or the holder's default); every spawn point a table
// names exists, leads to a room of the house and to the lane the table says; every spawn point's path is long
// enough to walk; the holder's level generator has a spawn point for every type it draws; a stage scene
// ("Stage" + n) whose levels include a tap level has its tap scene ("TapStage" + n). Each fault is one line naming
// the file and the field. The scene is built without running any of its steps.
void CheckStageScenes(ContentLibrary& library, std::vector<std::string>& faults);

}  // namespace crankels
