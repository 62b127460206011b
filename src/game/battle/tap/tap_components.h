#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// The tap game's controller and display.
void RegisterTapComponents(ComponentTypes& types);

}  // namespace crankels
