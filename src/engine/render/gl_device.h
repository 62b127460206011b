#pragma once
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace crankels {

// The one place that speaks OpenGL ES 3.0 (WebGL 2 on the web). It compiles the built-in shaders' programs when
// first used or warmed, uploads textures as they change and draws a list batch by batch, each batch's textures
// bound to the first units. Make it, use it and drop it while its host's context is current. When the context
// lacks what drawing needs, ready() is false and error() says why; it then draws nothing.
//
// A GL may build a program's code again for each state it meets it in, as a software GL does for the size class
// of each texture a program samples (a power of two or not) and for an empty unit. So every texture is uploaded
// with sides that are not powers of two (a side that is one gets a copy of its last row or column, which samples
// as the clamped edge did, and the vertex program scales the coordinates to the picture), every unit holds a
// texture, and a program meets one state: the first draw of an effect in a battle builds nothing once Warm ran.
//
// A page read from a file that has not been drawn for `idleFramesBeforeRelease` frames is deleted from the GL
// (the screen that used it has gone) and is read and uploaded again if it is drawn once more. After pixels or
// compiled shaders are let go, the freed memory is given back to the system at the next sweep.
class GlDevice {
 public:
  static constexpr std::uint64_t idleFramesBeforeRelease = 600;

  GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;
  ~GlDevice();

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  // Starts a frame on the default framebuffer of this size in pixels.
  void BeginFrame(glm::ivec2 size);
  // Makes every program and draws each once, covering no pixel, so that the GL has built their code for the
  // state they are drawn in; the first call does it, later ones nothing.
  void Warm();
  void Clear(const Color& color);
  // Draws the list's batches in order; returns the number of draw calls made.
  int Draw(const DrawList& list, const glm::mat4& viewProjection);
  // Hands the frame's commands to the GL, first waiting for the frame before it to be drawn. A window's swap
  // does both too; an off-screen frame has no swap, and a software GL keeps the work of every frame not yet
  // drawn in memory.
  void EndFrame();
  // The frame drawn so far, top row first.
  Bitmap ReadPixels() const;
  glm::ivec2 frameSize() const { return size_; }

 private:
  struct Program;
  Program* ProgramFor(Shader::Effect effect, bool severalTextures);
  void Bind(Texture& texture);
  void Upload(const Bitmap& image, int glWidth, int glHeight);
  void Forget(unsigned name);
  void FillUnits();
  void ReserveIndices(std::size_t quads);
  void ReleaseIdlePages();

  std::uint32_t id_;
  bool ready_ = false;
  std::string error_;
  glm::ivec2 size_{0, 0};
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t indexQuads_ = 0;
  void* frameInFlight_ = nullptr;  // the fence after the last frame handed over
  std::uint64_t frame_ = 0;
  std::vector<std::weak_ptr<Texture>> filePages_;         // uploaded here, and can be read again
  std::array<unsigned, DrawBatch::maxTextures> units_{};  // the texture each unit holds, 0 for none yet
  unsigned filler_ = 0;                                   // what a unit that no batch filled holds
  unsigned glyphFiller_ = 0;                              // a page of one channel, to warm the text program
  bool warmed_ = false;
  bool freedInBulk_ = false;  // pixels or a shader's scratch let go since the last sweep
  // By effect, for one texture and for several; made when first drawn, with a name of 0 when it does not compile.
  std::array<std::unique_ptr<Program>, 2 * 8> programs_;
};

}  // namespace crankels
