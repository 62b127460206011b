/*
 * Declares the single call that registers the selection screens' components.
 */
#pragma once

namespace crankels {

class ComponentTypes;

void RegisterSelectionComponents(ComponentTypes& types);

}  // namespace crankels
