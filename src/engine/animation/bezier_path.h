#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/baked_path.h"

namespace crankels {

// How a node keeps the two handles beside it: each its own way, the one opposite the moved handle its exact
// reflection, or pointing the reflected way at its own length.
enum class BezierNodeMode { Free, Mirrored, Aligned };

// A piecewise cubic Bezier spline in its own local space, with the editing operations that keep its nodes'
// modes. Points 0, 3, 6 ... are nodes; the two points between two nodes are the handles of the curve that joins
// them, so c curves have 3c + 1 points and c + 1 node modes. A looped spline ends where it starts. The
// parameter t runs from 0 at the start to 1 at the end, evenly over the curves. World-space results take the
// matrix of the object the spline sits on.
class BezierPath {
 public:
  BezierPath() { Reset(); }

  int PointsCount() const { return static_cast<int>(points_.size()); }
  int CurveCount() const { return (PointsCount() - 1) / 3; }
  const std::vector<glm::vec3>& points() const { return points_; }
  const std::vector<BezierNodeMode>& modes() const { return modes_; }

  // Replaces points, modes and the loop flag at once, as a loader does; false, leaving the spline as it was,
  // when the counts do not fit together.
  bool Assign(std::vector<glm::vec3> points, std::vector<BezierNodeMode> modes, bool loop);

  // Index-taking operations ignore an index outside the spline and log it as an error.
  glm::vec3 GetPointAt(int index) const;
  // Moving a node carries its handles along; then the node's mode is enforced across it.
  void SetPointAt(int index, const glm::vec3& point);
  BezierNodeMode GetModeOfNodeAt(int index) const;
  void SetModeOfNodeAt(int index, BezierNodeMode mode);
  // Adds a straight curve of three units along x after the last point.
  void AddCurve();
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // One straight curve from (0, 0, 0) to (3, 0, 0) with aligned nodes; the loop flag stays.
  void Reset();

  glm::vec3 GetBezierPoint(float t, const glm::mat4& toWorld) const;
  // The derivative, turned and scaled into world space but not moved.
  glm::vec3 GetVelocity(float t, const glm::mat4& toWorld) const;
  // The unit direction of travel; zero where the curve stands still.
  glm::vec3 GetDirection(float t, const glm::mat4& toWorld) const;

  // Bakes world-space points about `spacing` apart, measuring the length with `lineSteps` chords per curve.
  // The points start at the spline's start and are re-spread by arc length over the samples taken, which
  // stop one spacing short of the end: the last point falls short of the end by about two spacings. A
  // spline shorter than two spacings bakes to its start point alone, with no direction, and cannot be walked.
  BakedPath Bake(const glm::mat4& toWorld, float spacing, int lineSteps) const;

 private:
  bool Valid(int index) const;
  void EnforceMode(int index);
  // The curve that t falls on (its first point index) and the parameter along it.
  void Locate(float t, int& first, float& along) const;

  std::vector<glm::vec3> points_;
  std::vector<BezierNodeMode> modes_;
  bool loop_ = false;
};

}  // namespace crankels
