#pragma once

namespace crankels {

class ComponentTypes;

// Registers the engine's sound components with the content loader.
void RegisterAudioComponents(ComponentTypes& types);

}  // namespace crankels
