#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderable.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// The calling thread's CPU time, so that a busy machine does not count against the frame.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Packs layer, order and depth into one number that sorts ascending in drawing order: layer first, then order,
// then far before near.
std::uint64_t SortKey(int layer, int order, float depth) {
  const std::uint64_t layerBits = static_cast<std::uint64_t>(std::clamp(layer, 0, 255));
  const std::uint64_t orderBits = static_cast<std::uint64_t>(std::clamp(order, -32768, 32767) + 32768);
  std::uint32_t depthBits;
  std::memcpy(&depthBits, &depth, sizeof depthBits);
  // Flips the float's bits so that unsigned order follows the float's order, then inverts for far-first.
  depthBits = (depthBits & 0x80000000u) ? ~depthBits : depthBits | 0x80000000u;
  depthBits = ~depthBits;
  return layerBits << 48 | orderBits << 32 | depthBits;
}

}  // namespace

Renderer::Renderer(World& world, GlDevice* device) : world_(world), device_(device) {
  subscription_ = world.OnPhase(FramePhase::Draw, [this] { Render(); });
}

void Renderer::Build(const Camera& camera, DrawList& list) {
  list.Clear();
  scratch_.Clear();
  items_.clear();
  const glm::vec3 eye = camera.position();
  const glm::vec3 forward = camera.forward();
  const std::vector<Renderable*>& registered = Renderable::Registered();
  const std::size_t count = registered.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Renderers and their objects lie all over the heap; asking for them a few steps ahead hides the wait.
    if (i + 8 < count) __builtin_prefetch(registered[i + 8]);
    if (i + 4 < count) __builtin_prefetch(&registered[i + 4]->object());
    Renderable* renderable = registered[i];
    const SceneObject& object = renderable->object();
    if (&object.world() != &world_ || !camera.Draws(object.layer())) continue;
    renderable->TakeFrameMatrix();
    const glm::vec3 at = renderable->SortPosition();
    const float depth = (at.x - eye.x) * forward.x + (at.y - eye.y) * forward.y + (at.z - eye.z) * forward.z;
    const auto first = static_cast<std::uint32_t>(scratch_.quadCount());
    renderable->Emit(scratch_, camera);
    const auto count = static_cast<std::uint32_t>(scratch_.quadCount()) - first;
    if (count == 0) continue;
    // The batch that holds the first quad: the last one, unless this renderer started new ones.
    auto batch = static_cast<std::uint32_t>(scratch_.batches().size() - 1);
    while (scratch_.batches()[batch].firstQuad > first) --batch;
    items_.push_back({SortKey(renderable->sortingLayerIndex(), renderable->sortingOrder, depth), renderable->sequence(),
                      first, count, batch});
  }
  std::sort(items_.begin(), items_.end(),
            [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.sequence < b.sequence; });
  const auto& batches = scratch_.batches();
  const Vertex* vertices = scratch_.vertices().data();
  for (const Item& item : items_) {
    std::uint32_t quad = item.firstQuad;
    const std::uint32_t end = item.firstQuad + item.quadCount;
    for (std::uint32_t b = item.batch; quad < end; ++b) {
      const DrawBatch& batch = batches[b];
      const std::uint32_t stop = std::min(end, batch.firstQuad + batch.quadCount);
      list.AppendQuads(batch.texture, batch.shader, vertices + static_cast<std::size_t>(quad) * 4, stop - quad);
      quad = stop;
    }
  }
  stats_.renderers += static_cast<int>(items_.size());
}

void Renderer::Render() {
  stats_ = {};
  const glm::ivec2 size = Screen::size();
  if (device_) device_->BeginFrame(size);
  const std::vector<Camera*> cameras = Camera::AllOf(world_);
  for (const Camera* camera : cameras) {
    Build(*camera, list_);
    ++stats_.cameras;
    stats_.quads += list_.quadCount();
    stats_.batches += list_.batches().size();
    if (!device_) {
      stats_.drawCalls += static_cast<int>(list_.batches().size());
      continue;
    }
    const double start = ThreadSeconds();
    if (camera->clearFlags == Camera::ClearFlags::SolidColor) device_->Clear(camera->backgroundColor);
    stats_.drawCalls += device_->Draw(list_, camera->ViewProjection());
    stats_.submitSeconds += ThreadSeconds() - start;
  }
  if (cameras.empty() && device_) device_->Clear(Color::Black());
  overlayList_.Clear();
  overlay.Raise(overlayList_, size);
  if (!overlayList_.batches().empty()) {
    stats_.quads += overlayList_.quadCount();
    stats_.batches += overlayList_.batches().size();
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));
    stats_.drawCalls += device_ ? device_->Draw(overlayList_, pixels) : static_cast<int>(overlayList_.batches().size());
  }
}

}  // namespace crankels
