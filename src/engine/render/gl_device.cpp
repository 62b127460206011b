#include "engine/render/gl_device.h"

#include <GLES3/gl3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/glsl_sources.h"

namespace crankels {

struct GlDevice::Program {
  GLuint name = 0;
  GLint viewProjection = -1;
};

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Gives back to the system the pages that freed memory leaves inside the heap. The C library keeps them
// otherwise: a page's pixels freed after their upload, or the driver's scratch from compiling a shader, leave
// holes that stay resident until something of their size comes along.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::uint32_t nextDevice = 1;

}  // namespace

GlDevice::GlDevice() : id_(nextDevice++) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error_ = "no GL context is current";
    return;
  }
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, local)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color2)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, slots)));
  glEnableVertexAttribArray(6);
  glVertexAttribIPointer(6, 4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, style)));
  glBindVertexArray(0);
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  ready_ = glGetError() == GL_NO_ERROR;
  if (!ready_) error_ = "the GL context refused the vertex layout";
  if (ready_ && units < static_cast<GLint>(DrawBatch::maxTextures)) {
    ready_ = false;
    error_ = "the GL context samples fewer than " + std::to_string(DrawBatch::maxTextures) + " textures at once";
  }
}

GlDevice::~GlDevice() {
  if (frameInFlight_) glDeleteSync(static_cast<GLsync>(frameInFlight_));
  for (const auto& program : programs_)
    if (program && program->name) glDeleteProgram(program->name);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GlDevice::BeginFrame(glm::ivec2 size) {
  size_ = size;
  constexpr std::uint64_t kSweepEvery = 60;
  if (++frame_ % kSweepEvery == 0) {
    ReleaseIdlePages();
    if (freedInBulk_) ReturnFreedMemory();
    freedInBulk_ = false;
  }
  auto& orphans = OrphanedTextureNames();
  std::erase_if(orphans, [this](const OrphanedTexture& orphan) {
    if (orphan.device != id_) return false;
    glDeleteTextures(1, &orphan.name);
    return true;
  });
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
}

void GlDevice::Clear(const Color& color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

GlDevice::Program* GlDevice::ProgramFor(Shader::Effect effect, bool severalTextures) {
  auto& slot = programs_.at(static_cast<std::size_t>(effect) * 2 + (severalTextures ? 1 : 0));
  if (slot) return slot->name ? slot.get() : nullptr;
  slot = std::make_unique<Program>();
  std::string error;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexShaderSource(), error);
  const GLuint fragment =
      vertex ? Compile(GL_FRAGMENT_SHADER, FragmentShaderSource(effect, severalTextures), error) : 0;
  if (!vertex || !fragment) {
    Log::Error("the program of effect {} does not compile: {}", static_cast<int>(effect), error);
    if (vertex) glDeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  static const char* const attributes[] = {"aPosition", "aUv", "aLocal", "aColor", "aColor2", "aSlots", "aStyle"};
  for (GLuint i = 0; i < 7; ++i) glBindAttribLocation(program, i, attributes[i]);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("the program of effect {} does not link: {}", static_cast<int>(effect), log);
    glDeleteProgram(program);
    return nullptr;
  }
  slot->name = program;
  freedInBulk_ = true;
  slot->viewProjection = glGetUniformLocation(program, "uViewProjection");
  // Each slot of the sampler array reads the texture unit of its number, for good.
  GLint units[DrawBatch::maxTextures];
  for (std::size_t i = 0; i < DrawBatch::maxTextures; ++i) units[i] = static_cast<GLint>(i);
  glUseProgram(program);
  glUniform1iv(glGetUniformLocation(program, "uTextures"), static_cast<GLsizei>(DrawBatch::maxTextures), units);
  return slot.get();
}

void GlDevice::ReleaseIdlePages() {
  std::erase_if(filePages_, [this](const std::weak_ptr<Texture>& page) {
    const TexturePtr texture = page.lock();
    if (!texture || texture->glDevice != id_ || texture->glName == 0) return true;
    if (frame_ - texture->drawnFrame < idleFramesBeforeRelease) return false;
    glDeleteTextures(1, &texture->glName);
    texture->glName = 0;
    texture->uploadedRevision = 0;
    freedInBulk_ = true;
    return true;
  });
}

void GlDevice::Bind(Texture& texture) {
  if (texture.glName == 0 || texture.glDevice != id_) {
    glGenTextures(1, &texture.glName);
    texture.glDevice = id_;
    texture.uploadedRevision = 0;
    if (texture.fromFile() && !texture.weak_from_this().expired()) filePages_.push_back(texture.weak_from_this());
  }
  texture.drawnFrame = frame_;
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  if (texture.uploadedRevision == texture.revision()) return;
  const Bitmap& image = texture.image();
  const bool single = image.channels == 1;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, image.width, image.height, 0, single ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, image.pixels.data());
  const GLint filter = texture.filter() == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  texture.uploadedRevision = texture.revision();
  if (texture.fromFile()) {
    texture.ReleasePixels();
    freedInBulk_ = true;
  }
}

int GlDevice::Draw(const DrawList& list, const glm::mat4& viewProjection) {
  if (!ready_ || list.batches().empty()) return 0;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto& vertices = list.vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  if (list.quadCount() > indexQuads_) {
    // Every quad is two triangles over its four corners; the pattern is written once for the largest list.
    indexQuads_ = list.quadCount() + list.quadCount() / 2;
    std::vector<GLuint> indices(indexQuads_ * 6);
    for (std::size_t quad = 0; quad < indexQuads_; ++quad) {
      const GLuint base = static_cast<GLuint>(quad * 4);
      const GLuint pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
      std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // What each unit holds in this list, so that a texture that stays from one batch to the next is not bound again.
  std::array<const Texture*, DrawBatch::maxTextures> bound{};
  const Program* current = nullptr;
  int calls = 0;
  for (const DrawBatch& batch : list.batches()) {
    const Program* program = ProgramFor(batch.effect, batch.textureCount > 1);
    if (!program) continue;
    if (program != current) {
      current = program;
      glUseProgram(program->name);
      glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }
    for (std::uint32_t unit = 0; unit < batch.textureCount; ++unit) {
      Texture& texture = *batch.textures[unit];
      texture.drawnFrame = frame_;
      if (bound[unit] == &texture && texture.uploadedRevision == texture.revision()) continue;
      glActiveTexture(GL_TEXTURE0 + unit);
      Bind(texture);
      bound[unit] = &texture;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 * sizeof(GLuint)));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

void GlDevice::EndFrame() {
  if (!ready_) return;
#ifndef __EMSCRIPTEN__
  // At most one frame waits in the GL while the next is prepared, as behind a swap. Off-screen nothing else holds
  // the program back, and a software GL then queues frame after frame, each with its own copy of the work.
  if (frameInFlight_) {
    constexpr GLuint64 kSecond = 1000000000;
    glClientWaitSync(static_cast<GLsync>(frameInFlight_), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(static_cast<GLsync>(frameInFlight_));
  }
  frameInFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
  glFlush();
}

Bitmap GlDevice::ReadPixels() const {
  Bitmap image(size_.x, size_.y, 4);
  if (image.empty()) return image;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  image.FlipRows();
  return image;
}

}  // namespace crankels
