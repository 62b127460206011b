/*
 * Cuts an SVG drawing into one picture for each sprite group and works out its pivot, named points
 * and nine-slice insets. RenderDrawing uses the file's text three ways: rapidxml lists the groups,
 * one librsvg handle keeps the markers so that they can be measured, and a second, loaded from a
 * copy without markers, measures and draws the groups. Cairo paints a group into a roomy picture,
 * which is then cropped to its painted pixels. Positions pass from drawing units to pixels through
 * `scale`, and to sprite units through the settings' drawingUnitsPerUnit.
 */
#include "drawing.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>
#include <sstream>

#include "bake_error.h"

namespace crankels::bake {
namespace {

using Node = rapidxml::xml_node<>;

// The margin of clear pixels around each sprite, so that its antialiased edge is never cut.
constexpr int edgeMargin = 1;
const std::string pivotSuffix = "-pivot";

// A missing attribute and an empty one both give an empty string, so callers cannot tell them
// apart. The name is matched with its prefix, as in "inkscape:label".
std::string Attribute(const Node* node, const char* name) {
  const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
  return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Drops a namespace prefix, so "svg:g" and "g" both give "g".
std::string LocalName(const Node* node) {
  std::string name(node->name(), node->name_size());
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Counts the newlines before `where`: a position just after the first newline gives 1 + 1 = 2. A
// pointer outside the text gives 0.
int LineOf(const std::string& text, const char* where) {
  const char* begin = text.data();
  if (where < begin || where > begin + text.size()) return 0;
  return 1 + static_cast<int>(std::count(begin, where, '\n'));
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BakeError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A pivot marker must be drawn invisibly; a visible one would show in its sprite.
void CheckPivotMarker(const std::filesystem::path& file, const Node* marker) {
  const std::string where = file.string() + ": <" + LocalName(marker) + " id=\"" + Attribute(marker, "id") + "\">: ";
  if (Attribute(marker, "display") == "none")
    throw BakeError(where + "a pivot marker with display=\"none\" has no place; use visibility=\"hidden\"");
  // Only the element's own attribute counts; visibility set through a style or inherited from a
  // parent does not pass.
  if (Attribute(marker, "visibility") != "hidden")
    throw BakeError(where + "a pivot marker must be invisible: give it visibility=\"hidden\"");
}

bool Hidden(const Node* node) { return Attribute(node, "visibility") == "hidden"; }

// Finds the markers: pivot markers (checked to be invisible) and every other invisible element with an id,
// which may name a point of a sprite.
void CollectMarkers(const std::filesystem::path& file, const Node* node, std::map<std::string, const Node*>& pivots,
                    std::vector<std::string>& hiddenIds) {
  // Searches at every depth, inside markers too, so a marker need not lie within the group it
  // belongs to.
  for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    const std::string id = Attribute(child, "id");
    // An id of "wheel-pivot" is filed under "wheel". The length test leaves out a bare "-pivot",
    // which names no group.
    if (id.size() > pivotSuffix.size() && id.ends_with(pivotSuffix)) {
      CheckPivotMarker(file, child);
      pivots[id.substr(0, id.size() - pivotSuffix.size())] = child;
    } else if (!id.empty() && Hidden(child)) {
      hiddenIds.push_back(id);
    }
    CollectMarkers(file, child, pivots, hiddenIds);
  }
}

// Parses `buffer` in place and returns its <svg> element. Throws BakeError with the line of bad XML.
Node* ParseSvg(const std::filesystem::path& file, std::string& buffer, rapidxml::xml_document<>& document) {
  try {
    // The parser writes into the buffer and its nodes point into it, so the caller must keep the
    // buffer alive and unchanged for as long as it uses the document.
    document.parse<rapidxml::parse_default>(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    throw BakeError(file.string() + ":" + std::to_string(LineOf(buffer, error.where<char>())) +
                    ": bad XML: " + error.what());
  }
  Node* root = document.first_node();
  while (root && root->type() != rapidxml::node_element) root = root->next_sibling();
  if (!root || LocalName(root) != "svg") throw BakeError(file.string() + ": the root element is not <svg>");
  return root;
}

bool IsMarker(const Node* node) {
  const std::string id = Attribute(node, "id");
  return !id.empty() && (Hidden(node) || id.ends_with(pivotSuffix));
}

void RemoveMarkers(Node* node) {
  for (Node* child = node->first_node(); child;) {
    // Taken before the child may be unlinked, since rapidxml lets next_sibling be asked only of a
    // node that still has a parent.
    Node* next = child->next_sibling();
    if (child->type() == rapidxml::node_element && IsMarker(child)) {
      node->remove_node(child);
    } else {
      RemoveMarkers(child);
    }
    child = next;
  }
}

// The drawing without its markers, so that they neither widen a sprite nor move its centre.
std::string WithoutMarkers(const std::filesystem::path& file, const std::string& text) {
  // Works on a copy because parsing changes the buffer, while the caller's text must stay as it
  // was read.
  std::string buffer = text;
  rapidxml::xml_document<> document;
  RemoveMarkers(ParseSvg(file, buffer, document));
  std::string out;
  // Indenting would add white space between elements, which can show inside SVG text.
  rapidxml::print(std::back_inserter(out), document, rapidxml::print_no_indenting);
  return out;
}

struct HandleDeleter {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Takes over the error: the message is copied before the error is freed, so the caller must not
// use it again. A null error gives "unknown error".
std::string TakeMessage(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

Handle Load(const std::filesystem::path& file, const std::string& shownName, const std::string& text) {
  GError* error = nullptr;
  // The stream reads straight from `text` without copying it. The load below is synchronous and
  // the stream is released before returning, so passing a temporary string works.
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  // Gives librsvg the drawing's own location, against which relative references such as linked
  // images are resolved.
  GFile* base = g_file_new_for_path(file.string().c_str());
  RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  // Both are released before the check, so the throw below leaves neither behind; the handle holds
  // what it still needs.
  g_object_unref(base);
  g_object_unref(stream);
  if (!handle) throw BakeError(shownName + ": cannot be read as SVG: " + TakeMessage(error));
  return Handle(handle);
}

// The drawing's view box: its user space, which the baker renders one to one before scaling.
RsvgRectangle ViewBox(RsvgHandle* handle, const std::string& shownName) {
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0)
    throw BakeError(shownName + ": <svg>: needs a viewBox, which sets its units");
  return viewBox;
}

// Returns the ink box, which takes in strokes. The caller's viewport has the view box's size, so
// the result is in drawing units counted from the view box's corner, not from the user-space
// origin.
RsvgRectangle Measure(RsvgHandle* handle, const RsvgRectangle& viewport, const std::string& id,
                      const std::string& shownName) {
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  const std::string selector = "#" + id;
  if (!rsvg_handle_get_geometry_for_layer(handle, selector.c_str(), &viewport, &ink, &logical, &error))
    throw BakeError(shownName + ": <g id=\"" + id + "\">: cannot be measured: " + TakeMessage(error));
  return ink;
}

// Returns the logical box, which leaves out stroke width, so a marker's place depends on its shape
// and not on how thick its outline is.
RsvgRectangle MeasureMarker(RsvgHandle* handle, const RsvgRectangle& viewport, const std::string& id,
                            const std::string& shownName) {
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  const std::string selector = "#" + id;
  if (!rsvg_handle_get_geometry_for_layer(handle, selector.c_str(), &viewport, &ink, &logical, &error))
    throw BakeError(shownName + ": <* id=\"" + id + "\">: cannot be measured: " + TakeMessage(error));
  return logical;
}

// Copies a cairo picture (premultiplied, one native-endian word a pixel) into RGBA bytes.
Image FromSurface(cairo_surface_t* surface) {
  // Cairo asks for a flush before the pixels are read directly, so that pending drawing is
  // finished.
  cairo_surface_flush(surface);
  Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by stride, since cairo may pad them beyond width * 4 bytes.
    const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint8_t* out = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = in[x];
      // Shifting the word works on either byte order. The pixel 0x80400000, half-covered red,
      // gives the bytes 64, 0, 0, 128.
      out[x * 4 + 0] = static_cast<std::uint8_t>(pixel >> 16);
      out[x * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
      out[x * 4 + 2] = static_cast<std::uint8_t>(pixel);
      out[x * 4 + 3] = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
  return image;
}

// Draws `selector` (or the whole drawing when empty) into a new picture of the given pixel size, with the
// drawing's user-space point at pixel (0, 0) shifted by the offset and scaled by `scale`.
Image Render(RsvgHandle* handle, const RsvgRectangle& viewport, const std::string& selector, int width, int height,
             double offsetX, double offsetY, double scale, const std::string& shownName) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure through a surface in an error state, not through a null pointer, so the
  // status has to be asked for.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw BakeError(shownName + ": cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                    " picture");
  std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
  // Cairo applies the transformation added last first, so a point lands at point * scale - offset
  // and the offset is in pixels. At scale 2 with offset 19, x = 10 lands on pixel 1. Swapping the
  // two calls would scale the offset as well.
  cairo_translate(context.get(), -offsetX, -offsetY);
  cairo_scale(context.get(), scale, scale);
  GError* error = nullptr;
  const gboolean drawn = selector.empty()
                             ? rsvg_handle_render_document(handle, context.get(), &viewport, &error)
                             : rsvg_handle_render_layer(handle, context.get(), selector.c_str(), &viewport, &error);
  if (!drawn) throw BakeError(shownName + ": " + selector + ": cannot be drawn: " + TakeMessage(error));
  return FromSurface(surface.get());
}

// Nine-slice insets, given in drawing units from the painted edge, in pixels from the sprite's edge.
std::array<int, 4> SliceInPixels(const std::string& shownName, const SpriteGroup& group,
                                 const std::array<double, 4>& insets, double scale, const Image& image) {
  std::array<int, 4> slice{};
  // The margin is added because insets count from the painted edge, while the picture starts one
  // clear pixel further out. An inset of 4 at scale 2 gives 1 + 8 = 9.
  for (std::size_t i = 0; i < 4; ++i) slice[i] = edgeMargin + static_cast<int>(std::lround(insets[i] * scale));
  // The order is left, top, right, bottom. With 9 on the left and 9 on the right, a sprite 18
  // pixels wide is refused and one of 19 keeps a middle of one pixel.
  if (slice[0] + slice[2] >= image.width || slice[1] + slice[3] >= image.height)
    throw BakeError(shownName + ": <g id=\"" + group.id + "\">: nine-slice insets leave no middle in a " +
                    std::to_string(image.width) + " x " + std::to_string(image.height) + " sprite");
  return slice;
}

// The pixels with any cover: x0..x1 and y0..y1, ends excluded.
struct PixelBounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBounds Painted(const Image& image) {
  // Starts inside out, so the first painted pixel sets all four sides. If nothing is painted, x1
  // stays 0 and Empty() holds.
  PixelBounds bounds{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      // Any alpha above zero counts as painted, which keeps the faint pixels of an antialiased
      // edge.
      if (row[x * 4 + 3] == 0) continue;
      bounds.x0 = std::min(bounds.x0, x);
      bounds.x1 = std::max(bounds.x1, x + 1);
      bounds.y0 = std::min(bounds.y0, y);
      bounds.y1 = std::max(bounds.y1, y + 1);
    }
  }
  return bounds;
}

// The bounded part of a picture with `margin` clear pixels round it.
Image Crop(const Image& image, const PixelBounds& bounds, int margin) {
  // A new Image is all zero, so the margin is already clear and only the bounded rows are copied.
  // Bounds of 3 to 7 with a margin of 1 give a width of 6. The bounds must not be empty.
  Image cropped(bounds.x1 - bounds.x0 + 2 * margin, bounds.y1 - bounds.y0 + 2 * margin);
  const std::size_t rowBytes = static_cast<std::size_t>(bounds.x1 - bounds.x0) * 4;
  for (int y = bounds.y0; y < bounds.y1; ++y)
    std::copy_n(image.Row(y) + static_cast<std::size_t>(bounds.x0) * 4, rowBytes,
                cropped.Row(y - bounds.y0 + margin) + static_cast<std::size_t>(margin) * 4);
  return cropped;
}

}  // namespace

std::vector<SpriteGroup> ReadSpriteGroups(const std::filesystem::path& file, const std::string& text,
                                          const DrawingSettings& settings) {
  std::string buffer = text;  // the parser works in place
  rapidxml::xml_document<> document;
  const Node* root = ParseSvg(file, buffer, document);

  std::map<std::string, const Node*> pivots;
  std::vector<std::string> hiddenIds;
  CollectMarkers(file, root, pivots, hiddenIds);

  std::vector<SpriteGroup> groups;
  std::set<std::string> names;
  for (const Node* child = root->first_node(); child; child = child->next_sibling()) {
    // Only direct children of the root become sprites; a group nested in another is drawn as part
    // of it.
    if (child->type() != rapidxml::node_element || LocalName(child) != "g") continue;
    SpriteGroup group;
    group.id = Attribute(child, "id");
    const std::string label = Attribute(child, "inkscape:label");
    if (group.id.empty()) {
      if (!label.empty())
        throw BakeError(file.string() + ":" + std::to_string(LineOf(buffer, child->name())) + ": <g inkscape:label=\"" +
                        label + "\">: a sprite group needs an id");
      continue;  // an unnamed group is background that no sprite takes
    }
    group.name = label.empty() ? group.id : label;
    // The skip list goes by the sprite's name, the other two tests by the id. A skipped group
    // never enters `names`, so it may share a name with a sprite, but settings for it are refused
    // below.
    if (group.id.ends_with(pivotSuffix) || settings.skip.contains(group.name) || group.id.starts_with("_")) continue;
    if (!names.insert(group.name).second)
      throw BakeError(file.string() + ": <g id=\"" + group.id + "\">: a second sprite named \"" + group.name + "\"");
    group.hasPivot = pivots.contains(group.id);
    // Markers are matched by the group's id, not its label: "wheel-hub" becomes the point "hub" of
    // group "wheel". An id of just "wheel-" is ignored, as it names no point.
    for (const std::string& id : hiddenIds) {
      if (id.size() > group.id.size() + 1 && id.starts_with(group.id + "-"))
        group.points.emplace_back(id.substr(group.id.size() + 1), id);
    }
    groups.push_back(group);
  }
  // Catches a group that was renamed or misspelt, whose settings would otherwise go unused without
  // a word.
  for (const auto& [name, sprite] : settings.sprites) {
    if (!names.contains(name))
      throw BakeError(file.string() + ": the settings name a sprite \"" + name + "\" that the drawing lacks");
  }
  return groups;
}

std::vector<SpriteImage> RenderDrawing(const std::filesystem::path& file, const std::string& shownName,
                                       const DrawingSettings& settings) {
  const std::string text = ReadFile(file);
  const std::vector<SpriteGroup> groups = ReadSpriteGroups(shownName, text, settings);
  const Handle marked = Load(file, shownName, text);
  const Handle handle = Load(file, shownName, WithoutMarkers(shownName, text));
  const RsvgRectangle viewBox = ViewBox(handle.get(), shownName);
  // Same size as the view box but placed at zero, so one unit here is one drawing unit and
  // measured positions start at the view box's corner.
  const RsvgRectangle viewport{0, 0, viewBox.width, viewBox.height};
  const std::string stem = file.stem().string();

  std::vector<SpriteImage> sprites;
  for (const SpriteGroup& group : groups) {
    const auto own = settings.sprites.find(group.name);
    const SpriteSettings* spriteSettings = own == settings.sprites.end() ? nullptr : &own->second;
    SpriteImage sprite;
    sprite.name = stem + "/" + group.name;
    sprite.file = shownName;
    // Taken before the sprite is appended, so the first group gets 0; groups that are skipped take
    // no number.
    sprite.order = static_cast<int>(sprites.size());
    sprite.pixelsPerUnit =
        spriteSettings && spriteSettings->pixelsPerUnit ? *spriteSettings->pixelsPerUnit : settings.pixelsPerUnit;
    // Pixels per drawing unit: 100 pixels per unit with 50 drawing units per unit give 2.
    const double scale = sprite.pixelsPerUnit / settings.drawingUnitsPerUnit;

    const RsvgRectangle ink = Measure(handle.get(), viewport, group.id, shownName);
    if (ink.width <= 0 || ink.height <= 0) throw BakeError(shownName + ": <g id=\"" + group.id + "\">: draws nothing");
    // Rounds outward to whole pixels and adds the margin. At scale 2, ink from 10.3 to 15.3 spans
    // 20.6 to 30.6, so renderX is 20 - 1 = 19 and the width is 31 + 1 - 19 = 13.
    const double renderX = std::floor(ink.x * scale) - edgeMargin;
    const double renderY = std::floor(ink.y * scale) - edgeMargin;
    const Image rendered = Render(handle.get(), viewport, "#" + group.id,
                                  static_cast<int>(std::ceil((ink.x + ink.width) * scale) + edgeMargin - renderX),
                                  static_cast<int>(std::ceil((ink.y + ink.height) * scale) + edgeMargin - renderY),
                                  renderX, renderY, scale, shownName);
    // The measured box is only an upper bound (through <use> it takes in the origin of the referencing space),
    // so the sprite is cut to the pixels actually painted.
    const PixelBounds painted = Painted(rendered);
    // A group can have a box and still paint nothing, for instance when it is fully transparent.
    if (painted.Empty()) throw BakeError(shownName + ": <g id=\"" + group.id + "\">: draws nothing");
    sprite.image = Crop(rendered, painted, edgeMargin);
    // Where the cropped picture's top-left corner lies in the scaled drawing. If the first painted
    // column is 1, x0 is 19 + 1 - 1 = 19.
    const double x0 = renderX + painted.x0 - edgeMargin, y0 = renderY + painted.y0 - edgeMargin;

    // The world's y points up, the interface's down like the drawing's.
    const double ySign = settings.unit == "world" ? -1 : 1;
    // Without a marker the pivot is the centre of the painted pixels, turned back into drawing
    // units: columns 1 to 12 give (19 + 6.5) / 2 = 12.75.
    double pivotX = (renderX + (painted.x0 + painted.x1) / 2.0) / scale;
    double pivotY = (renderY + (painted.y0 + painted.y1) / 2.0) / scale;
    if (group.hasPivot) {
      // Measured on the handle that kept its markers; the other no longer has this element. Both
      // share the viewport, so the positions agree.
      const RsvgRectangle marker = MeasureMarker(marked.get(), viewport, group.id + pivotSuffix, shownName);
      pivotX = marker.x + marker.width / 2;
      pivotY = marker.y + marker.height / 2;
    }
    // Continuing the example, 12.75 * 2 - 19 = 6.5, the middle of a picture 13 pixels wide. A
    // marker may put the pivot outside the picture.
    sprite.pivot = {pivotX * scale - x0, pivotY * scale - y0};
    for (const auto& [pointName, pointId] : group.points) {
      const RsvgRectangle marker = MeasureMarker(marked.get(), viewport, pointId, shownName);
      // Divides by drawing units, not by scale, so points stay the same when the resolution
      // changes. In the world, with 50 drawing units per unit, a marker 25 above the pivot gives y
      // = 0.5.
      sprite.points[pointName] = {(marker.x + marker.width / 2 - pivotX) / settings.drawingUnitsPerUnit,
                                  ySign * (marker.y + marker.height / 2 - pivotY) / settings.drawingUnitsPerUnit};
    }
    sprite.unit = settings.unit;
    // Adds back the view box's corner, which the measured positions leave out, so that `at` counts
    // from the drawing's own origin.
    sprite.at = {(pivotX + viewBox.x) / settings.drawingUnitsPerUnit,
                 ySign * (pivotY + viewBox.y) / settings.drawingUnitsPerUnit};
    if (spriteSettings && spriteSettings->slice)
      sprite.slice = SliceInPixels(shownName, group, *spriteSettings->slice, scale, sprite.image);
    sprites.push_back(std::move(sprite));
  }
  return sprites;
}

// Loads the text with its markers, as hidden ones paint nothing. Sizes round up so that a part
// pixel at the right or bottom is kept: a width of 100.5 at scale 1 gives 101.
Image RenderWhole(const std::filesystem::path& file, double pixelsPerDrawingUnit) {
  const std::string text = ReadFile(file);
  const Handle handle = Load(file, file.string(), text);
  const RsvgRectangle viewBox = ViewBox(handle.get(), file.string());
  const RsvgRectangle viewport{0, 0, viewBox.width, viewBox.height};
  return Render(handle.get(), viewport, "", static_cast<int>(std::ceil(viewBox.width * pixelsPerDrawingUnit)),
                static_cast<int>(std::ceil(viewBox.height * pixelsPerDrawingUnit)), 0, 0, pixelsPerDrawingUnit,
                file.string());
}

}  // namespace crankels::bake
