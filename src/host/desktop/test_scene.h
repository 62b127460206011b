#pragma once

namespace crankels {

class World;

// A scene to look at while the game's own scenes are being built: sprites of every loaded atlas (or of a
// generated one when none is baked), tinted and moving, a glowing sprite, a particle fountain, a trail and
// outlined text at several sizes.
void BuildTestScene(World& world);

}  // namespace crankels
