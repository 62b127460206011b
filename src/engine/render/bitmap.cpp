/*
 * Wraps the stb image libraries so that pictures pass in and out as Bitmap, with failures told
 * through an error text. The macros ahead of the includes make stb emit its function bodies here,
 * so they must come first and be defined in just one source file of the program.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace crankels {

void Bitmap::FlipRows() {
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from both ends inward; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = At(0, y);
    std::uint8_t* bottom = At(0, height - 1 - y);
    std::memcpy(row.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, row.data(), stride);
  }
}

Bitmap LoadPng(const std::string& path, std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The 4 makes stb expand any PNG to RGBA; channels receives the file's own count, which plays no
  // part in the copy.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = path + ": not a readable PNG (" + stbi_failure_reason() + ")";
    return {};
  }
  Bitmap image(width, height, 4);
  std::copy_n(data, image.pixels.size(), image.pixels.begin());
  // stb allocated the buffer, so it is released here once the pixels are copied.
  stbi_image_free(data);
  return image;
}

bool PngSize(const std::string& path, int& width, int& height, std::string& error) {
  int channels = 0;
  if (!stbi_info(path.c_str(), &width, &height, &channels)) {
    error = path + ": not a readable PNG (" + stbi_failure_reason() + ")";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Bitmap& image, std::string& error) {
  if (image.empty()) {
    error = path + ": nothing to write";
    return false;
  }
  // The last argument is the bytes from one row to the next; Bitmap rows are packed without
  // padding.
  if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                      image.width * image.channels)) {
    error = path + ": could not be written";
    return false;
  }
  return true;
}

}  // namespace crankels
