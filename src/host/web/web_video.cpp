#include "engine/video/webm/webm_decoder.h"

namespace crankels {

// The web build has no VP9 decoder, so it names none: the video player then reports that this platform plays no
// films, and a scene that shows one goes on as when a film fails.
void WebmDecoder::UseForVideoPlayers() {}

}  // namespace crankels
