#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/draw_list.h"

namespace crankels {

class Camera;
class GlDevice;
class Renderable;
class World;

struct RenderStats {
  int cameras = 0;
  int renderers = 0;
  std::size_t quads = 0;
  std::size_t batches = 0;
  int drawCalls = 0;         // batches actually drawn; equals batches when there is a device
  double submitSeconds = 0;  // spent handing the lists to the GL device, on the calling thread's clock
};

// Draws a world at the end of each of its frames (FramePhase::Draw): for every camera in depth order, the
// renderers it sees, sorted and batched, and then the screen overlay that the interface fills. Without a GL
// device it still sorts and batches, so the headless host and tests see the same lists that would be drawn.
class Renderer {
 public:
  // The device may be none; it must outlive the renderer.
  explicit Renderer(World& world, GlDevice* device = nullptr);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // What the frame's drawing does; the world calls it in its draw step, tests call it directly.
  void Render();
  // The sorted, batched list one camera sees.
  void Build(const Camera& camera, DrawList& list);

  const RenderStats& stats() const { return stats_; }
  const DrawList& lastList() const { return list_; }

  // Raised after the cameras with a list in screen pixels (origin bottom left, y upward) that listeners append
  // to; it is drawn over everything in the order the quads were added.
  Event<DrawList&, glm::ivec2> overlay;

 private:
  // One renderer and its sort key; renderers with equal keys keep the order they came into play in.
  struct Item {
    std::uint64_t key;
    Renderable* renderable;
  };

  World& world_;
  GlDevice* device_;
  Subscription subscription_;
  DrawList list_;
  DrawList overlayList_;
  std::vector<Item> items_;
  std::vector<Item> sorted_;
  std::vector<Camera*> cameras_;
  RenderStats stats_;
};

}  // namespace crankels
