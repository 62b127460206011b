#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace crankels {

// The one place that speaks OpenGL ES 3.0 (WebGL 2 on the web). It compiles the built-in shaders when first used,
// uploads textures as they change and draws a list batch by batch. Make it, use it and drop it while its host's
// context is current. When the context lacks what drawing needs, ready() is false and error() says why; it then
// draws nothing.
class GlDevice {
 public:
  GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;
  ~GlDevice();

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  // Starts a frame on the default framebuffer of this size in pixels.
  void BeginFrame(glm::ivec2 size);
  void Clear(const Color& color);
  // Draws the list's batches in order; returns the number of draw calls made.
  int Draw(const DrawList& list, const glm::mat4& viewProjection);
  // Hands the frame's commands to the GL. A window's swap does it too; an off-screen frame has no swap, and a
  // software GL keeps every unflushed frame's work in memory.
  void EndFrame();
  // The frame drawn so far, top row first.
  Bitmap ReadPixels() const;
  glm::ivec2 frameSize() const { return size_; }

 private:
  struct Program;
  Program* ProgramFor(const Shader& shader);
  void Bind(Texture& texture);

  std::uint32_t id_;
  bool ready_ = false;
  std::string error_;
  glm::ivec2 size_{0, 0};
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t indexQuads_ = 0;
  std::map<const Shader*, std::unique_ptr<Program>> programs_;
};

}  // namespace crankels
