/*
 * Builds a drawing's settings by laying JSON files over the defaults. SettingsFor picks a default
 * atlas name, asks SettingsFilesFor which files exist and calls Apply on each in that order, so a
 * later file wins. Apply checks each key as it copies the value in and hands sprite entries to
 * ReadSprite. It writes straight into the object, so keys read before a failure stay changed.
 */
#include "settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bake_error.h"

namespace crankels::bake {
namespace {

using nlohmann::json;

const char* const folderSettingsName = "atlas.json";

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BakeError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The null is the unused parser callback, and the first true asks for exceptions, which are
    // caught below so that the message names the file.
    return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& error) {
    throw BakeError(file.string() + ": bad JSON: " + error.what());
  }
}

// Because this never returns, callers can go on to use the value they have just checked without an
// else branch.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& key, const std::string& problem) {
  throw BakeError(file.string() + ": \"" + key + "\": " + problem);
}

double PositiveNumber(const std::filesystem::path& file, const std::string& key, const json& value) {
  // The type is tested first because get<double> on a string would throw the JSON library's own
  // error, which names neither file nor key.
  if (!value.is_number() || value.get<double>() <= 0) Fail(file, key, "must be a number above 0");
  return value.get<double>();
}

std::string Text(const std::filesystem::path& file, const std::string& key, const json& value) {
  if (!value.is_string() || value.get<std::string>().empty()) Fail(file, key, "must be a non-empty string");
  return value.get<std::string>();
}

// `sprite` comes in holding what earlier files said and goes out with this entry's keys laid over
// it. If the folder's file sets a slice and the drawing's own file sets only pixelsPerUnit, the
// sprite ends up with both.
SpriteSettings ReadSprite(const std::filesystem::path& file, const std::string& name, const json& entry,
                          SpriteSettings sprite) {
  if (!entry.is_object()) Fail(file, "sprites." + name, "must be an object");
  for (const auto& [key, value] : entry.items()) {
    const std::string where = "sprites." + name + "." + key;
    if (key == "slice") {
      if (!value.is_array() || value.size() != 4) Fail(file, where, "must be four numbers: left, top, right, bottom");
      std::array<double, 4> insets{};
      for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number() || value[i].get<double>() < 0) Fail(file, where, "insets must be 0 or more");
        insets[i] = value[i].get<double>();
      }
      // The four insets are replaced together, never one by one.
      sprite.slice = insets;
    } else if (key == "pixelsPerUnit") {
      sprite.pixelsPerUnit = PositiveNumber(file, where, value);
    } else {
      Fail(file, where, "unknown key");
    }
  }
  return sprite;
}

}  // namespace

void DrawingSettings::Apply(const std::filesystem::path& file) {
  const json root = ReadJson(file);
  if (!root.is_object()) throw BakeError(file.string() + ": must hold an object");
  for (const auto& [key, value] : root.items()) {
    if (key == "atlas") {
      atlas = Text(file, key, value);
    } else if (key == "pixelsPerUnit") {
      pixelsPerUnit = PositiveNumber(file, key, value);
    } else if (key == "drawingUnitsPerUnit") {
      drawingUnitsPerUnit = PositiveNumber(file, key, value);
    } else if (key == "unit") {
      unit = Text(file, key, value);
      if (unit != "interface" && unit != "world") Fail(file, key, "must be \"interface\" or \"world\"");
    } else if (key == "skip") {
      if (!value.is_array()) Fail(file, key, "must be a list of group names");
      // Names add up across files, so a drawing's own file can extend the folder's list but not
      // take a name off it.
      for (const json& name : value) skip.insert(Text(file, key, name));
    } else if (key == "sprites") {
      if (!value.is_object()) Fail(file, key, "must map sprite names to their settings");
      // sprites[name] makes an empty entry for a sprite not met before, and otherwise passes on
      // what is already known.
      for (const auto& [name, entry] : value.items()) sprites[name] = ReadSprite(file, name, entry, sprites[name]);
    } else {
      Fail(file, key, "unknown key");
    }
  }
}

DrawingSettings SettingsFor(const std::filesystem::path& root, const std::filesystem::path& drawing) {
  DrawingSettings settings;
  // This compares path text without looking at the disk, so both paths must start from the same
  // base. With root "art", "art/stage1/house.svg" gives the atlas "stage1", and "art/logo.svg"
  // gives "logo".
  const std::filesystem::path relative = drawing.lexically_relative(root);
  settings.atlas = relative.has_parent_path() ? relative.begin()->string() : drawing.stem().string();
  for (const std::filesystem::path& file : SettingsFilesFor(drawing)) settings.Apply(file);
  return settings;
}

std::vector<std::filesystem::path> SettingsFilesFor(const std::filesystem::path& drawing) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = drawing.parent_path() / folderSettingsName;
  std::filesystem::path own = drawing;
  own.replace_extension(".json");
  if (std::filesystem::exists(folder)) files.push_back(folder);
  // For a drawing called "atlas.svg" both names are the same file, which must not be listed twice.
  if (own != folder && std::filesystem::exists(own)) files.push_back(own);
  return files;
}

}  // namespace crankels::bake
