#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the animator under its name, so content can put one on an object.
void RegisterAnimationComponents(ComponentTypes& types);

}  // namespace crankels
