#pragma once
#include <SDL2/SDL_keycode.h>

#include "engine/platform/input_events.h"

namespace crankels {

// The engine's name for an SDL key; Key::Other for keys the game never reads by name.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace crankels
