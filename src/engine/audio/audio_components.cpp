/*
 * Registers AudioSource with the component types under the name "AudioSource".
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/content/component_types.h"

namespace crankels {

void RegisterAudioComponents(ComponentTypes& types) { types.Register<AudioSource>("AudioSource"); }

}  // namespace crankels
