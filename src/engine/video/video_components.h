#pragma once

namespace crankels {

class ComponentTypes;

// Registers the engine's film components with the content loader.
void RegisterVideoComponents(ComponentTypes& types);

}  // namespace crankels
