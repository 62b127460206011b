#pragma once
#include <cstdint>
#include <string_view>

#include "engine/content/fields.h"

namespace crankels {

// Drawing's helpers for the engine's Color (straight alpha, each channel from 0 to 1), the type content writes.
constexpr Color ColorWhite() { return {1, 1, 1, 1}; }
constexpr Color ColorBlack() { return {0, 0, 0, 1}; }
constexpr Color ColorClear() { return {0, 0, 0, 0}; }
// "#rrggbb" or "#rrggbbaa"; false when the text is not one of these.
bool ColorFromHex(std::string_view hex, Color& out);
Color ColorHex(std::string_view hex);  // white for a malformed text

inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Lerp(const Color& from, const Color& to, float t);
// Packed as four bytes r, g, b, a in memory order, the layout vertices use.
std::uint32_t ToRgba8(const Color& color);

}  // namespace crankels
