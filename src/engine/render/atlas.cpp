/*
 * Turns a JSON description and its PNG pages into an Atlas whose sprites can be looked up by name.
 * Load reads the file and passes its text to Parse, which builds the pages first, because each
 * sprite's rectangle is checked against the size of its page. The first problem found ends the
 * work with a null result and a message giving the place in the description. The atlas is returned
 * after the last sprite has passed, so a caller of Load or Parse does not receive a half-filled
 * one.
 */
#include "engine/render/atlas.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace crankels {
namespace {

using Json = nlohmann::json;

// Reads one number field of a sprite; an absent or non-numeric field is an error naming it.
bool ReadNumber(const Json& object, const char* key, const std::string& where, float& out, std::string& error) {
  // Uses find because operator[] on a const JSON object has undefined behavior for an absent key.
  auto found = object.find(key);
  if (found == object.end() || !found->is_number()) {
    error = where + "." + key + ": a number is required";
    return false;
  }
  out = found->get<float>();
  return true;
}

// An absent optional list returns true and leaves out untouched, so the values the caller put
// there beforehand stand as defaults. A list that is present must have exactly count numbers even
// when it is optional. On failure out may be partly filled.
bool ReadNumbers(const Json& object, const char* key, const std::string& where, std::size_t count, float* out,
                 bool required, std::string& error) {
  auto found = object.find(key);
  if (found == object.end()) {
    if (!required) return true;
    error = where + "." + key + ": is required";
    return false;
  }
  if (!found->is_array() || found->size() != count) {
    error = where + "." + key + ": " + std::to_string(count) + " numbers are required";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!(*found)[i].is_number()) {
      // The index counts from 0: a text as third entry of a button's rect is reported as
      // sprites.button.rect[2].
      error = where + "." + key + "[" + std::to_string(i) + "]: a number is required";
      return false;
    }
    out[i] = (*found)[i].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<Atlas> Atlas::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << file.rdbuf();
  const std::filesystem::path where(path);
  // The file's stem becomes the atlas name and its folder the base for pages: ui/menu.json gives
  // the name menu and the folder ui.
  auto atlas = Parse(text.str(), where.stem().string(), where.parent_path().string(), error);
  if (!atlas) error = path + ": " + error;
  return atlas;
}

std::shared_ptr<Atlas> Atlas::Parse(std::string_view text, const std::string& name, const std::string& baseFolder,
                                    std::string& error) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line tests for.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  float pixelsPerUnit = 100;
  if (root.contains("pixelsPerUnit") && !ReadNumber(root, "pixelsPerUnit", "", pixelsPerUnit, error)) return nullptr;
  if (pixelsPerUnit <= 0) {
    error = "pixelsPerUnit: must be above 0";
    return nullptr;
  }
  auto pagesField = root.find("pages");
  if (pagesField == root.end() || !pagesField->is_array() || pagesField->empty()) {
    error = "pages: a list of page files is required";
    return nullptr;
  }
  std::vector<TexturePtr> pages;
  for (std::size_t i = 0; i < pagesField->size(); ++i) {
    // A page is its file name, or an object whose "file" names it (the baker adds the page's size).
    const Json& entry = (*pagesField)[i];
    // An object without a "file" falls through to itself, is not a string and so fails the test
    // below with the same message as any other wrong entry.
    const Json* page = entry.is_object() && entry.contains("file") ? &entry["file"] : &entry;
    if (!page->is_string()) {
      error = "pages[" + std::to_string(i) + "]: a file name is required";
      return nullptr;
    }
    const std::string file = (std::filesystem::path(baseFolder) / page->get<std::string>()).string();
    const std::string where = "pages[" + std::to_string(i) + "]: ";
    std::string why;
    const auto sizeField = entry.is_object() ? entry.find("size") : entry.end();
    const Json* size = entry.is_object() && sizeField != entry.end() ? &*sizeField : nullptr;
    if (size && size->is_array() && size->size() == 2 && (*size)[0].is_number_integer() &&
        (*size)[1].is_number_integer()) {
      // A page of known size is read when first drawn; its header is checked now, so a wrong file is named here.
      int width = 0, height = 0;
      if (!PngSize(file, width, height, why)) {
        error = where + why;
        return nullptr;
      }
      // Texture coordinates and the rectangle checks further down rely on this size before any
      // pixels are decoded, so the description and the header must agree exactly.
      if (width != (*size)[0].get<int>() || height != (*size)[1].get<int>()) {
        error = where + file + " is " + std::to_string(width) + " x " + std::to_string(height) + ", not the " +
                std::to_string((*size)[0].get<int>()) + " x " + std::to_string((*size)[1].get<int>()) + " given";
        return nullptr;
      }
      // Pages are named after the atlas and their index, so the first page of menu is menu_0,
      // whether its pixels come now or later.
      pages.push_back(std::make_shared<Texture>(name + "_" + std::to_string(i), file, width, height));
      continue;
    }
    // Without a size of two whole numbers the page is decoded at once, and its dimensions come
    // from the picture itself.
    Bitmap image = LoadPng(file, why);
    if (image.empty()) {
      error = where + why;
      return nullptr;
    }
    pages.push_back(std::make_shared<Texture>(name + "_" + std::to_string(i), std::move(image)));
  }
  auto atlas = std::make_shared<Atlas>(name, std::move(pages));
  auto spritesField = root.find("sprites");
  if (spritesField == root.end() || !spritesField->is_object()) {
    error = "sprites: an object of named sprites is required";
    return nullptr;
  }
  for (const auto& [spriteName, entry] : spritesField->items()) {
    const std::string where = "sprites." + spriteName;
    if (!entry.is_object()) {
      error = where + ": an object is required";
      return nullptr;
    }
    // Read as a float like the other numbers, then checked below to be a whole one.
    float page = 0;
    float rect[4];
    float pivot[2];
    float border[4] = {0, 0, 0, 0};
    // Starts as the file-wide scale, which stays in force for a sprite that gives none of its own.
    float spriteScale = pixelsPerUnit;
    float drawnAt[2] = {0, 0};
    // The rectangle is "rect": [x, y, w, h] as the baker writes it, or the four fields x, y, w, h; the nine-slice
    // border is "border" or the baker's "slice".
    const bool rectList = entry.contains("rect");
    // The chain stops at the first reader that fails, so error describes that field. rect and
    // pivot have no initial values; they are required, so they are filled before use. When an
    // entry has both forms, "rect" wins over the four fields and "slice" over "border".
    if (!ReadNumber(entry, "page", where, page, error) ||
        (rectList
             ? !ReadNumbers(entry, "rect", where, 4, rect, true, error)
             : (!ReadNumber(entry, "x", where, rect[0], error) || !ReadNumber(entry, "y", where, rect[1], error) ||
                !ReadNumber(entry, "w", where, rect[2], error) || !ReadNumber(entry, "h", where, rect[3], error))) ||
        !ReadNumbers(entry, "pivot", where, 2, pivot, true, error) ||
        !ReadNumbers(entry, entry.contains("slice") ? "slice" : "border", where, 4, border, false, error) ||
        !ReadNumbers(entry, "at", where, 2, drawnAt, false, error))
      return nullptr;
    if (entry.contains("pixelsPerUnit") && !ReadNumber(entry, "pixelsPerUnit", where, spriteScale, error))
      return nullptr;
    const int pageIndex = static_cast<int>(page);
    // The comparison with the float refuses fractions: 1.5 becomes index 1, and 1 differs from
    // 1.5.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(atlas->pages().size()) || pageIndex != page) {
      error = where + ".page: " + std::to_string(page) + " names no page";
      return nullptr;
    }
    const TexturePtr& texture = atlas->pages()[pageIndex];
    // A rectangle may touch the far edge: on a page 512 wide, x 448 with width 64 ends at 512 and
    // passes, x 449 ends at 513 and fails.
    if (rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > texture->width() ||
        rect[1] + rect[3] > texture->height()) {
      error = where + ": the rectangle lies outside its page of " + std::to_string(texture->width()) + " x " +
              std::to_string(texture->height());
      return nullptr;
    }
    // Entries 0 and 2 share the width, 1 and 3 the height. On a 64 wide sprite, 8 and 8 leave a
    // middle of 48, 32 and 32 leave none and still pass, 40 and 40 are refused.
    if (border[0] < 0 || border[1] < 0 || border[2] < 0 || border[3] < 0 || border[0] + border[2] > rect[2] ||
        border[1] + border[3] > rect[3]) {
      error = where + ".border: wider than the sprite";
      return nullptr;
    }
    Sprite sprite;
    sprite.name = spriteName;
    sprite.texture = texture;
    sprite.x = static_cast<int>(rect[0]);
    sprite.y = static_cast<int>(rect[1]);
    sprite.width = static_cast<int>(rect[2]);
    sprite.height = static_cast<int>(rect[3]);
    sprite.pivot = {pivot[0], pivot[1]};
    sprite.border = {border[0], border[1], border[2], border[3]};
    // A sprite's own scale of zero or less falls back to the file-wide one, which was checked
    // above to be positive.
    sprite.pixelsPerUnit = spriteScale > 0 ? spriteScale : pixelsPerUnit;
    sprite.drawnAt = {drawnAt[0], drawnAt[1]};
    atlas->Add(std::move(sprite));
  }
  return atlas;
}

// The map's transparent comparison lets a string_view be looked up without building a string. An
// unknown name gives none.
SpritePtr Atlas::Find(std::string_view sprite) const {
  auto found = sprites_.find(sprite);
  return found == sprites_.end() ? nullptr : found->second;
}

void Atlas::Add(Sprite sprite) {
  // The key is copied first because the next statement moves the sprite, name included, into the
  // shared object. A sprite already stored under that name is replaced.
  std::string key = sprite.name;
  sprites_[std::move(key)] = std::make_shared<const Sprite>(std::move(sprite));
}

}  // namespace crankels
