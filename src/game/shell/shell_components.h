#pragma once

namespace crankels {

class ComponentTypes;

// Registers the shell's components (texts and sound) with the content loader.
void RegisterShellComponents(ComponentTypes& types);

}  // namespace crankels
