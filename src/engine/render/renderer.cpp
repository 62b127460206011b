#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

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

// Sorts by key and keeps the order of equal keys, with a least-significant-digit radix sort over only the bytes
// that differ between items: a frame's keys share most of theirs (one layer, a few orders), so a few passes do.
// `spare` is storage that the passes alternate with; the result ends in `items`.
template <typename Item>
void SortInDrawingOrder(std::vector<Item>& items, std::vector<Item>& spare) {
  constexpr std::size_t smallCount = 64;
  if (items.size() < smallCount) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return;
  }
  std::uint64_t all = ~std::uint64_t{0};
  std::uint64_t any = 0;
  for (const Item& item : items) {
    all &= item.key;
    any |= item.key;
  }
  const std::uint64_t differing = all ^ any;
  spare.resize(items.size());
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xffu) == 0) continue;
    std::array<std::uint32_t, 256> offsets{};
    for (const Item& item : items) ++offsets[(item.key >> shift) & 0xffu];
    std::uint32_t offset = 0;
    for (std::uint32_t& slot : offsets) offset += std::exchange(slot, offset);
    for (const Item& item : items) spare[offsets[(item.key >> shift) & 0xffu]++] = item;
    items.swap(spare);
  }
}

}  // namespace

Renderer::Renderer(World& world, GlDevice* device) : world_(world), device_(device) {
  subscription_ = world.OnPhase(FramePhase::Draw, [this] { Render(); });
}

void Renderer::Build(const Camera& camera, DrawList& list) {
  list.Clear();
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
    items_.push_back({SortKey(renderable->sortingLayerIndex(), renderable->sortingOrder, depth), renderable});
  }
  SortInDrawingOrder(items_, sorted_);
  // Emitting straight into the frame's list in sorted order writes each vertex once.
  const std::size_t emitted = items_.size();
  for (std::size_t i = 0; i < emitted; ++i) {
    if (i + 4 < emitted) __builtin_prefetch(items_[i + 4].renderable);
    const std::size_t before = list.quadCount();
    items_[i].renderable->Emit(list, camera);
    if (list.quadCount() != before) ++stats_.renderers;
  }
}

void Renderer::Render() {
  stats_ = {};
  const glm::ivec2 size = Screen::size();
  if (device_) {
    device_->BeginFrame(size);
    // The device builds all the drawing's programs at its first frame: no later frame waits for the GL to compile.
    device_->Warm();
  }
  Camera::AllOf(world_, cameras_);
  for (const Camera* camera : cameras_) {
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
  if (cameras_.empty() && device_) device_->Clear(Color::Black());
  overlayList_.Clear();
  overlay.Raise(overlayList_, size);
  if (!overlayList_.batches().empty()) {
    stats_.quads += overlayList_.quadCount();
    stats_.batches += overlayList_.batches().size();
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));
    stats_.drawCalls += device_ ? device_->Draw(overlayList_, pixels) : static_cast<int>(overlayList_.batches().size());
  }
  if (device_) device_->EndFrame();
}

}  // namespace crankels
