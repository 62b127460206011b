#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace crankels {

// A colour with straight (not premultiplied) alpha, each channel from 0 to 1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // "#rrggbb" or "#rrggbbaa"; false when the text is not one of these.
  static bool FromHex(std::string_view hex, Color& out);
  static Color Hex(std::string_view hex);  // white for a malformed text

  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
  // Packed as four bytes r, g, b, a in memory order, the layout vertices use.
  std::uint32_t ToRgba8() const;
  glm::vec4 vec() const { return {r, g, b, a}; }
  static Color From(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }
};

Color Lerp(const Color& from, const Color& to, float t);

}  // namespace crankels
