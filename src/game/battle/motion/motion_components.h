/*
 * Declares the one call that registers the motion component types.
 */
#pragma once
#include "engine/content/component_types.h"

namespace crankels {

void RegisterMotionComponents(ComponentTypes& types);

}  // namespace crankels
