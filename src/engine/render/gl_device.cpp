/*
 * Draws lists of batched quads through OpenGL ES 3 and manages the textures, programs and buffers
 * this takes. A frame runs from BeginFrame, which frees idle and orphaned textures and sets the
 * state, through Clear and Draw to EndFrame, which limits how far the GL may lag behind. Draw
 * uploads the vertices, then for each batch picks a program with ProgramFor and lets Bind upload
 * or bind the textures that are not in place. `units_` remembers which texture each unit holds, so
 * whatever binds or deletes one must keep it in step. Calls need the device's GL context to be
 * current.
 */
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

// A `name` of 0 in an existing entry marks a program that failed to build. A location of -1 is one
// GL ignores when a uniform is set.
struct GlDevice::Program {
  GLuint name = 0;
  GLint viewProjection = -1;
  GLint uvScale = -1;
};

namespace {

// Returns 0 and puts the compiler's log in `error` on failure; otherwise the caller owns the
// shader and must delete it.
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

// Each device takes a new number, so a texture name made by an earlier device is not mistaken for
// one of the current device's.
std::uint32_t nextDevice = 1;

// The side of the GL's copy of a picture: its own unless that is a power of two, then one texel more (three for
// a side of one).
int SideInGl(int side) {
  // A power of two shares no bit with the number below it: 256 & 255 is 0, so 256 becomes 257,
  // while 300 stays. A side of 1 goes to 3 because 2 would be a power of two again.
  if (side <= 0 || (side & (side - 1)) != 0) return side;
  return side == 1 ? 3 : side + 1;
}

// A 3 by 3 texture of one colour, which samples the same everywhere.
GLuint Plain(GLenum internal, GLenum format, std::uint8_t value) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Sized for four channels; a one-channel texture reads just the first nine bytes, which the
  // alignment of 1 below keeps tightly packed.
  const std::array<std::uint8_t, 3 * 3 * 4> pixels = [value] {
    std::array<std::uint8_t, 3 * 3 * 4> all{};
    all.fill(value);
    return all;
  }();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), 3, 3, 0, format, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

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
  // The index buffer's binding is part of the vertex array's state, so Draw gets it back by
  // binding the vertex array alone. The array buffer's binding is not, and Draw binds that itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised, so 0 to 65535 reaches the shader as 0 to 1; the colour bytes below are scaled the
  // same way.
  glVertexAttribPointer(2, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, local)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color2)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, slots)));
  glEnableVertexAttribArray(6);
  // The integer form hands the bytes over unconverted, so texture slot 3 arrives as the integer 3.
  glVertexAttribIPointer(6, 4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, style)));
  glBindVertexArray(0);
  filler_ = Plain(GL_RGBA8, GL_RGBA, 255);
  glyphFiller_ = Plain(GL_R8, GL_RED, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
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
  if (filler_) glDeleteTextures(1, &filler_);
  if (glyphFiller_) glDeleteTextures(1, &glyphFiller_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GlDevice::BeginFrame(glm::ivec2 size) {
  size_ = size;
  constexpr std::uint64_t kSweepEvery = 60;
  // Idle pages are looked for on every 60th frame, and the heap is trimmed then at most once,
  // however many uploads and compilations freed memory in between.
  if (++frame_ % kSweepEvery == 0) {
    ReleaseIdlePages();
    if (freedInBulk_) ReturnFreedMemory();
    freedInBulk_ = false;
  }
  auto& orphans = OrphanedTextureNames();
  // The list is shared between devices, and a name means something only to the device that made
  // it, so the others' entries stay for them.
  std::erase_if(orphans, [this](const OrphanedTexture& orphan) {
    if (orphan.device != id_) return false;
    glDeleteTextures(1, &orphan.name);
    Forget(orphan.name);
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
  // Two entries per effect, for one texture and for several: effect 2 has entries 4 and 5. `at`
  // throws for an effect beyond the table.
  auto& slot = programs_.at(static_cast<std::size_t>(effect) * 2 + (severalTextures ? 1 : 0));
  if (slot) return slot->name ? slot.get() : nullptr;
  // The entry is stored before compiling, so a failure leaves it with name 0 and later draws
  // neither compile nor log it again.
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
  // Locations take effect only at linking, so this must come first. The order of the names must
  // match the attribute numbers set in the constructor.
  for (GLuint i = 0; i < 7; ++i) glBindAttribLocation(program, i, attributes[i]);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes when its program does.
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
  slot->uvScale = glGetUniformLocation(program, "uUvScale");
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
    // The page is gone, belongs to another device now or has no GL texture, so there is nothing to
    // release and only the entry is dropped.
    if (!texture || texture->glDevice != id_ || texture->glName == 0) return true;
    if (frame_ - texture->drawnFrame < idleFramesBeforeRelease) return false;
    glDeleteTextures(1, &texture->glName);
    // Forget needs the name, so it runs before the name is zeroed. The zero makes the next Bind
    // create the texture anew and list the page again.
    Forget(texture->glName);
    texture->glName = 0;
    texture->uploadedRevision = 0;
    freedInBulk_ = true;
    return true;
  });
}

// Binds on whichever unit is active; the caller selects the unit first and records the name in
// `units_` afterwards.
void GlDevice::Bind(Texture& texture) {
  if (texture.glName == 0 || texture.glDevice != id_) {
    glGenTextures(1, &texture.glName);
    texture.glDevice = id_;
    texture.uploadedRevision = 0;
    // Only a texture owned by a shared pointer can be watched through a weak one; others are not
    // listed and so are not released for idleness.
    if (texture.fromFile() && !texture.weak_from_this().expired()) filePages_.push_back(texture.weak_from_this());
  }
  texture.drawnFrame = frame_;
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  if (texture.uploadedRevision == texture.revision()) return;
  const Bitmap& image = texture.image();
  // Both sides of an empty picture stay as they are, so Upload takes its direct path. Otherwise 0
  // by 4 would become 0 by 5 and reach the edge copies, which have no last column to read.
  const bool empty = image.width <= 0 || image.height <= 0;
  texture.glWidth = empty ? image.width : SideInGl(image.width);
  texture.glHeight = empty ? image.height : SideInGl(image.height);
  Upload(image, texture.glWidth, texture.glHeight);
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

// The picture at the start of a texture of `glWidth` by `glHeight`, each texel past its last column or row a copy
// of that column or row, so that sampling there finds the edge as clamping to it would.
void GlDevice::Upload(const Bitmap& image, int glWidth, int glHeight) {
  const bool single = image.channels == 1;
  const GLenum format = single ? GL_RED : GL_RGBA;
  const int width = image.width;
  const int height = image.height;
  const auto* pixels = image.pixels.data();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (glWidth == width && glHeight == height) {
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, glWidth, glHeight, 0, format, GL_UNSIGNED_BYTE, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
  // With the row length given, GL can take a single column out of the full picture. Skipping
  // `width - 1` pixels starts at the last one, so for a side of 256 column 256 repeats column 255.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, width - 1);
  for (int x = width; x < glWidth; ++x)
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, 0, 1, height, format, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, height - 1);
  for (int y = height; y < glHeight; ++y)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, 1, format, GL_UNSIGNED_BYTE, pixels);
  // The skipped rows still stand at `height - 1`, so both skips together pick the picture's last
  // pixel for the corner.
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, width - 1);
  for (int y = height; y < glHeight; ++y)
    for (int x = width; x < glWidth; ++x)
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 1, 1, format, GL_UNSIGNED_BYTE, pixels);
  // These settings belong to the context and outlast the call; left as they are, they would shift
  // the next upload's reads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// A deleted texture leaves its units empty; the next draw fills them.
void GlDevice::Forget(unsigned name) {
  // GL may give a deleted name to a new texture. A stale entry would then match it, and Draw would
  // skip a bind that is needed.
  for (unsigned& unit : units_)
    if (unit == name) unit = 0;
}

// Puts a white texture on units that hold none, so that each sampler of the array has a complete
// texture, even those a batch does not use.
void GlDevice::FillUnits() {
  for (std::size_t unit = 0; unit < units_.size(); ++unit) {
    if (units_[unit] != 0) continue;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, filler_);
    units_[unit] = filler_;
  }
}

void GlDevice::ReserveIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  // Every quad is two triangles over its four corners; the pattern is written once for the largest list.
  indexQuads_ = quads + quads / 2;
  std::vector<GLuint> indices(indexQuads_ * 6);
  for (std::size_t quad = 0; quad < indexQuads_; ++quad) {
    const GLuint base = static_cast<GLuint>(quad * 4);
    // Quad 1 gets 4, 5, 6 and 4, 6, 7, two triangles that share the diagonal from bottom left to
    // top right.
    const GLuint pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(quad * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
}

// Builds the programs ahead of use and draws once with each, since a driver may put off part of
// the work until a first draw. The matrix can stay unset: four equal corners have no area under
// any matrix.
void GlDevice::Warm() {
  if (!ready_ || warmed_) return;
  warmed_ = true;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  ReserveIndices(1);
  // One quad with its four corners on one point, in the state every draw has: it covers no pixel.
  const std::array<Vertex, 4> corners{};
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof corners), corners.data(), GL_STREAM_DRAW);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  FillUnits();
  std::array<GLfloat, DrawBatch::maxTextures * 2> ones{};
  ones.fill(1.0f);
  // This counts on Text being the last effect; one added after it would not be warmed.
  for (int effect = 0; effect <= static_cast<int>(Shader::Effect::Text); ++effect)
    for (const bool several : {false, true}) {
      const Program* program = ProgramFor(static_cast<Shader::Effect>(effect), several);
      if (!program) continue;
      // Text samples a glyph page, of one channel, on the first unit.
      const bool text = static_cast<Shader::Effect>(effect) == Shader::Effect::Text;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, text ? glyphFiller_ : filler_);
      units_[0] = text ? glyphFiller_ : filler_;
      glUseProgram(program->name);
      glUniform2fv(program->uvScale, static_cast<GLsizei>(DrawBatch::maxTextures), ones.data());
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
  glBindVertexArray(0);
}

int GlDevice::Draw(const DrawList& list, const glm::mat4& viewProjection) {
  if (!ready_ || list.batches().empty()) return 0;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto& vertices = list.vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  ReserveIndices(list.quadCount());
  // Colours come premultiplied: alpha 0 leaves the background whole and adds the colour, so
  // additive and ordinary quads share this state and may sit in one batch.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  FillUnits();
  const Program* current = nullptr;
  int calls = 0;
  for (const DrawBatch& batch : list.batches()) {
    const Program* program = ProgramFor(batch.effect, batch.textureCount > 1);
    if (!program) continue;
    if (program != current) {
      current = program;
      glUseProgram(program->name);
      // Uniforms belong to a program, so the matrix is set again at each switch, and on the first
      // batch because `current` starts null.
      glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }
    std::array<GLfloat, DrawBatch::maxTextures * 2> scales{};
    for (std::uint32_t unit = 0; unit < batch.textureCount; ++unit) {
      Texture& texture = *batch.textures[unit];
      // Bind is skipped for a texture already on its unit, so the frame is noted here too;
      // otherwise a page in constant use would count as idle.
      texture.drawnFrame = frame_;
      if (texture.glName == 0 || texture.glDevice != id_ || units_[unit] != texture.glName ||
          texture.uploadedRevision != texture.revision()) {
        glActiveTexture(GL_TEXTURE0 + unit);
        Bind(texture);
        units_[unit] = texture.glName;
      }
      // Shrinks uv to the picture's part of the GL texture: for 256 texels stored in 257 the scale
      // is 256/257, so a uv of 1 still falls on the picture's edge. The floor of 1 avoids dividing
      // by zero for an empty picture.
      scales[unit * 2] = static_cast<GLfloat>(texture.width()) / static_cast<GLfloat>(std::max(texture.glWidth, 1));
      scales[unit * 2 + 1] =
          static_cast<GLfloat>(texture.height()) / static_cast<GLfloat>(std::max(texture.glHeight, 1));
    }
    glUniform2fv(program->uvScale, static_cast<GLsizei>(batch.textureCount), scales.data());
    // The offset is in bytes: a batch starting at quad 10 begins at 10 × 6 × 4 = 240.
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
    // The flush bit makes sure the fence is sent to the GL, or the wait might not end before its
    // limit. After a second the frame goes on regardless.
    glClientWaitSync(static_cast<GLsync>(frameInFlight_), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(static_cast<GLsync>(frameInFlight_));
  }
  frameInFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
  glFlush();
}

// Reads the area given to the last BeginFrame, and returns an empty image when that has no size.
// GL delivers the bottom row first, hence the flip.
Bitmap GlDevice::ReadPixels() const {
  Bitmap image(size_.x, size_.y, 4);
  if (image.empty()) return image;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  image.FlipRows();
  return image;
}

}  // namespace crankels
