/*
 * Ties the name "VideoPlayer" to the player's class in the given component types.
 */
#include "engine/video/video_components.h"

#include "engine/content/component_types.h"
#include "engine/video/video_player.h"

namespace crankels {

void RegisterVideoComponents(ComponentTypes& types) { types.Register<VideoPlayer>("VideoPlayer"); }

}  // namespace crankels
