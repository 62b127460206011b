#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the tutorial's controller, script, highlight and gesture hints.
void RegisterTutorialComponents(ComponentTypes& types);

}  // namespace crankels
