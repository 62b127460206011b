#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the Crankels, their state machine, status, animation drivers, weapons, shots and display helpers.
void RegisterCrankelComponents(ComponentTypes& types);

}  // namespace crankels
