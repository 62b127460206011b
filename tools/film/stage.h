#pragma once
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// What the film's shots draw with: the game's drawings, their parts and marked points, placed on the frame by
// affine maps, and a few flat shapes of the game's look (a fading panel, a snoring "Z").
namespace film {

struct Point {
  double x = 0, y = 0;
};

// A drawing under content/art: its view box, its top-level parts in order and its marked points.
class Drawing {
 public:
  explicit Drawing(const std::string& path);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  const std::vector<std::string>& parts() const { return parts_; }
  bool HasPoint(const std::string& name) const { return points_.count(name) > 0; }
  Point PointOf(const std::string& name) const;
  // The centre of what a part paints, in drawing units.
  Point CentreOf(const std::string& part) const;
  // Draws one part, or the whole drawing for an empty part, through the map from drawing units to the frame.
  void Draw(cairo_t* cr, const std::string& part, const cairo_matrix_t& map, double alpha = 1) const;

 private:
  std::string path_;
  RsvgHandle* handle_ = nullptr;
  RsvgRectangle viewBox_{};
  std::vector<std::string> parts_;
  std::map<std::string, Point> points_;
  mutable std::map<std::string, Point> centres_;
};

// The drawings by their path below content/art, each read once.
class Library {
 public:
  explicit Library(std::string artFolder) : folder_(std::move(artFolder)) {}
  const Drawing& Get(const std::string& name);

 private:
  std::string folder_;
  std::map<std::string, std::unique_ptr<Drawing>> drawings_;
};

// A map that puts drawing point (0, 0) at frame point (x, y), scaled and turned (degrees), mirrored when flip.
cairo_matrix_t Place(double x, double y, double scale, double degrees = 0, bool flip = false);
// A map that shows the drawing's rectangle (x, y, w, h in drawing units) filling a frame of the given size.
cairo_matrix_t Frame(double x, double y, double w, double h, double frameWidth, double frameHeight);

// A rig's pose: each part turned about its pivot (degrees) and moved (drawing units).
struct Pose {
  std::map<std::string, double> turn;
  std::map<std::string, Point> shift;
};

// Draws the rig parts of a character drawing (every top-level part but the portrait, the drag ghost and the thrown
// things), each posed.
void DrawRig(cairo_t* cr, const Drawing& drawing, const cairo_matrix_t& map, const Pose& pose, double alpha = 1);

// Poses of the game's characters at time t (seconds).
Pose Walk(double t, double pace);
Pose Doze(double t);
Pose Flap(double t);
Pose Wobble(double t);
Pose Aim(double t);

void Fill(cairo_t* cr, double r, double g, double b, double alpha, double width, double height);
// A snore: a plum-outlined cream "Z" at (x, y) of the frame.
void Snore(cairo_t* cr, double x, double y, double size, double alpha);

}  // namespace film
