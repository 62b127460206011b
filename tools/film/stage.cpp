/*
 * Draws SVG art through librsvg and cairo, as whole drawings, single parts or posed figures. A
 * Drawing reads its file twice: RapidXML finds the parts and named points, and librsvg renders and
 * measures. Library loads each Drawing on first request and keeps it. The pose functions turn a
 * time into turns and shifts keyed by part name, which DrawRig applies part by part before calling
 * Draw. Maps lead from drawing units straight to frame pixels, as Draw replaces cairo's current
 * matrix with the one it is given.
 */
#include "stage.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <rapidxml/rapidxml.hpp>
#include <set>
#include <stdexcept>

namespace film {
namespace {

constexpr double pi = 3.14159265358979323846;

double Number(const rapidxml::xml_node<>& node, const char* name) {
  const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
  // A missing attribute counts as 0, which is also SVG's default for a circle's cx and cy.
  return attribute ? std::atof(attribute->value()) : 0.0;
}

// A group's own move, when its transform is a translation (the only kind the drawings use on their parts).
Point Translation(const rapidxml::xml_node<>& node) {
  const rapidxml::xml_attribute<>* transform = node.first_attribute("transform");
  Point move;
  // "translate(12,-4)" fills both values and "translate(12)" only x; what isn't matched keeps the
  // value Point starts with.
  if (transform) std::sscanf(transform->value(), "translate(%lf%*[ ,]%lf)", &move.x, &move.y);
  return move;
}

// `offset` is the sum of the moves of the groups around `node`, so points come out in the
// drawing's own coordinates. A circle at (3, 4) in a group moved by (100, 50) is stored as (103,
// 54).
void CollectPoints(const rapidxml::xml_node<>& node, Point offset, std::map<std::string, Point>& points) {
  for (const rapidxml::xml_node<>* child = node.first_node(); child; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    const rapidxml::xml_attribute<>* id = child->first_attribute("id");
    const Point move = Translation(*child);
    const Point at{offset.x + move.x, offset.y + move.y};
    // Only circles with a hyphen in their id, such as "head-pivot", are named points; other
    // circles are plain art.
    if (id && std::string(child->name()) == "circle" && std::string(id->value()).find('-') != std::string::npos)
      points[id->value()] = {at.x + Number(*child, "cx"), at.y + Number(*child, "cy")};
    CollectPoints(*child, at, points);
  }
}

}  // namespace

Drawing::Drawing(const std::string& path) : path_(path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw std::runtime_error(path + ": cannot be read");
  // RapidXML parses in place and needs writable text that ends in a zero. Its names and values
  // point into `text`, so what is kept has to be copied out.
  text.push_back('\0');
  rapidxml::xml_document<> document;
  document.parse<0>(text.data());
  const rapidxml::xml_node<>* svg = document.first_node("svg");
  if (!svg) throw std::runtime_error(path + ": no svg element");
  // Only groups directly under svg that have an id become parts. They keep the file's order, which
  // is the order DrawRig paints them in.
  for (const rapidxml::xml_node<>* child = svg->first_node("g"); child; child = child->next_sibling("g"))
    if (const rapidxml::xml_attribute<>* id = child->first_attribute("id")) parts_.emplace_back(id->value());
  CollectPoints(*svg, {}, points_);

  GError* error = nullptr;
  handle_ = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle_) {
    const std::string why = error ? error->message : "unknown";
    if (error) g_error_free(error);
    throw std::runtime_error(path + ": " + why);
  }
  gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
  RsvgLength width{}, height{};
  // The view box serves as the viewport for each later render and measurement, so librsvg's
  // coordinates agree with the points collected above.
  rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox_);
  if (!hasViewBox) throw std::runtime_error(path + ": no viewBox");
}

Drawing::~Drawing() {
  if (handle_) g_object_unref(handle_);
}

Point Drawing::PointOf(const std::string& name) const {
  const auto found = points_.find(name);
  if (found == points_.end()) throw std::runtime_error(path_ + ": no point " + name);
  return found->second;
}

Point Drawing::CentreOf(const std::string& part) const {
  // Measuring goes through librsvg, so each part is measured once and then remembered.
  if (const auto known = centres_.find(part); known != centres_.end()) return known->second;
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  const std::string selector = "#" + part;
  if (!rsvg_handle_get_geometry_for_layer(handle_, selector.c_str(), &viewBox_, &ink, &logical, &error)) {
    if (error) g_error_free(error);
    throw std::runtime_error(path_ + ": no part " + part);
  }
  // The ink rectangle covers what is actually painted, so this is the middle of the visible shape.
  const Point centre{ink.x + ink.width / 2, ink.y + ink.height / 2};
  centres_[part] = centre;
  return centre;
}

void Drawing::Draw(cairo_t* cr, const std::string& part, const cairo_matrix_t& map, double alpha) const {
  if (alpha <= 0.002) return;
  cairo_save(cr);
  // The renderer refuses mirrored maps, so a mirrored part is drawn the right way round across the frame's
  // middle and mirrored back as it is painted.
  const bool mirrored = map.xx * map.yy - map.xy * map.yx < 0;
  cairo_matrix_t mirror;
  // With the identity matrix set, the clip extents below come back in frame pixels.
  cairo_identity_matrix(cr);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  // Sends x to x1 + x2 - x: in a frame from 0 to 960, 100 becomes 860.
  cairo_matrix_init(&mirror, -1, 0, 0, 1, x1 + x2, 0);
  // Going through a group fades the part as one picture; otherwise its overlapping shapes would
  // show through each other.
  if (alpha < 1 || mirrored) cairo_push_group(cr);
  cairo_matrix_t drawn = map;
  // The map applies first and the mirror second, so the two flips cancel and the renderer gets an
  // unmirrored map.
  if (mirrored) cairo_matrix_multiply(&drawn, &map, &mirror);
  cairo_set_matrix(cr, &drawn);
  GError* error = nullptr;
  const std::string selector = "#" + part;
  const bool ok = part.empty() ? rsvg_handle_render_document(handle_, cr, &viewBox_, &error)
                               : rsvg_handle_render_layer(handle_, cr, selector.c_str(), &viewBox_, &error);
  if (!ok) {
    const std::string why = error ? error->message : "unknown";
    if (error) g_error_free(error);
    throw std::runtime_error(path_ + ": " + part + ": " + why);
  }
  if (alpha < 1 || mirrored) {
    cairo_pattern_t* group = cairo_pop_group(cr);
    // A pattern matrix leads from the target back to the source, the inverse of the usual
    // direction. The mirror is its own inverse, so the same matrix serves.
    if (mirrored) cairo_pattern_set_matrix(group, &mirror);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, group);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(group);
  }
  cairo_restore(cr);
}

const Drawing& Library::Get(const std::string& name) {
  // If loading throws, the slot stays empty and the next request tries again. The drawing sits on
  // the heap, so later loads do not move it.
  auto& slot = drawings_[name];
  if (!slot) slot = std::make_unique<Drawing>(folder_ + "/" + name + ".svg");
  return *slot;
}

cairo_matrix_t Place(double x, double y, double scale, double degrees, bool flip) {
  cairo_matrix_t map;
  cairo_matrix_init_translate(&map, x, y);
  // Cairo applies the call made last first: a point is scaled and flipped about the drawing's
  // origin, then turned, then moved to (x, y). As y points down, positive degrees turn clockwise.
  cairo_matrix_rotate(&map, degrees * pi / 180);
  cairo_matrix_scale(&map, flip ? -scale : scale, scale);
  return map;
}

cairo_matrix_t Frame(double x, double y, double w, double h, double frameWidth, double frameHeight) {
  // The larger ratio makes the rectangle cover the frame, cropping what sticks out. For 84 x 47 in
  // 960 x 540 the ratios are 11.43 and 11.49; the second wins, so the width becomes about 965
  // pixels and loses some 2.5 on each side. w and h must be above 0.
  const double scale = std::max(frameWidth / w, frameHeight / h);
  cairo_matrix_t map;
  cairo_matrix_init_translate(&map, frameWidth / 2, frameHeight / 2);
  cairo_matrix_scale(&map, scale, scale);
  cairo_matrix_translate(&map, -(x + w / 2), -(y + h / 2));
  return map;
}

void DrawRig(cairo_t* cr, const Drawing& drawing, const cairo_matrix_t& map, const Pose& pose, double alpha) {
  // Groups with these names are left out when a figure is drawn.
  static const std::set<std::string> notRig = {"portrait", "ghost", "cookie", "fireball", "mucus"};
  // The "upper" shift skips these parts, so the feet and shadow stay on the ground while the rest
  // bobs.
  static const std::set<std::string> grounded = {"shadow", "leg_l", "leg_r"};
  // The figure fades as a whole, so a leg does not show through the body.
  if (alpha < 1) cairo_push_group(cr);
  for (const std::string& part : drawing.parts()) {
    if (notRig.count(part)) continue;
    Point move;
    if (!grounded.count(part))
      if (const auto upper = pose.shift.find("upper"); upper != pose.shift.end()) move = upper->second;
    // A part's own shift comes on top of the "upper" one instead of replacing it.
    if (const auto own = pose.shift.find(part); own != pose.shift.end())
      move.x += own->second.x, move.y += own->second.y;
    double turn = 0;
    if (const auto own = pose.turn.find(part); own != pose.turn.end()) turn = own->second;
    const std::string pivotName = part + "-pivot";
    const Point pivot = drawing.HasPoint(pivotName) ? drawing.PointOf(pivotName) : drawing.CentreOf(part);
    cairo_matrix_t placed = map;
    // Moving to the pivot, turning and moving back leaves the pivot in place apart from `move`,
    // whatever the angle.
    cairo_matrix_translate(&placed, move.x + pivot.x, move.y + pivot.y);
    cairo_matrix_rotate(&placed, turn * pi / 180);
    cairo_matrix_translate(&placed, -pivot.x, -pivot.y);
    drawing.Draw(cr, part, placed);
  }
  if (alpha < 1) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
}

// `pace` is in full leg cycles per second. At pace 1 and t 0.25 the phase is 1: the legs stand at
// 20 and -20 degrees and the upper body is 4 units up, as negative y is up. The absolute value
// makes the body rise twice a cycle, once per step.
Pose Walk(double t, double pace) {
  const double phase = std::sin(2 * pi * pace * t);
  Pose pose;
  pose.turn["leg_l"] = 20 * phase;
  pose.turn["leg_r"] = -20 * phase;
  pose.turn["arm_l"] = -16 * phase;
  pose.turn["head"] = 3 * std::sin(2 * pi * pace * t + 0.8);
  pose.shift["upper"] = {0, -4 * std::abs(phase)};
  return pose;
}

Pose Doze(double t) {
  Pose pose;
  // One breath takes 1 / 0.35, about 2.9 seconds; the head nods between 11 and 17 degrees and the
  // body sinks by 0.5 to 3.5 units.
  const double breath = std::sin(2 * pi * 0.35 * t);
  pose.turn["head"] = 14 + 3 * breath;
  pose.turn["arm_l"] = 6;
  pose.shift["upper"] = {0, 1.5 * breath + 2};
  return pose;
}

Pose Flap(double t) {
  Pose pose;
  // The wings beat in opposite directions nine times a second, while the whole body bobs at a much
  // slower 1.2.
  pose.turn["wing_l"] = 28 * std::sin(2 * pi * 9 * t);
  pose.turn["wing_r"] = -28 * std::sin(2 * pi * 9 * t);
  pose.shift["upper"] = {0, 5 * std::sin(2 * pi * 1.2 * t)};
  pose.shift["legs"] = {0, 0};
  return pose;
}

Pose Wobble(double t) {
  Pose pose;
  const double phase = std::sin(2 * pi * 2.2 * t);
  pose.turn["arm_l"] = 14 * phase;
  pose.turn["arm_r"] = -14 * phase;
  pose.turn["body"] = 3 * phase;
  pose.shift["upper"] = {0, -3 * std::abs(phase)};
  return pose;
}

Pose Aim(double t) {
  Pose pose;
  // Cutting off the negative half of the wave gives a kick and then a rest, each a sixth of a
  // second long. The weapon and arm_r get the same shift so that they move together.
  const double recoil = std::max(0.0, std::sin(2 * pi * 3 * t));
  pose.shift["weapon"] = {-3 * recoil, 0};
  pose.shift["arm_r"] = {-3 * recoil, 0};
  pose.turn["head"] = -4;
  pose.shift["upper"] = {0, 1.0 * std::sin(2 * pi * 0.8 * t)};
  return pose;
}

void Fill(cairo_t* cr, double r, double g, double b, double alpha, double width, double height) {
  if (alpha <= 0) return;
  cairo_save(cr);
  // Width and height are in frame pixels, so the caller's matrix must not affect them.
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, r, g, b, alpha);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

// (x, y) is where the letter's baseline starts, in frame pixels, so callers must map drawing
// points through the camera first.
void Snore(cairo_t* cr, double x, double y, double size, double alpha) {
  if (alpha <= 0) return;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, "Z");
  cairo_set_source_rgba(cr, 0x2f / 255.0, 0x1f / 255.0, 0x3a / 255.0, alpha);
  cairo_set_line_width(cr, size * 0.14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The path is kept for the fill, which then covers the inner half of the line. At size 34 the
  // line is 4.76 wide and about 2.4 of it stays visible around the letter at full alpha.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 1.0, 0xf4 / 255.0, 0xdc / 255.0, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace film
