#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the interface toolkit's components under their names.
void RegisterUiComponents(ComponentTypes& types);

}  // namespace crankels
