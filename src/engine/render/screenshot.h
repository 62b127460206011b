#pragma once
#include <string>

#include "engine/render/bitmap.h"

namespace crankels {

class GlDevice;

// Writes what the device has drawn in the current frame to a PNG; false with error when there is nothing to
// read or the file cannot be written.
bool SaveScreenshot(const GlDevice& device, const std::string& path, std::string& error);

}  // namespace crankels
