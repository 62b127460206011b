#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the stage hazards' components with the content loader.
void RegisterHazardComponents(ComponentTypes& types);

}  // namespace crankels
