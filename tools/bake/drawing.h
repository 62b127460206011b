#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "settings.h"

namespace crankels::bake {

// One sprite cut from a drawing: its picture and where it sits.
struct SpriteImage {
  std::string name;  // "<drawing>/<group>": the drawing's file name without extension, then the group's name
  std::string file;  // the drawing, relative to the art root once baked
  int order = 0;     // the group's place among the drawing's sprites, back to front
  Image image;
  double pixelsPerUnit = 1;
  std::array<double, 2> pivot{};  // in pixels from the image's top-left corner
  std::string unit;               // "world" or "interface"
  std::array<double, 2> at{};     // the pivot's place in the drawing, in units from its origin; y up in the world
  std::map<std::string, std::array<double, 2>> points;  // named points in units from the pivot, y as `at`
  std::optional<std::array<int, 4>> slice;  // nine-slice insets in pixels of the image: left, top, right, bottom
};

// A named top-level group of a drawing that becomes a sprite.
struct SpriteGroup {
  std::string id;    // the element id, by which it is rendered
  std::string name;  // its label if it has one, else its id
  bool hasPivot = false;
  std::vector<std::pair<std::string, std::string>> points;  // (point name, marker id) of its named points
};

// Reads the sprite groups of an SVG file: every top-level <g> with an id, except those the settings skip and
// pivot markers. An invisible element with the id "<group>-<point>" marks a named point of that group's sprite,
// as "<group>-pivot" marks its pivot. Throws BakeError with the file (and line) for malformed XML, a group without an
// id, a painted pivot marker or settings that name a group the drawing lacks.
std::vector<SpriteGroup> ReadSpriteGroups(const std::filesystem::path& file, const std::string& text,
                                          const DrawingSettings& settings);

// Renders every sprite group of a drawing. `shownName` is how errors name the file.
std::vector<SpriteImage> RenderDrawing(const std::filesystem::path& file, const std::string& shownName,
                                       const DrawingSettings& settings);

// Renders a whole drawing into one picture, for looking at it while drawing.
Image RenderWhole(const std::filesystem::path& file, double pixelsPerDrawingUnit);

}  // namespace crankels::bake
