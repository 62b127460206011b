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
//
// A page read from a file is read only when a device first needs its pixels, and lets them go once uploaded: a
// new device (after a lost context) has them read again. So only the pages that are drawn take memory, once. A
// device may also let such a page go when it has not drawn it for a while; it is read again when next drawn.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  enum class Filter { Linear, Nearest };

  Texture(std::string name, Bitmap image, Filter filter = Filter::Linear)
      : name_(std::move(name)), image_(std::move(image)), filter_(filter) {}
  // A page of the file, which holds a PNG of this size; nothing is read yet.
  Texture(std::string name, std::string file, int width, int height, Filter filter = Filter::Linear)
      : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height), filter_(filter) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  // A texture that the GL device uploaded leaves its name behind for the device to delete.
  ~Texture();

  const std::string& name() const { return name_; }
  int width() const { return file_.empty() ? image_.width : width_; }
  int height() const { return file_.empty() ? image_.height : height_; }
  int channels() const { return file_.empty() ? image_.channels : 4; }
  // Whether the pixels can be read again from a file, so that the GL may let them go.
  bool fromFile() const { return !file_.empty(); }
  Filter filter() const { return filter_; }
  // The pixels, read from the file first when the texture has one. A file that cannot be read any more is logged
  // and gives a transparent picture of its size.
  const Bitmap& image() const;
  // After an upload: a texture read from a file lets its pixels go; others keep them.
  void ReleasePixels();
  // Writable pixels of a texture made in memory; call Touch() after changing them.
  Bitmap& pixels() { return image_; }
  void Touch() { ++revision_; }
  std::uint32_t revision() const { return revision_; }

  // Set by the GL device that uploaded it; a texture met by another device is uploaded again there.
  std::uint32_t glName = 0;
  std::uint32_t glDevice = 0;
  std::uint32_t uploadedRevision = 0;
  std::uint64_t drawnFrame = 0;  // that device's frame when it last drew the texture
  // The size of the GL's copy, which may be a texel wider or taller than the picture (see GlDevice).
  int glWidth = 0;
  int glHeight = 0;

 private:
  std::string name_;
  mutable Bitmap image_;
  std::string file_;
  int width_ = 0;
  int height_ = 0;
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
