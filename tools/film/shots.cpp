#include "shots.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace film {
namespace {

constexpr double pi = 3.14159265358979323846;

double Span(double t, double from, double to) { return std::clamp((t - from) / (to - from), 0.0, 1.0); }
double Ease(double x) { return x * x * (3 - 2 * x); }
double Mix(double a, double b, double x) { return a + (b - a) * x; }

// outer after inner.
cairo_matrix_t Then(const cairo_matrix_t& outer, const cairo_matrix_t& inner) {
  cairo_matrix_t result;
  cairo_matrix_multiply(&result, &inner, &outer);
  return result;
}

cairo_matrix_t Camera(double x, double y, double w, double h) { return Frame(x, y, w, h, width, height); }

// The camera moving between two rectangles of a drawing.
cairo_matrix_t Pan(const double from[4], const double to[4], double x) {
  return Camera(Mix(from[0], to[0], x), Mix(from[1], to[1], x), Mix(from[2], to[2], x), Mix(from[3], to[3], x));
}

cairo_matrix_t Shake(const cairo_matrix_t& map, double t, double amount) {
  cairo_matrix_t shaken;
  cairo_matrix_init_translate(&shaken, amount * std::sin(t * 71), amount * std::cos(t * 53));
  return Then(shaken, map);
}

// The dusk suburb and its lawn, as the battle shows it, for shots on the lawn.
void Suburb(cairo_t* cr, Library& art, const cairo_matrix_t& camera, double t) {
  const Drawing& suburb = art.Get("stage1/suburb");
  for (const char* layer : {"sky", "sun"}) suburb.Draw(cr, layer, camera);
  cairo_matrix_t drift = camera;
  cairo_matrix_translate(&drift, -4 * t, 0);
  suburb.Draw(cr, "clouds", drift);
  for (const char* layer : {"hills", "neighbours", "trees", "fence", "soil", "lawn", "soil_front"})
    suburb.Draw(cr, layer, camera);
}

void House(cairo_t* cr, Library& art, const cairo_matrix_t& map) { art.Get("stage1/house").Draw(cr, "", map); }

// A character on the suburb's ground: world x and height in suburb units, feet down.
cairo_matrix_t OnLawn(const cairo_matrix_t& camera, double x, double y, bool facingLeft, double size = 1) {
  return Then(camera, Place(x, y, 0.25 * size, 0, facingLeft));
}

void Puff(cairo_t* cr, Library& art, const cairo_matrix_t& camera, double x, double y, double age) {
  if (age < 0 || age > 0.8) return;
  const Drawing& shots = art.Get("effects/shots");
  const Point centre = shots.CentreOf("puff");
  const double grow = 0.2 + 0.5 * Ease(Span(age, 0, 0.5));
  cairo_matrix_t map = Then(camera, Place(x, y, grow));
  cairo_matrix_translate(&map, -centre.x, -centre.y);
  shots.Draw(cr, "puff", map, 1 - Span(age, 0.45, 0.8));
}

// An effect of effects/shots placed by its pivot (or centre) at (x, y) of a camera's drawing.
void Effect(cairo_t* cr, Library& art, const cairo_matrix_t& camera, const std::string& part, double x, double y,
            double scale, double degrees, double alpha = 1) {
  const Drawing& shots = art.Get("effects/shots");
  const std::string pivotName = part + "-pivot";
  const Point pivot = shots.HasPoint(pivotName) ? shots.PointOf(pivotName) : shots.CentreOf(part);
  cairo_matrix_t map = Then(camera, Place(x, y, scale, degrees));
  cairo_matrix_translate(&map, -pivot.x, -pivot.y);
  shots.Draw(cr, part, map, alpha);
}

// Shot 1: the house at dusk among the neighbours; the camera closes in.
void Dusk(cairo_t* cr, Library& art, double t) {
  const double from[4] = {-530, -60, 1060, 596}, to[4] = {-450, 40, 560, 315};
  const cairo_matrix_t camera = Pan(from, to, Ease(Span(t, 0, 7.2)));
  const Drawing& menu = art.Get("menu/suburb_dusk");
  for (const std::string& layer : menu.parts()) {
    cairo_matrix_t map = camera;
    if (layer.rfind("cloud", 0) == 0) cairo_matrix_translate(&map, 6 * t, 0);
    menu.Draw(cr, layer, map);
  }
}

// Shot 2: in the ground-floor room a Crankel dozes.
void Nap(cairo_t* cr, Library& art, double t) {
  const double from[4] = {-104, -64, 116, 65}, to[4] = {-90, -56, 96, 54};
  cairo_matrix_t camera = Pan(from, to, Ease(Span(t, 0, 5.2)));
  if (t > 4.3) camera = Shake(camera, t, 6 * (1 - Span(t, 4.3, 5.2)));
  Suburb(cr, art, camera, t);
  House(cr, art, camera);
  const Drawing& laser = art.Get("crankels/laser");
  Pose pose = Doze(t);
  if (t > 4.3) pose = Walk(0, 1), pose.shift["upper"] = {0, -10 * (1 - Span(t, 4.3, 4.8))};
  DrawRig(cr, laser, OnLawn(camera, -45, 0, false), pose);
  for (int i = 0; i < 3; ++i) {
    const double age = std::fmod(t + i * 1.1, 3.3);
    if (t > 4.3) break;
    double x = -36 + 5 * age + 2 * std::sin(age * 3), y = -30 - 6 * age;
    cairo_matrix_transform_point(&camera, &x, &y);
    Snore(cr, x, y, 34 + 14 * age, std::min(1.0, age) * (1 - Span(age, 2.4, 3.3)));
  }
}

// Shot 3: visitors come across the lawn, loud.
void Visitors(cairo_t* cr, Library& art, double t) {
  const double from[4] = {-150, -125, 330, 186}, to[4] = {-120, -110, 300, 169};
  const cairo_matrix_t camera = Pan(from, to, Ease(Span(t, 0, 6.8)));
  Suburb(cr, art, camera, t + 12);
  House(cr, art, camera);
  struct Walker {
    const char* drawing;
    double start, speed, y, delay;
    Pose (*pose)(double);
  };
  const Walker walkers[] = {
      {"enemies/girl", 200, 24, 0, 0.0, [](double s) { return Walk(s, 1.8); }},
      {"enemies/hooligan", 215, 22, 0, 1.2, [](double s) { return Walk(s, 1.5); }},
      {"enemies/goo", 210, 17, 0, 2.2, Wobble},
      {"enemies/bee", 205, 26, -80, 0.6, Flap},
      {"enemies/nose", 215, 19, 0, 3.2, [](double s) { return Walk(s, 1.4); }},
  };
  for (const Walker& walker : walkers) {
    const double s = t - walker.delay;
    if (s < 0) continue;
    DrawRig(cr, art.Get(walker.drawing), OnLawn(camera, walker.start - walker.speed * s, walker.y, true),
            walker.pose(s));
  }
}

// Shot 4: the pill cabinet's mix-up: DNA goes in, and the Crankel comes out as one mutation after another.
void Mutation(cairo_t* cr, Library& art, double t) {
  const cairo_matrix_t camera = Camera(-86, -50, 84, 47);
  Suburb(cr, art, camera, t);
  House(cr, art, camera);
  static const char* forms[] = {"crankels/laser", "crankels/flame_thrower", "crankels/ice_beam",
                                "crankels/electric_gun"};
  const double changes[] = {1.8, 3.6, 5.4};
  int form = 0;
  for (double change : changes)
    if (t >= change) ++form;
  double pop = 1;
  for (double change : changes)
    if (t >= change && t < change + 0.35) pop = 1 + 0.18 * std::sin(pi * (t - change) / 0.35);
  DrawRig(cr, art.Get(forms[form]), OnLawn(camera, -44, 0, false, pop), Aim(t));
  // The DNA drops in from above before each change.
  const Drawing& icons = art.Get("ui/icons");
  const Point dna = icons.CentreOf("dna");
  for (double change : changes) {
    const double fall = Span(t, change - 0.9, change);
    if (t < change - 0.9 || t >= change) continue;
    double x = -44 + 8 * std::sin(fall * 5), y = Mix(-48, -20, Ease(fall));
    cairo_matrix_t map = Then(camera, Place(x, y, 0.14, 40 * fall));
    cairo_matrix_translate(&map, -dna.x, -dna.y);
    icons.Draw(cr, "dna", map);
  }
  // A flash at each change.
  for (double change : changes)
    if (t >= change && t < change + 0.4) {
      Fill(cr, 0.29, 0.64, 0.64, 0.55 * (1 - Span(t, change, change + 0.4)), width, height);
      Effect(cr, art, camera, "spark", -44, -18, 0.4 + 0.6 * Span(t, change, change + 0.4), 0,
             1 - Span(t, change, change + 0.4));
    }
}

// Shot 5: the mutated Crankels see the visitors off; each beaten one vanishes in a puff and runs.
void Defence(cairo_t* cr, Library& art, double t) {
  const cairo_matrix_t camera = Camera(-30, -112, 250, 141);
  Suburb(cr, art, camera, t + 20);
  House(cr, art, camera);
  DrawRig(cr, art.Get("crankels/electric_gun"), OnLawn(camera, 40, 0, false), Aim(t));
  DrawRig(cr, art.Get("crankels/ice_beam"), OnLawn(camera, 40, -50, false), Aim(t + 0.4));
  struct Visitor {
    const char* drawing;
    double x, y, hitAt;
    Pose (*pose)(double);
  };
  const Visitor visitors[] = {
      {"enemies/girl", 150, 0, 1.5, [](double s) { return Walk(s, 1.8); }},
      {"enemies/bee", 170, -75, 2.9, Flap},
      {"enemies/hooligan", 205, 0, 4.3, [](double s) { return Walk(s, 1.5); }},
  };
  for (const Visitor& visitor : visitors) {
    const double x = visitor.x - 16 * std::min(t, visitor.hitAt);
    if (t < visitor.hitAt) {
      DrawRig(cr, art.Get(visitor.drawing), OnLawn(camera, x, visitor.y, true), visitor.pose(t));
      continue;
    }
    // Scared: it turns and runs off the way it came, fast, and fades.
    const double run = t - visitor.hitAt;
    const double alpha = 1 - Span(run, 0.9, 1.4);
    DrawRig(cr, art.Get(visitor.drawing),
            OnLawn(camera, x + 90 * run, visitor.y - 6 * std::abs(std::sin(run * 14)), false), Walk(run, 3.5), alpha);
    Puff(cr, art, camera, x, visitor.y - 16, run);
  }
  // The shots: a bolt from the ground floor, a ray from upstairs, a bolt again.
  auto bolt = [&](double at, double y, const char* part) {
    if (t > at - 0.5 && t < at + 0.15) Effect(cr, art, camera, part, 64, y, 0.25, 0, 1 - Span(t, at, at + 0.15));
  };
  bolt(1.5, -17, "bolt");
  bolt(2.9, -67, "ice_ray");
  bolt(4.3, -17, "bolt");
}

// Shot 6: the house fires its turbines and leaves in search of quiet.
void TakeOff(cairo_t* cr, Library& art, double t) {
  const double from[4] = {-180, -150, 360, 202}, to[4] = {-260, -250, 520, 292};
  cairo_matrix_t camera = Pan(from, to, Ease(Span(t, 0, 6)));
  Suburb(cr, art, camera, t + 26);
  const double lift = t < 1.0 ? 0 : 16 * (t - 1.0) * (t - 1.0);
  cairo_matrix_t house = Place(0, -lift, 1);
  if (t > 0.3) house = Then(Shake(Place(0, 0, 1), t, 1.5 * (1 - Span(t, 3, 5))), house);
  const double burn = Span(t, 0.3, 0.8);
  for (double x : {-55.0, 55.0}) {
    const double flicker = 0.9 + 0.15 * std::sin(t * 37 + x);
    Effect(cr, art, Then(camera, house), "flame", x, 60, 0.32 * burn * flicker, 90, burn);
  }
  House(cr, art, Then(camera, house));
  // The logo comes in as the house leaves.
  const Drawing& logo = art.Get("ui/logo");
  const Point centre = logo.CentreOf("logo");
  const double in = Ease(Span(t, 3.2, 4.2));
  cairo_matrix_t map = Place(width / 2.0, height * 0.64, 1.9 * (0.8 + 0.2 * in));
  cairo_matrix_translate(&map, -centre.x, -centre.y);
  logo.Draw(cr, "logo", map, in);
}

}  // namespace

void DrawFilm(cairo_t* cr, Library& art, double t) {
  struct Shot {
    double start;
    void (*draw)(cairo_t*, Library&, double);
  };
  static const Shot shots[] = {{0.0, Dusk},      {7.2, Nap},      {12.4, Visitors},
                               {19.2, Mutation}, {26.4, Defence}, {32.4, TakeOff}};
  int index = 0;
  for (int i = 0; i < 6; ++i)
    if (t >= shots[i].start) index = i;
  const double start = shots[index].start;
  const double end = index + 1 < 6 ? shots[index + 1].start : length;
  Fill(cr, 0.184, 0.122, 0.227, 1, width, height);
  shots[index].draw(cr, art, t - start);
  // A short dip through plum between shots, and in from and out to plum at the ends.
  const double dip = std::max(1 - Span(t, start, start + 0.25), Span(t, end - 0.25, end));
  double fade = index == 0 ? std::max(dip, 1 - Span(t, 0, 1.0)) : dip;
  if (index == 5) fade = std::max(1 - Span(t, start, start + 0.25), Span(t, length - 0.9, length));
  Fill(cr, 0.184, 0.122, 0.227, fade, width, height);
}

}  // namespace film
