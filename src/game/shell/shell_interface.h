#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the shell's interface components: the pop-ups and the scene loader.
void RegisterShellInterfaceComponents(ComponentTypes& types);

}  // namespace crankels
