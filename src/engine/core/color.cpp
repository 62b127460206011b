/*
 * Converts colours between hex text, float channels and packed bytes, and blends them. Reading
 * divides each byte by 255 and packing multiplies by 255 and rounds, so a colour read from hex
 * packs back to the same bytes.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cstring>

namespace crankels {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint8_t ToByte(float channel) {
  // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, not 127.
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

bool Color::FromHex(std::string_view hex, Color& out) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha stays 1 when the text has only six digits.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    // out is written only after every digit has passed, so a failure leaves it unchanged.
    if (high < 0 || low < 0) return false;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

Color Color::Hex(std::string_view hex) {
  Color color;
  return FromHex(hex, color) ? color : White();
}

std::uint32_t Color::ToRgba8() const {
  const std::uint8_t bytes[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
  std::uint32_t packed;
  std::memcpy(&packed, bytes, sizeof packed);
  return packed;
}

// t is not clamped: outside 0 to 1 the channels run past the two colours.
Color Lerp(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace crankels
