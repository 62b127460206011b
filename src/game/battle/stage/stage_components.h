#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the stage's level holder and object pools.
void RegisterStageComponents(ComponentTypes& types);

}  // namespace crankels
