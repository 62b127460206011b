#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace crankels {

// Pixels in memory, the top row first, four bytes (r, g, b, a) or one byte a pixel.
struct Bitmap {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h, int c = 4) : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w) * h * c) {}
  bool empty() const { return pixels.empty(); }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
  void FlipRows();
};

// Reads a PNG as RGBA. On failure returns an empty image and says why in error, naming the file.
Bitmap LoadPng(const std::string& path, std::string& error);
// Reads only a PNG's header: its size, or false with error naming the file.
bool PngSize(const std::string& path, int& width, int& height, std::string& error);
// Writes RGBA or single-channel pixels as a PNG; false with error on failure.
bool WritePng(const std::string& path, const Bitmap& image, std::string& error);

}  // namespace crankels
