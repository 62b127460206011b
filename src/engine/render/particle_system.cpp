/*
 * Simulates particles and draws them as quads that face the camera. In each Animation phase Step
 * moves and ages the living, hands their paths to the shared collider, removes the dead and then
 * emits new ones through Emit(int) and Spawn. Emit(DrawList&) only reads the result. Two flags
 * carry the state: emitting_ says that the cycle still produces particles, while playing_ stays
 * true until the last one is gone. Prepare has to run before the first Spawn, because it seeds the
 * random numbers.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/quality.h"
#include "engine/render/sprite_geometry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// One collider serves all particle systems. As a static inside a function it is made on first use,
// whatever the order in which other static objects are made.
ParticleCollider& TheCollider() {
  static ParticleCollider collider;
  return collider;
}

// Moves on for each emitter that has no seed of its own, so that two of them started together
// don't emit the same pattern.
std::uint32_t nextSeed = 0x9e3779b9u;

// Draws points in the surrounding cube until one falls inside the sphere, which spreads them
// evenly through the volume; about half of the tries succeed.
glm::vec3 InsideUnitSphere(Random& random) {
  for (;;) {
    const glm::vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

float Pick(Random& random, const MinMax& range) {
  // An empty or reversed range gives min and uses up no random number, so widening a range also
  // shifts what a fixed seed produces afterwards.
  return range.max > range.min ? random.Range(range.min, range.max) : range.min;
}

}  // namespace

void ParticleSystem::SetCollider(ParticleCollider collider) { TheCollider() = std::move(collider); }

const TexturePtr& SoftDotTexture() {
  static const TexturePtr dot = [] {
    constexpr int size = 32;
    Bitmap image(size, size, 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = (x + 0.5f) / size * 2 - 1;
        const float dy = (y + 0.5f) / size * 2 - 1;
        const float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // A smooth fall from centre to rim: halfway out, fall is 0.5 and the alpha 0.25 * 2 * 255,
        // cut to 127.
        const auto alpha = static_cast<std::uint8_t>(fall * fall * (3 - 2 * fall) * 255.0f);
        std::uint8_t* p = image.At(x, y);
        // Colour equal to alpha is white with premultiplied alpha, which is what the fragment
        // program expects of a page.
        p[0] = p[1] = p[2] = p[3] = alpha;
      }
    return std::make_shared<Texture>("soft dot", std::move(image));
  }();
  return dot;
}

void ParticleSystem::OnCreate() {
  if (!collisionLayers.empty()) {
    // Layer names, when given, replace the mask. They are read only here, so changing them later
    // has no effect.
    collidesWith = 0;
    for (const std::string& name : collisionLayers) collidesWith |= Layers::Mask(name);
  }
  Keep(world().OnPhase(FramePhase::Animation, [this] {
    if (!isActiveAndEnabled()) return;
    const Clock& clock = world().clock();
    Step(useUnscaledTime ? clock.unscaledDelta() : clock.delta());
  }));
}

void ParticleSystem::OnEnable() {
  Renderable::OnEnable();
  if (playOnAwake) Play();
}

// A pooled effect that goes back to its pool keeps nothing for its next use.
void ParticleSystem::OnDisable() {
  Renderable::OnDisable();
  Stop(true);
}

void ParticleSystem::Play() {
  Prepare(0);
  // Calling Play while it is already emitting neither restarts the cycle nor repeats the first
  // bursts.
  if (!emitting_) {
    time_ = 0;
    rateCarry_ = 0;
    // Bursts at the start of a cycle fire at once.
    for (const EmissionBurst& burst : bursts)
      if (burst.time <= 0) Emit(Scaled(burst.count));
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  // Without `clear`, the particles already in flight live out their time and playing_ stays true
  // until Step removes the last.
  playing_ = !particles_.empty();
}

// A vector keeps its capacity when cleared, so the room taken in Prepare serves the next use too.
void ParticleSystem::Clear() { particles_.clear(); }

int ParticleSystem::Scaled(int count) const {
  if (count <= 0) return 0;
  // At least one particle survives a low density: 1 at 0.3 rounds to 0 and is raised to 1, while 5
  // at 0.5 gives 3.
  return std::max(1, static_cast<int>(std::lround(count * Quality::Current().particleDensity)));
}

// The most particles its own emission keeps alive at once: what the rate emits over the longest lifetime, and the
// bursts of every cycle that a particle can outlive.
int ParticleSystem::MostAlive() const {
  const float life = std::max(startLifetime.min, startLifetime.max);
  double most = std::ceil(std::max(rateOverTime, 0.0f) * Quality::Current().particleDensity * life) + 1;
  int perCycle = 0;
  for (const EmissionBurst& burst : bursts) perCycle += Scaled(burst.count);
  // With a life of 2, a duration of 5, a rate of 10, full density and one burst of 5, the rate
  // gives 20 + 1 and the bursts 5 * (1 + 1), 31 in all.
  most += perCycle * (duration > 0 ? std::ceil(life / duration) + 1 : 1.0);
  // The estimate is worked out in double and clamped before the cast, so that a huge rate or a
  // tiny duration can't overflow the int.
  return static_cast<int>(std::clamp(most, 0.0, static_cast<double>(std::max(maxParticles, 0))));
}

// Seeds the emitter on its first use, and takes room for what it emits from then on at once rather than as the
// particles grow in number: the emission of later frames then allocates nothing.
void ParticleSystem::Prepare(int count) {
  if (seeded_) return;
  random_.Seed(randomSeed ? randomSeed : (nextSeed += 0x6d2b79f5u));
  seeded_ = true;
  // A direct Emit may ask for more than the emitter's own settings would, so the larger of the two
  // counts, up to maxParticles.
  const auto room = static_cast<std::size_t>(std::min(std::max(MostAlive(), count), std::max(maxParticles, 0)));
  particles_.reserve(room);
  if (collision) {
    steps_.reserve(room);
    hits_.reserve(room);
  }
}

void ParticleSystem::Emit(int count) {
  Prepare(count);
  // Takes the count as it is: callers that want the quality's density applied use Scaled first.
  // Whatever exceeds maxParticles is dropped, not put off.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
  if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::Spawn() {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  switch (shape) {
    case Shape::Point:
      break;
    case Shape::Cone: {
      // The angle is measured from the axis, so 30 allows directions up to 30 degrees away from
      // local up on every side.
      const float spread = glm::radians(angle) * random_.Unit();
      const float around = random_.Range(0.0f, 6.2831853f);
      direction = {std::sin(spread) * std::cos(around), std::cos(spread), std::sin(spread) * std::sin(around)};
      const float at = random_.Range(0.0f, 6.2831853f);
      // The square root spreads the points evenly over the disc: a draw of 0.25 lands at half the
      // radius, and the inner half holds a quarter of the area.
      position = glm::vec3(std::cos(at), 0, std::sin(at)) * radius * std::sqrt(random_.Unit());
      break;
    }
    case Shape::Sphere: {
      const glm::vec3 p = InsideUnitSphere(random_);
      position = p * radius;
      // A point almost at the centre has no direction to normalize, so it goes up.
      direction = glm::dot(p, p) > 1e-8f ? glm::normalize(p) : glm::vec3(0, 1, 0);
      break;
    }
    case Shape::Circle: {
      const float at = random_.Range(0.0f, 6.2831853f);
      direction = {std::cos(at), std::sin(at), 0};
      position = direction * radius * std::sqrt(random_.Unit());
      break;
    }
    case Shape::Box:
      position =
          glm::vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) * boxSize;
      break;
  }
  glm::vec3 velocity = direction * Pick(random_, startSpeed);
  if (simulationSpace == Space::World) {
    const glm::mat4 matrix = object().WorldMatrix();
    position = glm::vec3(matrix * glm::vec4(position, 1));
    // The 0 in w leaves the object's position out: velocity takes on its rotation and scale only.
    velocity = glm::vec3(matrix * glm::vec4(velocity, 0));
  }
  // Drawing divides age by lifetime, so it must never be zero.
  const float lifetime = std::max(Pick(random_, startLifetime), 0.001f);
  particles_.push_back({position, velocity, 0.0f, lifetime, Pick(random_, startSize), Pick(random_, startRotation)});
}

void ParticleSystem::Step(float seconds) {
  // A stopped clock leaves everything as it is, emission included.
  if (seconds <= 0) return;
  // Ageing and motion.
  std::vector<ParticleStep>& steps = steps_;
  steps.clear();
  for (Particle& particle : particles_) {
    particle.age += seconds;
    const glm::vec3 from = particle.position;
    // Gravity acts in the simulation space, so in Local space it turns with the object.
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
    // One entry per particle in the same order, so that an index in `steps` is also an index in
    // particles_.
    if (collision && TheCollider()) steps.push_back({from, particle.position});
  }
  if (!steps.empty()) {
    const glm::mat4 matrix = simulationSpace == Space::Local ? object().WorldMatrix() : glm::mat4(1.0f);
    // The collider gets world positions; in World space the particles hold them already.
    if (simulationSpace == Space::Local)
      for (ParticleStep& step : steps) {
        step.from = glm::vec3(matrix * glm::vec4(step.from, 1));
        step.to = glm::vec3(matrix * glm::vec4(step.to, 1));
      }
    TheCollider()(object(), steps, startSize.max * 0.5f, collidesWith, hits_);
    // Hits are indices into particles_, so they must be used before the erase below moves the
    // particles. Setting the age to the lifetime lets that erase remove them.
    if (killOnCollision)
      for (int hit : hits_)
        if (hit >= 0 && hit < static_cast<int>(particles_.size())) particles_[hit].age = particles_[hit].lifetime;
  }
  // Removing the dead before emitting makes room under maxParticles. New particles come after the
  // motion, so they are first drawn at age zero.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Emission over the cycle.
  if (emitting_) {
    const float before = time_;
    time_ += seconds;
    rateCarry_ += rateOverTime * Quality::Current().particleDensity * seconds;
    // The fraction left over is carried on: at 10 a second and steps of 0.016 each step adds 0.16,
    // so the seventh reaches 1.12, emits one and keeps 0.12.
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Emit(fromRate);
    // The window leaves out its start and includes its end, so a burst at 0 that Play has fired
    // doesn't fire again here.
    for (const EmissionBurst& burst : bursts)
      if (burst.time > before && burst.time <= time_) Emit(Scaled(burst.count));
    if (time_ >= duration) {
      if (looping && duration > 0) {
        // With a duration of 2, a time of 2.05 becomes 0.05, and the bursts from 0 to 0.05 of the
        // new cycle fire now, since the next step's window begins after them.
        time_ -= duration;
        for (const EmissionBurst& burst : bursts)
          if (burst.time <= time_) Emit(Scaled(burst.count));
      } else {
        emitting_ = false;
      }
    }
  }
  playing_ = emitting_ || !particles_.empty();
}

// Unlike Emit(int), this creates no particles: it adds a quad to the list for each living one, in
// the order they are stored, without sorting by depth.
void ParticleSystem::Emit(DrawList& list, const Camera& camera) {
  if (particles_.empty()) return;
  const glm::vec3 right = camera.right();
  const glm::vec3 up = camera.up();
  const glm::mat4 matrix = simulationSpace == Space::Local ? frameMatrix() : glm::mat4(1.0f);
  const Material& look = material ? *material : *Material::Default(Shader::Sprite());
  const VertexParams& params = look.vertexParams();
  Texture* texture = sprite && sprite->texture ? sprite->texture.get() : SoftDotTexture().get();
  const glm::vec2 uvMin = sprite ? sprite->uvMin() : glm::vec2(0, 0);
  const glm::vec2 uvMax = sprite ? sprite->uvMax() : glm::vec2(1, 1);
  for (const Particle& particle : particles_) {
    const float t = particle.age / particle.lifetime;
    Color color = startColor;
    if (useColorOverLifetime) color = color * colorOverLifetime.Evaluate(t);
    const std::uint32_t packed = (color * params.tint).ToRgba8();
    // endSize is a factor on the particle's own size: a size of 2 with an endSize of 0.5 is 1.5 at
    // half its life, so `half` is 0.75.
    const float half = particle.size * (1.0f + (endSize - 1.0f) * t) * 0.5f;
    const float turn = glm::radians(particle.rotation);
    // Turning the camera's right and up axes by the particle's rotation keeps the quad facing the
    // camera.
    const glm::vec3 r = (right * std::cos(turn) + up * std::sin(turn)) * half;
    const glm::vec3 u = (up * std::cos(turn) - right * std::sin(turn)) * half;
    // Only the centre goes through the matrix, so the object's scale moves particles apart in
    // Local space but doesn't enlarge them.
    const glm::vec3 centre = glm::vec3(matrix * glm::vec4(particle.position, 1));
    Vertex* v = list.AddQuad(texture, &look.shader());
    SetVertex(v[0], centre - r - u, {uvMin.x, uvMax.y}, {0, 0}, packed, params);
    SetVertex(v[1], centre + r - u, {uvMax.x, uvMax.y}, {1, 0}, packed, params);
    SetVertex(v[2], centre + r + u, {uvMax.x, uvMin.y}, {1, 1}, packed, params);
    SetVertex(v[3], centre - r + u, {uvMin.x, uvMin.y}, {0, 1}, packed, params);
  }
}

}  // namespace crankels
