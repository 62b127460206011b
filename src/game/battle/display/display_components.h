#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the in-stage display, its panels and companions, and the stage's display helpers.
void RegisterDisplayComponents(ComponentTypes& types);

}  // namespace crankels
