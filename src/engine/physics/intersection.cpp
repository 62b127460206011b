#include "engine/physics/intersection.h"

#include <array>

namespace crankels {
namespace {

// The test walks a simplex over the difference of the two shapes towards the origin: the shapes touch exactly
// when that difference holds the origin. The moving shape's support is stretched along its sweep.
constexpr int maxIterations = 64;
constexpr int touchRefinements = 20;
constexpr float tiny = 1e-12f;

struct Difference {
  const Shape& moving;
  glm::vec3 sweep;
  const Shape& still;

  glm::vec3 Support(const glm::vec3& d) const {
    glm::vec3 point = moving.Support(d);
    if (glm::dot(sweep, d) > 0) point += sweep;
    return point - still.Support(-d);
  }
};

bool SameDirection(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b) > 0; }

// The simplex keeps its newest point first.
struct Simplex {
  std::array<glm::vec3, 4> points;
  int size = 0;

  void PushFront(const glm::vec3& point) {
    for (int i = size; i > 0; --i) points[i] = points[i - 1];
    points[0] = point;
    ++size;
  }
  void Set(std::initializer_list<glm::vec3> list) {
    size = 0;
    for (const glm::vec3& point : list) points[size++] = point;
  }
};

// A direction perpendicular to v, for when the origin lies on a line of the simplex.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::cross(v, other);
}

bool Line(Simplex& s, glm::vec3& d) {
  const glm::vec3 a = s.points[0], b = s.points[1];
  const glm::vec3 ab = b - a, ao = -a;
  if (SameDirection(ab, ao)) {
    d = glm::cross(glm::cross(ab, ao), ab);
    if (glm::dot(d, d) <= tiny) {
      // The origin is on the segment itself.
      if (glm::dot(ao, ao) <= glm::dot(ab, ab)) return true;
      d = AnyPerpendicular(ab);
    }
  } else {
    s.Set({a});
    d = ao;
  }
  return false;
}

bool Triangle(Simplex& s, glm::vec3& d) {
  const glm::vec3 a = s.points[0], b = s.points[1], c = s.points[2];
  const glm::vec3 ab = b - a, ac = c - a, ao = -a;
  const glm::vec3 abc = glm::cross(ab, ac);
  if (glm::dot(abc, abc) <= tiny) {
    // A flat triangle: keep the newest edge and go on from it.
    s.Set({a, b});
    return Line(s, d);
  }
  if (SameDirection(glm::cross(abc, ac), ao)) {
    if (SameDirection(ac, ao)) {
      s.Set({a, c});
      return Line(s, d);
    }
    s.Set({a, b});
    return Line(s, d);
  }
  if (SameDirection(glm::cross(ab, abc), ao)) {
    s.Set({a, b});
    return Line(s, d);
  }
  const float side = glm::dot(abc, ao);
  if (side == 0) return true;  // the origin lies in the triangle
  if (side > 0) {
    d = abc;
  } else {
    s.Set({a, c, b});
    d = -abc;
  }
  return false;
}

bool Tetrahedron(Simplex& s, glm::vec3& d) {
  const glm::vec3 a = s.points[0], b = s.points[1], c = s.points[2], e = s.points[3];
  const glm::vec3 ab = b - a, ac = c - a, ae = e - a, ao = -a;
  const glm::vec3 abc = glm::cross(ab, ac);
  const glm::vec3 ace = glm::cross(ac, ae);
  const glm::vec3 aeb = glm::cross(ae, ab);
  if (SameDirection(abc, ao)) {
    s.Set({a, b, c});
    return Triangle(s, d);
  }
  if (SameDirection(ace, ao)) {
    s.Set({a, c, e});
    return Triangle(s, d);
  }
  if (SameDirection(aeb, ao)) {
    s.Set({a, e, b});
    return Triangle(s, d);
  }
  return true;
}

bool Advance(Simplex& s, glm::vec3& d) {
  switch (s.size) {
    case 2:
      return Line(s, d);
    case 3:
      return Triangle(s, d);
    default:
      return Tetrahedron(s, d);
  }
}

}  // namespace

bool Touches(const Shape& moving, const glm::vec3& sweep, const Shape& still) {
  const Difference difference{moving, sweep, still};
  glm::vec3 d = still.Centre() - (moving.Centre() + sweep * 0.5f);
  if (glm::dot(d, d) <= tiny) d = {1, 0, 0};
  Simplex s;
  s.PushFront(difference.Support(d));
  d = -s.points[0];
  for (int i = 0; i < maxIterations; ++i) {
    if (glm::dot(d, d) <= tiny) return true;
    const glm::vec3 point = difference.Support(d);
    if (glm::dot(point, d) < 0) return false;
    s.PushFront(point);
    if (Advance(s, d)) return true;
  }
  return false;
}

std::optional<float> FirstTouch(const Shape& moving, const glm::vec3& sweep, const Shape& still) {
  if (Touches(moving, glm::vec3(0.0f), still)) return 0.0f;
  // Without a move the way is the start, which was just tested.
  if (sweep == glm::vec3(0.0f) || !Touches(moving, sweep, still)) return std::nullopt;
  float low = 0, high = 1;
  for (int i = 0; i < touchRefinements; ++i) {
    const float middle = (low + high) * 0.5f;
    if (Touches(moving, sweep * middle, still))
      high = middle;
    else
      low = middle;
  }
  return high;
}

}  // namespace crankels
