// Ten thousand animated sprites, updated and batched each frame on the headless host (drawing off-screen when
// GL is there). Prints the main thread's CPU time per frame for the update and the batching, and the draw calls.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "host/headless/headless_host.h"

namespace {

using namespace crankels;

constexpr int spriteCount = 10000;
constexpr int frameCount = 16;
constexpr int warmUp = 20;
constexpr int measured = 200;

// Sixteen frames of a walk cycle on one page, as a baked character would have.
std::shared_ptr<Atlas> WalkCycle() {
  Bitmap page(512, 128, 4);
  for (std::size_t i = 0; i < page.pixels.size(); ++i) page.pixels[i] = static_cast<std::uint8_t>(i * 37);
  auto atlas = std::make_shared<Atlas>("walk", std::vector<TexturePtr>{std::make_shared<Texture>("walk_0", page)});
  for (int frame = 0; frame < frameCount; ++frame) {
    Sprite sprite;
    sprite.name = "walk_" + std::to_string(frame);
    sprite.texture = atlas->pages()[0];
    sprite.x = (frame % 8) * 64;
    sprite.y = (frame / 8) * 64;
    sprite.width = sprite.height = 64;
    sprite.pivot = {32, 60};
    atlas->Add(sprite);
  }
  return atlas;
}

// Walks to and fro, bobs, and steps through the walk cycle every few frames.
class Walker final : public Component {
  CRANKELS_COMPONENT(Walker)
 public:
  std::vector<SpritePtr>* frames = nullptr;
  SpriteRenderer* renderer = nullptr;
  float phase = 0;
  glm::vec3 home{0.0f};

 protected:
  void OnFrame() override {
    const float t = static_cast<float>(world().clock().time()) + phase;
    object().transform().position = home + glm::vec3(std::sin(t) * 2.0f, std::abs(std::sin(t * 6.0f)) * 0.2f, 0);
    const int frame = static_cast<int>(t * 12.0f) % frameCount;
    renderer->sprite = (*frames)[static_cast<std::size_t>(std::max(frame, 0))];
    renderer->flipX = std::cos(t) < 0;
  }
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  Log::SetQuiet(true);
  HeadlessHost host(HeadlessOptions{std::getenv("BENCH_NO_GL") == nullptr, {1280, 720}});
  if (!host.drawing()) std::fprintf(stderr, "bench_render: batching only, %s\n", host.error().c_str());
  World world(7);
  Renderer& renderer = host.Attach(world);
  SceneObject& eye = world.CreateObject("Camera");
  eye.transform().position = {0, 0, -40};
  eye.AddComponent<Camera>();

  auto atlas = WalkCycle();
  std::vector<SpritePtr> frames;
  for (int frame = 0; frame < frameCount; ++frame) frames.push_back(atlas->Find("walk_" + std::to_string(frame)));
  {
    World::Construction together(world);
    for (int i = 0; i < spriteCount; ++i) {
      SceneObject& object = world.CreateObject("Walker");
      auto& sprite = object.AddComponent<SpriteRenderer>();
      sprite.sprite = frames[0];
      sprite.sortingOrder = world.random().Range(0, 3);
      sprite.color = Color{world.random().Unit(), 1, 1, 1};
      auto& walker = object.AddComponent<Walker>();
      walker.frames = &frames;
      walker.renderer = &sprite;
      walker.phase = world.random().Range(0.0f, 6.28f);
      walker.home = {world.random().Range(-30.0f, 30.0f), world.random().Range(-15.0f, 15.0f),
                     world.random().Range(0.0f, 10.0f)};
    }
  }

  for (int i = 0; i < warmUp; ++i) host.Frame(world);
  // The update and the batching are the frame less what the GL device takes to receive the lists; on a machine
  // without a GPU that part is the software rasteriser's vertex work, so it is shown on its own.
  std::vector<double> samples;
  std::vector<double> submits;
  for (int i = 0; i < measured; ++i) {
    const double start = ThreadSeconds();
    host.Frame(world);
    const double submit = renderer.stats().submitSeconds;
    samples.push_back((ThreadSeconds() - start - submit) * 1000.0);
    submits.push_back(submit * 1000.0);
  }
  std::sort(samples.begin(), samples.end());
  std::sort(submits.begin(), submits.end());
  std::printf("sprites_cpu_ms %.3f ms\n", samples[samples.size() / 2]);
  if (host.drawing()) std::printf("sprites_submit_ms %.3f ms\n", submits[submits.size() / 2]);
  std::printf("sprites_draw_calls %d calls\n", renderer.stats().drawCalls);
  return 0;
}
