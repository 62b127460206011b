#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace crankels {

// A picture the renderer samples: an atlas page, a font's glyph page or a generated texture. It keeps its pixels
// until the GL device has uploaded them, and again whenever `revision` moves on (a glyph page that grew). The
// GL name belongs to the device that made it; the headless host without drawing never makes one.
class Texture {
 public:
  enum class Filter { Linear, Nearest };

  Texture(std::string name, Bitmap image, Filter filter = Filter::Linear)
      : name_(std::move(name)), image_(std::move(image)), filter_(filter) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  // A texture that the GL device uploaded leaves its name behind for the device to delete.
  ~Texture();

  const std::string& name() const { return name_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  int channels() const { return image_.channels; }
  Filter filter() const { return filter_; }
  const Bitmap& image() const { return image_; }
  // Writable pixels; call Touch() after changing them.
  Bitmap& pixels() { return image_; }
  void Touch() { ++revision_; }
  std::uint32_t revision() const { return revision_; }

  // Set by the GL device that uploaded it; a texture met by another device is uploaded again there.
  std::uint32_t glName = 0;
  std::uint32_t glDevice = 0;
  std::uint32_t uploadedRevision = 0;

 private:
  std::string name_;
  Bitmap image_;
  Filter filter_;
  std::uint32_t revision_ = 1;
};

// GL names of textures that are gone, waiting for their device to delete them with its context current.
struct OrphanedTexture {
  std::uint32_t device;
  std::uint32_t name;
};
std::vector<OrphanedTexture>& OrphanedTextureNames();

using TexturePtr = std::shared_ptr<Texture>;

// One white pixel: what a quad without a picture samples, so that it takes the vertex colour alone.
const TexturePtr& WhiteTexture();

}  // namespace crankels
