/*
 * Loads a file-backed texture's pixels on first use and queues the GL names of destroyed textures.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"

namespace crankels {

Texture::~Texture() {
  // Only records the name and its device; no GL call is made here.
  if (glName != 0) OrphanedTextureNames().push_back({glDevice, glName});
}

const Bitmap& Texture::image() const {
  if (file_.empty() || !image_.empty()) return image_;
  std::string error;
  image_ = LoadPng(file_, error);
  if (image_.empty()) {
    Log::Error("texture {}: {}", name_, error);
    // A blank image of the declared size stands in, so the failure is not read and logged again on
    // the next call.
    image_ = Bitmap(width_, height_, 4);
  } else if (image_.width != width_ || image_.height != height_) {
    Log::Error("texture {}: {} is {} x {}, not {} x {} as its atlas says", name_, file_, image_.width, image_.height,
               width_, height_);
    image_ = Bitmap(width_, height_, 4);
  }
  return image_;
}

void Texture::ReleasePixels() {
  // Pixels without a file are kept, since image() could not read them back.
  if (!file_.empty()) image_ = Bitmap();
}

std::vector<OrphanedTexture>& OrphanedTextureNames() {
  // Never destroyed: textures held by other statics are freed after this file's statics would be.
  static auto* names = new std::vector<OrphanedTexture>();
  return *names;
}

const TexturePtr& WhiteTexture() {
  static const TexturePtr white = [] {
    Bitmap image(1, 1, 4);
    image.pixels = {255, 255, 255, 255};
    return std::make_shared<Texture>("white", std::move(image));
  }();
  return white;
}

}  // namespace crankels
