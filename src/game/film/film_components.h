#pragma once

namespace crankels {

class ComponentTypes;

// Registers the opening film's and the credits' components with the content loader.
void RegisterFilmComponents(ComponentTypes& types);

}  // namespace crankels
