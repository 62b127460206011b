#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the house's components: nodes, rooms, the house and its breakable look.
void RegisterHouseComponents(ComponentTypes& types);

}  // namespace crankels
