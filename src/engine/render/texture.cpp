#include "engine/render/texture.h"

namespace crankels {

Texture::~Texture() {
  if (glName != 0) OrphanedTextureNames().push_back({glDevice, glName});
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
