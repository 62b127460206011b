#pragma once
#include <memory>
#include <string>

#include "engine/render/atlas.h"

namespace crankels::testing {

// A small atlas made in memory: one 64 x 64 page of a solid colour with named 16 x 16 sprites in a row, pivots
// at their centres, 100 pixels to the unit.
inline std::shared_ptr<Atlas> MakeFixtureAtlas(const std::string& name, std::initializer_list<const char*> sprites,
                                               std::uint8_t red = 255, std::uint8_t green = 255,
                                               std::uint8_t blue = 255) {
  Bitmap page(64, 64, 4);
  for (std::size_t i = 0; i < page.pixels.size(); i += 4) {
    page.pixels[i] = red;
    page.pixels[i + 1] = green;
    page.pixels[i + 2] = blue;
    page.pixels[i + 3] = 255;
  }
  auto atlas =
      std::make_shared<Atlas>(name, std::vector<TexturePtr>{std::make_shared<Texture>(name + "_0", std::move(page))});
  int x = 0;
  for (const char* spriteName : sprites) {
    Sprite sprite;
    sprite.name = spriteName;
    sprite.texture = atlas->pages()[0];
    sprite.x = x;
    sprite.width = 16;
    sprite.height = 16;
    sprite.pivot = {8, 8};
    atlas->Add(sprite);
    x += 16;
  }
  return atlas;
}

}  // namespace crankels::testing
