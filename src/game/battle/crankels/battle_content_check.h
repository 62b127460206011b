#pragma once
#include <string>
#include <vector>

#include "engine/content/library.h"

namespace crankels {

// Checks what the battle's templates and scenes need to work at all and the loader cannot know: an enemy whose
// shot is a fireball gives its hit a burn time (the fire in the room lasts as long as it), an electric gun has
// thresholds to bend its bolt by, and a collider on an enemy layer belongs to an enemy and one on a room layer to
// a room (a shot that meets it would find neither). Each fault names the file and the object. The files are built
// without running any of their steps.
void CheckBattleContent(ContentLibrary& library, std::vector<std::string>& faults);

}  // namespace crankels
