#include "engine/render/screenshot.h"

#include "engine/render/gl_device.h"

namespace crankels {

bool SaveScreenshot(const GlDevice& device, const std::string& path, std::string& error) {
  if (!device.ready()) {
    error = "no GL device to read the screen from";
    return false;
  }
  Bitmap image = device.ReadPixels();
  // The frame's alpha is whatever blending left; a picture of the screen is opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return WritePng(path, image, error);
}

}  // namespace crankels
