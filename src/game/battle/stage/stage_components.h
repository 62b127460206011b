#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the stage controller, the stage camera and pictures, the level holder and the object pools.
void RegisterStageComponents(ComponentTypes& types);

}  // namespace crankels
