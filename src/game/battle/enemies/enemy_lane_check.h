#pragma once
#include <string>
#include <vector>

#include "engine/content/library.h"

namespace crankels {

// Checks every play scene's spawn tables against the enemies' templates: an enemy type sent down a spawn point
// must be able to attack the room that point leads to (the room's layer is one of its attack mode's target
// layers), or it would stand at the house for ever. Each fault names the table, the type and the room. The scene is
// one built by ContentLibrary::ForEachBuiltScene, in whose world the enemies' templates are built to be read.
void CheckEnemyLanes(ContentLibrary& library, World& world, const Scene& scene, std::vector<std::string>& faults);

}  // namespace crankels
