#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the colliders under their names, so content can put them on objects.
void RegisterPhysicsComponents(ComponentTypes& types);

}  // namespace crankels
