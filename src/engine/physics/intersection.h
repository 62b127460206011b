#pragma once
#include <optional>

#include "engine/physics/shape.h"

namespace crankels {

// Whether a shape, moved along `sweep` from where it stands, touches another at any point of the way. A zero
// sweep is a plain overlap test. Shapes that only graze within a hair's breadth may count either way.
bool Touches(const Shape& moving, const glm::vec3& sweep, const Shape& still);

// The first fraction of `sweep` (0 to 1) at which the moving shape touches the other, or none. Zero when
// they already touch where the move starts.
std::optional<float> FirstTouch(const Shape& moving, const glm::vec3& sweep, const Shape& still);

}  // namespace crankels
