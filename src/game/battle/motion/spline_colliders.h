#pragma once

namespace crankels {

class BezierSpline;

// Keeps the spline's end spheres in step with its control points. With `generateColliders` on, two children of
// the spline's object, "Start" and "End" (tagged so), each with a trigger sphere, are made the first time and
// then shown at the local positions of the first and last control points; with it off, whichever exists is
// hidden. A spline with no control points has no ends to mark and keeps its spheres hidden.
void GenerateColliders(BezierSpline& spline);

}  // namespace crankels
