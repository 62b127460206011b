#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the shell's interface components: the pop-ups, the scene loader and the widgets.
void RegisterShellInterfaceComponents(ComponentTypes& types);

}  // namespace crankels
