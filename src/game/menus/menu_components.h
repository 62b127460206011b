#pragma once

namespace crankels {

class ComponentTypes;

// Registers the menus' component types.
void RegisterMenuComponents(ComponentTypes& types);

}  // namespace crankels
