#pragma once
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace crankels {

// The smallest side, in interface units, of a control a finger has to hit.
inline constexpr float minimumControlSide = 60.0f;

// What is wrong with the interface shown now, one line each naming the object: a label whose text overflows its
// box or lacks glyphs in the font, and a control (button, toggle, slider, drop-down, text field) that reaches
// outside the safe area, is smaller than a finger, or lies partly under another control.
std::vector<std::string> CheckScreen(const World& world, const UiSystem& ui);

// An object's names from its scene's root down, as World::Find and the touch driver take them.
std::string ObjectPath(const SceneObject& object);

}  // namespace crankels
