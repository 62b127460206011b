#pragma once

namespace crankels {

// An OpenGL ES 3.0 (WebGL 2) context bound to a surface. The renderer issues its calls while it is current and
// asks the host to present the finished frame.
class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual void MakeCurrent() = 0;
  // Shows the frame just drawn; with vsync on this waits for the display.
  virtual void Present() = 0;
};

}  // namespace crankels
