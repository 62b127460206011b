#pragma once
#include <cstdint>
#include <vector>

namespace crankels::bake {

// A picture in memory: rows from the top, four bytes a pixel in the order red, green, blue, alpha, with the
// colour already multiplied by alpha. Every picture the baker makes or writes has this layout.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* Row(int y) { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
  const std::uint8_t* Row(int y) const { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
};

}  // namespace crankels::bake
