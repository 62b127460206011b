/*
 * Packs the sprites of one atlas into pages and writes them as PNG files with a JSON index.
 * WriteAtlas first checks names and sizes and lets PackPages place the sprites, then copies the
 * pixels and builds the index in memory, and only then touches the folder. Because of that order,
 * a duplicate name or a sprite that is too large throws a BakeError before any file has changed.
 */
#include "atlas_writer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bake_error.h"
#include "packer.h"

namespace crankels::bake {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Copies whole rows of four-byte pixels, with no clipping and no blending. The target rectangle
// must lie inside the page, which the packer's placements ensure.
void Blit(const Image& from, Image& to, int x, int y) {
  for (int row = 0; row < from.height; ++row)
    std::memcpy(to.Row(y + row) + static_cast<std::size_t>(x) * 4, from.Row(row),
                static_cast<std::size_t>(from.width) * 4);
}

// Rounds to 1/1000 so that the JSON stays short and does not change with the last bit of a float; adding
// zero turns -0 into 0.
double Tidy(double value) { return std::round(value * 1000) / 1000 + 0.0; }

// ordered_json keeps the keys in the order they are set here, so the same sprite gives the same
// text. The rectangle and pivot are in pixels, the size in units: 82 pixels at 20 a unit become
// 4.1.
ordered_json Entry(const SpriteImage& sprite, const Placement& place) {
  ordered_json entry;
  entry["file"] = sprite.file;
  entry["order"] = sprite.order;
  entry["page"] = place.page;
  entry["rect"] = {place.x, place.y, sprite.image.width, sprite.image.height};
  entry["pivot"] = {Tidy(sprite.pivot[0]), Tidy(sprite.pivot[1])};
  entry["unit"] = sprite.unit;
  entry["pixelsPerUnit"] = sprite.pixelsPerUnit;
  entry["size"] = {Tidy(sprite.image.width / sprite.pixelsPerUnit), Tidy(sprite.image.height / sprite.pixelsPerUnit)};
  entry["at"] = {Tidy(sprite.at[0]), Tidy(sprite.at[1])};
  if (!sprite.points.empty()) {
    ordered_json points = ordered_json::object();
    for (const auto& [name, point] : sprite.points) points[name] = {Tidy(point[0]), Tidy(point[1])};
    entry["points"] = points;
  }
  if (sprite.slice) entry["slice"] = *sprite.slice;
  return entry;
}

// Pages are numbered without gaps, so the search can stop at the first one missing. If the last
// bake made three pages and this one makes one, it starts at page 1, removes 1 and 2 and ends at
// 3.
void RemoveStalePages(const std::filesystem::path& folder, const std::string& atlas, int pages) {
  for (int page = pages;; ++page) {
    const std::filesystem::path stale = folder / PageFileName(atlas, page);
    if (!std::filesystem::exists(stale)) break;
    std::filesystem::remove(stale);
  }
}

}  // namespace

// The first page carries no number: "parts.png", then "parts.1.png".
std::string PageFileName(const std::string& atlas, int page) {
  return page == 0 ? atlas + ".png" : atlas + "." + std::to_string(page) + ".png";
}

int WriteAtlas(const std::filesystem::path& folder, const std::string& atlas, std::vector<SpriteImage> sprites,
               const PageLimits& limits) {
  // Sorting makes the packing and the index independent of the order the sprites came in. It also
  // brings equal names together, so the loop below need only compare neighbours.
  std::sort(sprites.begin(), sprites.end(), [](const SpriteImage& a, const SpriteImage& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < sprites.size(); ++i) {
    if (sprites[i].name == sprites[i - 1].name)
      throw BakeError(sprites[i].file + ": sprite \"" + sprites[i].name + "\" is also made by " + sprites[i - 1].file);
  }
  std::vector<std::array<int, 2>> sizes;
  // A sprite needs padding on both sides: with a side of 64 and a padding of 2, at most 60 pixels
  // remain. Checking here gives an error that names the file and the sprite.
  const int largest = limits.maxSide - 2 * limits.padding;
  for (const SpriteImage& sprite : sprites) {
    if (sprite.image.width > largest || sprite.image.height > largest)
      throw BakeError(sprite.file + ": sprite \"" + sprite.name + "\" is " + std::to_string(sprite.image.width) +
                      " x " + std::to_string(sprite.image.height) + " pixels, more than a page's " +
                      std::to_string(largest));
    sizes.push_back({sprite.image.width, sprite.image.height});
  }
  // Placements come back in the order of the sizes, so one index serves for both sprites and
  // placements; `sprites` must not be reordered after this.
  const Packing packing = PackPages(sizes, limits.maxSide, limits.padding);

  std::vector<Image> pages;
  for (const auto& [width, height] : packing.pageSizes) pages.emplace_back(width, height);
  ordered_json index;
  index["premultipliedAlpha"] = true;
  index["pages"] = ordered_json::array();
  for (std::size_t page = 0; page < pages.size(); ++page)
    index["pages"].push_back(
        {{"file", PageFileName(atlas, static_cast<int>(page))}, {"size", {pages[page].width, pages[page].height}}});
  index["sprites"] = ordered_json::object();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Placement& place = packing.placements[i];
    Blit(sprites[i].image, pages[static_cast<std::size_t>(place.page)], place.x, place.y);
    index["sprites"][sprites[i].name] = Entry(sprites[i], place);
  }

  std::filesystem::create_directories(folder);
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::filesystem::path file = folder / PageFileName(atlas, static_cast<int>(page));
    const Image& image = pages[page];
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
      throw BakeError(file.string() + ": cannot be written");
  }
  // Uses the new page count, so the pages just written stay. The index comes last: if a page
  // cannot be written, the old index is left as it was.
  RemoveStalePages(folder, atlas, static_cast<int>(pages.size()));
  const std::filesystem::path indexFile = folder / (atlas + ".json");
  std::ofstream out(indexFile, std::ios::binary | std::ios::trunc);
  out << index.dump(1) << "\n";
  // A stream that failed to open ignores the output and stays failed, so this one check covers
  // opening as well.
  if (!out) throw BakeError(indexFile.string() + ": cannot be written");
  return static_cast<int>(pages.size());
}

}  // namespace crankels::bake
