/*
 * Declares the one call that registers the power-up components.
 */
#pragma once

namespace crankels {

class ComponentTypes;

void RegisterPowerUpComponents(ComponentTypes& types);

}  // namespace crankels
