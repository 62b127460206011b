/*
 * Builds a scene by hand from generated art, so it needs no image files. One atlas page is painted
 * in memory and cut into fifteen sprites, which are added to the sprite catalogue and shown as a
 * still row and as orbiting balls. A particle fountain and text blocks stand beside them. After
 * the build only the Orbit components in this code act each frame, reading the world's clock.
 */
#include "host/desktop/test_scene.h"

#include <cmath>

#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// Round, square and diamond shapes in the palette, with a plum outline, on one generated page.
std::shared_ptr<Atlas> GeneratedAtlas() {
  // Five colours across and three shapes down make a page of 320 by 192 pixels with four channels.
  constexpr int cell = 64;
  const char* colours[] = {"#f2a03d", "#4aa3a2", "#6fbf5a", "#e94f5c", "#fff4dc"};
  Bitmap page(cell * 5, cell * 3, 4);
  const Color outline = ColorHex("#2f1f3a");
  for (int shape = 0; shape < 3; ++shape)
    for (int colour = 0; colour < 5; ++colour) {
      const Color fill = ColorHex(colours[colour]);
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          // Distances run from the cell's middle to its edge and are taken at pixel centres: x = 0
          // gives 0.984 and x = 32 gives 0.016.
          const float dx = std::abs((x + 0.5f) / cell * 2 - 1);
          const float dy = std::abs((y + 0.5f) / cell * 2 - 1);
          // The way distance is measured makes the shape: straight-line distance gives a circle,
          // the larger axis a square and the sum of both axes a diamond.
          const float d = shape == 0 ? std::sqrt(dx * dx + dy * dy) : shape == 1 ? std::max(dx, dy) : dx + dy;
          // Fill reaches to 0.8, the outline to 0.95, and the rest is clear. In the square the two
          // outermost pixels on each side, at 0.984 and 0.953, stay clear, which keeps
          // neighbouring cells apart.
          Color c = d < 0.8f ? fill : d < 0.95f ? outline : ColorClear();
          // A highlight a quarter of the way to white, in the low-x, low-y quarter of the cell
          // only, between 0.35 and the outline.
          if (d < 0.8f && x < cell / 2 && y < cell / 2 && d > 0.35f) c = Lerp(fill, ColorWhite(), 0.25f);
          std::uint8_t* p = page.At(shape * 0 + colour * cell + x, shape * cell + y);
          // Premultiplied, as baked pages are.
          p[0] = static_cast<std::uint8_t>(c.r * c.a * 255);
          p[1] = static_cast<std::uint8_t>(c.g * c.a * 255);
          p[2] = static_cast<std::uint8_t>(c.b * c.a * 255);
          p[3] = static_cast<std::uint8_t>(c.a * 255);
        }
    }
  auto atlas = std::make_shared<Atlas>("shapes", std::vector<TexturePtr>{std::make_shared<Texture>("shapes_0", page)});
  const char* shapes[] = {"ball", "tile", "gem"};
  for (int shape = 0; shape < 3; ++shape)
    for (int colour = 0; colour < 5; ++colour) {
      Sprite sprite;
      // Names run from ball_0 to gem_4. The loops must match those that painted the page, since
      // gem_4 is cut at x = 256, y = 128. The orbiters below look their sprites up by these names.
      sprite.name = std::string(shapes[shape]) + "_" + std::to_string(colour);
      sprite.texture = atlas->pages()[0];
      sprite.x = colour * cell;
      sprite.y = shape * cell;
      sprite.width = sprite.height = cell;
      sprite.pivot = {cell / 2.0f, cell / 2.0f};
      // A cell of 64 pixels at 32 to the unit is 2 units wide, the spacing of the row in
      // BuildTestScene.
      sprite.pixelsPerUnit = 32;
      atlas->Add(sprite);
    }
  return atlas;
}

// Moves its object round a circle, so the trail and the sort by depth have something to show.
class Orbit final : public Component {
  CRANKELS_COMPONENT(Orbit)
 public:
  float radius = 3;
  float speed = 1;
  float phase = 0;
  glm::vec3 centre{0.0f};

 protected:
  void OnFrame() override {
    // The position is worked out afresh from the clock, not added up from frame to frame, so
    // uneven frames cause no drift.
    const float t = static_cast<float>(world().clock().time()) * speed + phase;
    // Height swings twice for each turn and at 0.3 of the radius. With a radius of 4, x and z span
    // 4 units either side of the centre and y spans 1.2.
    object().transform().position =
        centre + glm::vec3(std::cos(t) * radius, std::sin(t * 2) * radius * 0.3f, std::sin(t) * radius);
  }
};

}  // namespace

void BuildTestScene(World& world) {
  SceneObject& eye = world.CreateObject("Main Camera");
  eye.AddTag("MainCamera");
  eye.transform().position = {0, 0, -22};
  Camera& camera = eye.AddComponent<Camera>();
  camera.backgroundColor = ColorHex("#3b2a4a");

  auto shapes = GeneratedAtlas();
  SpriteCatalog::Add(shapes);
  // A row of every sprite of the first baked atlas, when there is one.
  std::vector<SpritePtr> shown;
  for (const auto& [name, sprite] : shapes->sprites()) shown.push_back(sprite);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SceneObject& object = world.CreateObject(shown[i]->name);
    // Fifteen sprites fill x from -14 to 14, since -14 + 2 * 14 = 14.
    object.transform().position = {-14.0f + 2.0f * static_cast<float>(i), -7.5f, 0};
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = shown[i];
  }

  // Tinted copies at several depths; one glows through a private material copy and still shares the batch.
  auto glow = std::make_shared<Material>(*Shader::Find("Glow"));
  for (int i = 0; i < 8; ++i) {
    SceneObject& object = world.CreateObject("Orbiter");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    // There are eight orbiters and five balls, so numbers 5 to 7 show ball_0 to ball_2 again.
    renderer.sprite = shapes->Find("ball_" + std::to_string(i % 5));
    renderer.color = i % 2 ? ColorWhite() : Color{1, 0.8f, 0.8f, 1};
    // Each orbiter sets values on its own copy, so the intensity of 0.6 given to number 3 does not
    // reach the others, which get 0.
    renderer.material = glow->Copy();
    renderer.material->SetColor("_Color", ColorWhite());
    renderer.material->SetFloat("_Intensity", i == 3 ? 0.6f : 0.0f);
    auto& orbit = object.AddComponent<Orbit>();
    // 0.785 is close to an eighth of a full turn in radians, which spaces the eight orbiters
    // evenly round the path.
    orbit.phase = static_cast<float>(i) * 0.785f;
    orbit.centre = {-6, 1, 0};
    orbit.radius = 4;
    if (i == 0) {
      auto& trail = object.AddComponent<TrailRenderer>();
      trail.time = 0.8f;
      trail.startWidth = 0.6f;
      // The second colour has zero alpha, so the gradient ends fully transparent.
      trail.colorGradient = ColorGradient::Between(ColorHex("#f2a03d"), Color{0.9f, 0.3f, 0.4f, 0});
      trail.sortingOrder = 1;
    }
  }

  SceneObject& fountain = world.CreateObject("Fountain");
  fountain.transform().position = {-12, -4, 0};
  auto& particles = fountain.AddComponent<ParticleSystem>();
  particles.rateOverTime = 60;
  particles.startSpeed = {4, 7};
  particles.startSize = {0.3f, 0.7f};
  particles.startLifetime = {1.0f, 1.6f};
  particles.gravity = {0, -6, 0};
  particles.startColor = ColorHex("#4aa3a2");
  particles.useColorOverLifetime = true;
  // Both ends are white and only alpha changes, so the gradient brings in no hue of its own.
  particles.colorOverLifetime = ColorGradient::Between(ColorWhite(), Color{1, 1, 1, 0});
  particles.material = std::make_shared<Material>(Shader::Additive());

  const struct {
    const char* text;
    float size;
    float y;
    float outline;
  } labels[] = {{"Crankels", 3.0f, 6.0f, 0.12f},
                {"Los abuelos gruñones defienden su casa", 1.0f, 3.5f, 0.1f},
                {"sharp at any size: 0.5 units", 0.5f, 2.3f, 0.0f}};
  for (const auto& entry : labels) {
    SceneObject& object = world.CreateObject("Label");
    // At z = -1 the labels are nearer the camera, which stands at -22, than the sprite row at 0.
    object.transform().position = {6, entry.y, -1};
    auto& label = object.AddComponent<TextRenderer>();
    label.text = entry.text;
    label.fontSize = entry.size;
    label.color = ColorHex("#fff4dc");
    label.outlineColor = ColorHex("#2f1f3a");
    label.outlineWidth = entry.outline;
    // A higher order than the trail's 1.
    label.sortingOrder = 10;
  }
  SceneObject& wrapped = world.CreateObject("Wrapped");
  wrapped.transform().position = {6, -1, -1};
  auto& paragraph = wrapped.AddComponent<TextRenderer>();
  paragraph.text = "Noisy visitors keep coming. A mix-up in the pill cabinet lets the Crankels mutate for a while.";
  paragraph.fontSize = 0.7f;
  // The labels above set no maximum width; this limit is what makes the long sentence wrap.
  paragraph.maxWidth = 9;
  paragraph.color = ColorHex("#f2a03d");
  paragraph.outlineWidth = 0.08f;
}

}  // namespace crankels
