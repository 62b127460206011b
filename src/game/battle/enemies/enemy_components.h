#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the enemies' components with the content loader and offers their animation-event operations.
void RegisterEnemyComponents(ComponentTypes& types);

}  // namespace crankels
