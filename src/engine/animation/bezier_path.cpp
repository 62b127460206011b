/*
 * Edits a chain of cubic curves and samples it in world space. The setters change a point or a
 * mode and finish in EnforceMode, which rewrites the handle opposite the one kept. A sample goes
 * through Locate, which turns t into a curve and a parameter along it, before Bezier evaluates
 * that curve's four points. Bake builds on those samples, first measuring the path and then
 * spreading points along it.
 */
#include "engine/animation/bezier_path.h"

#include <cmath>

#include "engine/animation/bezier.h"
#include "engine/core/log.h"

namespace crankels {
namespace {

constexpr float tinyLength = 0.00001f;

glm::vec3 ToWorld(const glm::mat4& toWorld, const glm::vec3& point) { return glm::vec3(toWorld * glm::vec4(point, 1)); }

}  // namespace

// The counts are checked before anything is moved in, so a refusal changes no member. Seven points
// make two curves and need three modes: (7 - 1) / 3 + 1.
bool BezierPath::Assign(std::vector<glm::vec3> points, std::vector<BezierNodeMode> modes, bool loop) {
  if (points.size() < 4 || (points.size() - 1) % 3 != 0 || modes.size() != (points.size() - 1) / 3 + 1) return false;
  points_ = std::move(points);
  modes_ = std::move(modes);
  loop_ = loop;
  return true;
}

bool BezierPath::Valid(int index) const {
  if (index >= 0 && index < PointsCount()) return true;
  Log::Error("a spline of {} points has no point {}", PointsCount(), index);
  return false;
}

glm::vec3 BezierPath::GetPointAt(int index) const { return Valid(index) ? points_[index] : glm::vec3(0.0f); }

void BezierPath::SetPointAt(int index, const glm::vec3& point) {
  if (!Valid(index)) return;
  const int last = PointsCount() - 1;
  if (index % 3 == 0) {
    // Taken before the point is overwritten: the handles move by this same offset.
    const glm::vec3 delta = point - points_[index];
    // The first and last points of a loop are one node, so both are written, and its handles are
    // points 1 and last - 1.
    if (loop_ && index == 0) {
      points_[1] += delta;
      points_[last - 1] += delta;
      points_[last] = point;
    } else if (loop_ && index == last) {
      points_[0] = point;
      points_[1] += delta;
      points_[index - 1] += delta;
    } else {
      if (index > 0) points_[index - 1] += delta;
      if (index < last) points_[index + 1] += delta;
    }
  }
  points_[index] = point;
  EnforceMode(index);
}

BezierNodeMode BezierPath::GetModeOfNodeAt(int index) const {
  // Adding one before dividing gives a node and its two handles the same mode: points 2, 3 and 4
  // all map to node 1.
  return Valid(index) ? modes_[(index + 1) / 3] : BezierNodeMode::Free;
}

void BezierPath::SetModeOfNodeAt(int index, BezierNodeMode mode) {
  if (!Valid(index)) return;
  const int node = (index + 1) / 3;
  modes_[node] = mode;
  if (loop_) {
    if (node == 0) modes_.back() = mode;
    if (node == static_cast<int>(modes_.size()) - 1) modes_.front() = mode;
  }
  EnforceMode(index);
}

void BezierPath::EnforceMode(int index) {
  const int node = (index + 1) / 3;
  const BezierNodeMode mode = modes_[node];
  const int lastNode = static_cast<int>(modes_.size()) - 1;
  if (mode == BezierNodeMode::Free || (!loop_ && (node == 0 || node == lastNode))) return;
  const int count = PointsCount();
  const int middle = node * 3;
  // Wrapping past either end only happens on a looped spline, whose ends are one node.
  const auto wrap = [count](int at) { return at < 0 ? count - 2 : (at >= count ? 1 : at); };
  int fixed = 0, enforced = 0;
  // The handle on the side of the edited point is kept and the other one follows. An edit of the
  // node itself keeps the handle before it.
  if (index <= middle) {
    fixed = wrap(middle - 1);
    enforced = wrap(middle + 1);
  } else {
    fixed = wrap(middle + 1);
    enforced = wrap(middle - 1);
  }
  const glm::vec3 centre = points_[middle];
  glm::vec3 tangent = centre - points_[fixed];
  // With the centre at x = 3, the kept handle at 2 and the other two units away, Mirrored puts the
  // other at 4 and Aligned at 5. A kept handle on top of the centre gives no direction, so an
  // Aligned partner collapses onto the centre too.
  if (mode == BezierNodeMode::Aligned) {
    const float length = glm::length(tangent);
    tangent = length > tinyLength ? tangent / length * glm::distance(centre, points_[enforced]) : glm::vec3(0.0f);
  }
  points_[enforced] = centre + tangent;
}

void BezierPath::AddCurve() {
  const glm::vec3 last = points_.back();
  points_.push_back(last + glm::vec3(1, 0, 0));
  points_.push_back(last + glm::vec3(2, 0, 0));
  points_.push_back(last + glm::vec3(3, 0, 0));
  modes_.push_back(modes_.back());
  // This is the old end point, now an inner node: its earlier handle stays and the new curve's
  // first handle is turned to suit the mode.
  EnforceMode(PointsCount() - 4);
  if (loop_) {
    points_.back() = points_.front();
    modes_.back() = modes_.front();
    EnforceMode(0);
  }
}

void BezierPath::SetLoop(bool loop) {
  loop_ = loop;
  if (loop) {
    points_.back() = points_.front();
    SetPointAt(0, points_.front());
  }
}

void BezierPath::Reset() {
  points_ = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  modes_ = {BezierNodeMode::Aligned, BezierNodeMode::Aligned};
}

void BezierPath::Locate(float t, int& first, float& along) const {
  // At 1 the product below would equal the curve count and point past the last curve, so the end
  // is handled apart. With two curves, t = 0.75 gives u = 1.5: first = 3 and along = 0.5.
  if (t >= 1) {
    first = PointsCount() - 4;
    along = 1;
    return;
  }
  const float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount());
  const int curve = static_cast<int>(u);
  along = u - static_cast<float>(curve);
  first = curve * 3;
}

glm::vec3 BezierPath::GetBezierPoint(float t, const glm::mat4& toWorld) const {
  int i = 0;
  float along = 0;
  Locate(t, i, along);
  return ToWorld(toWorld, Bezier::GetPoint(points_[i], points_[i + 1], points_[i + 2], points_[i + 3], along));
}

glm::vec3 BezierPath::GetVelocity(float t, const glm::mat4& toWorld) const {
  int i = 0;
  float along = 0;
  Locate(t, i, along);
  return glm::mat3(toWorld) *
         Bezier::GetFirstDerivative(points_[i], points_[i + 1], points_[i + 2], points_[i + 3], along);
}

glm::vec3 BezierPath::GetDirection(float t, const glm::mat4& toWorld) const {
  const glm::vec3 velocity = GetVelocity(t, toWorld);
  const float length = glm::length(velocity);
  return length <= tinyLength ? glm::vec3(0.0f) : velocity / length;
}

BakedPath BezierPath::Bake(const glm::mat4& toWorld, float spacing, int lineSteps) const {
  BakedPath baked;
  const int chords = std::max(lineSteps, 1) * CurveCount();
  float length = 0;
  for (int i = 1; i <= chords; ++i)
    length += glm::distance(GetBezierPoint(static_cast<float>(i) / static_cast<float>(chords), toWorld),
                            GetBezierPoint(static_cast<float>(i - 1) / static_cast<float>(chords), toWorld));
  baked.points.push_back(GetBezierPoint(0, toWorld));
  const float wanted = spacing > 0 ? length / spacing : 0;
  // The cap keeps the cast to int in range for a tiny spacing; a spacing of zero or less gives a
  // count of 0 and so the start point alone.
  const int count = wanted < static_cast<float>(1 << 24) ? static_cast<int>(wanted) : (1 << 24);
  if (count < 2) return baked;

  // Sample at even parameters, measure the length up to each sample, then put each point at the parameter
  // whose share of that length matches its share of the samples.
  const float step = 1.0f / static_cast<float>(count);
  std::vector<float> parameters(count, 0.0f);
  std::vector<float> lengths(count, 0.0f);
  for (int k = 1; k < count; ++k) {
    parameters[k] = step * static_cast<float>(k);
    baked.points.push_back(GetBezierPoint(parameters[k], toWorld));
    lengths[k] = lengths[k - 1] + glm::distance(baked.points[k], baked.points[k - 1]);
  }
  const float measured = lengths[count - 1];
  for (int k = 1; k < count; ++k) lengths[k] = measured > 0 ? lengths[k] / measured : 0;
  for (int k = 0; k < count; ++k) {
    const float u = parameters[k];
    int j = 0;
    while (j + 2 < count && lengths[j + 1] < u) ++j;
    const float span = lengths[j + 1] - lengths[j];
    // Take four samples with length shares 0, 0.25, 0.5 and 1: for u = 0.75, j stops at 2, u lies
    // halfway across the span, and t = 0.25 * 2.5 = 0.625.
    const float t = step * ((span > 0 ? (u - lengths[j]) / span : 0) + static_cast<float>(j));
    baked.points[k] = GetBezierPoint(t, toWorld);
    baked.directions.push_back(GetDirection(t, toWorld));
  }
  return baked;
}

}  // namespace crankels
