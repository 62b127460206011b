#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the lanes' splines, the spawn points, their registry and the wave spawner.
void RegisterSpawnComponents(ComponentTypes& types);

}  // namespace crankels
