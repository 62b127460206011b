#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace crankels::bake {

// What a sidecar says about one sprite.
struct SpriteSettings {
  // Nine-slice insets (left, top, right, bottom) in drawing units, measured from the painted edge of the group.
  std::optional<std::array<double, 4>> slice;
  // Overrides the drawing's density for this sprite alone, e.g. a sky that is stretched anyway.
  std::optional<double> pixelsPerUnit;
};

// How one drawing is baked. The folder's "atlas.json" gives the defaults for every drawing in it, and a drawing's
// own sidecar (the same name with ".json") adds to or overrides them. Both are JSON with comments; an unknown key
// is an error that names the file and the key.
struct DrawingSettings {
  std::string atlas;               // the atlas the drawing's sprites go into
  double pixelsPerUnit = 1;        // atlas pixels per unit
  double drawingUnitsPerUnit = 1;  // SVG user units per unit
  std::string unit = "interface";  // "interface" (the 800 x 450 layout) or "world"
  std::set<std::string> skip;      // top-level groups that are not sprites (guides, references)
  std::map<std::string, SpriteSettings> sprites;

  double PixelsPerDrawingUnit() const { return pixelsPerUnit / drawingUnitsPerUnit; }

  // Reads one settings file over these settings. Throws BakeError naming the file and the key.
  void Apply(const std::filesystem::path& file);
};

// The settings of a drawing: defaults, then its folder's atlas.json, then its sidecar. The atlas defaults to the
// drawing's first folder below the art root, or its own name when it lies in the root.
DrawingSettings SettingsFor(const std::filesystem::path& root, const std::filesystem::path& drawing);

// The settings files that a drawing's result depends on, those that exist, in the order they apply.
std::vector<std::filesystem::path> SettingsFilesFor(const std::filesystem::path& drawing);

}  // namespace crankels::bake
