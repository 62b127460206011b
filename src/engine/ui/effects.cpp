/*
 * Advances small animations on unscaled time in OnFrame. Shine and ParticleBurst keep their
 * progress in private state that Build only reads, working out corners in the local rectangle and
 * mapping them through ToCanvas into quads. Spinner draws nothing and writes its object's rotation
 * instead.
 */
#include "engine/ui/effects.h"

#include <cmath>

#include "engine/scene/world.h"

namespace crankels {
namespace {

constexpr float pi = 3.14159265f;

}  // namespace

void Shine::OnEnable() { time_ = 0; }

void Shine::OnFrame() {
  time_ += world().clock().unscaledDelta();
  // Keeping the remainder holds the rhythm: with a period of 3, a time of 3.05 wraps to 0.05. With
  // a period of 0 or less the sweep plays once per enabling.
  if (period > 0 && time_ > period) time_ = std::fmod(time_, period);
}

void Shine::Build(std::vector<UiQuad>& out, const UiResources&, float alpha) const {
  const RectTransform* transform = rect();
  // Nothing is drawn for the rest of the period after a sweep, and a zero duration never reaches
  // the division below.
  if (!transform || duration <= 0 || time_ > duration) return;
  const Rect local = transform->LocalRect();
  const glm::vec2 size = local.size();
  const float t = time_ / duration;
  // For a 200 x 100 rectangle starting at 0, the defaults give a band of 50 and a shift of 35, so
  // x runs from -85 to 250.
  const float band = width * size.x;
  const float shift = slant * size.y;
  // The band travels from fully left of the rectangle to fully right of it.
  const float x = local.min.x - band - shift + (size.x + 2 * band + shift) * t;
  const glm::mat3 m = transform->ToCanvas();
  auto map = [&](glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); };
  UiQuad quad;
  quad.kind = UiQuad::Kind::Solid;
  quad.corners = {map({x, local.min.y}), map({x + shift, local.max.y}), map({x + shift + band, local.max.y}),
                  map({x + band, local.min.y})};
  quad.color = DrawColor(alpha);
  // The sine fades the band in and out, strongest halfway.
  quad.color.a *= std::sin(t * pi);
  out.push_back(quad);
}

void Spinner::OnFrame() {
  // Wrapping at a full turn keeps the angle small, so float precision holds however long it spins.
  angle_ = std::fmod(angle_ + speed * world().clock().unscaledDelta(), 2 * pi);
  object().transform().rotation = glm::quat(glm::vec3(0.0f, 0.0f, angle_));
}

void ParticleBurst::OnEnable() {
  particles_.clear();
  if (playOnEnable) Burst();
}

void ParticleBurst::Burst() {
  Random& random = world().random();
  for (int i = 0; i < count; ++i) {
    // Directions lie between 27 and 153 degrees, so every particle starts upward. New ones join
    // those still in flight.
    const float angle = random.Range(0.15f * pi, 0.85f * pi);
    const float pace = random.Range(speed.x, speed.y);
    particles_.push_back({glm::vec2(0.0f), glm::vec2(std::cos(angle), std::sin(angle)) * pace, 0.0f,
                          random.Range(0.0f, 2 * pi), random.Range(-spin, spin)});
  }
}

void ParticleBurst::OnFrame() {
  const float dt = world().clock().unscaledDelta();
  for (Particle& particle : particles_) {
    particle.velocity.y += gravity * dt;
    particle.position += particle.velocity * dt;
    particle.angle += particle.spin * dt;
    particle.age += dt;
  }
  // Survivors are younger than lifetime, which keeps the fade in Build above zero.
  std::erase_if(particles_, [this](const Particle& particle) { return particle.age >= lifetime; });
}

void ParticleBurst::Build(std::vector<UiQuad>& out, const UiResources&, float alpha) const {
  const RectTransform* transform = rect();
  if (!transform || particles_.empty()) return;
  const Rect local = transform->LocalRect();
  const glm::mat3 m = transform->ToCanvas();
  const glm::vec2 center = local.center();
  for (const Particle& particle : particles_) {
    // c and s include half the size, so corners at -1 and 1 make a turned square with sides of
    // size.
    const float c = std::cos(particle.angle) * size * 0.5f, s = std::sin(particle.angle) * size * 0.5f;
    const glm::vec2 p = center + particle.position;
    auto corner = [&](float dx, float dy) {
      return glm::vec2(m * glm::vec3(p + glm::vec2(c * dx - s * dy, s * dx + c * dy), 1.0f));
    };
    UiQuad quad;
    quad.kind = sprite.empty() ? UiQuad::Kind::Solid : UiQuad::Kind::Sprite;
    // The quad borrows this component's string, so it must be used before the string changes or
    // goes away.
    quad.sprite = sprite.empty() ? nullptr : &sprite;
    quad.corners = {corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
    quad.color = DrawColor(alpha);
    quad.color.a *= 1.0f - particle.age / lifetime;
    out.push_back(quad);
  }
}

}  // namespace crankels
