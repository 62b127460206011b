#include "engine/physics/physics.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact_delivery.h"
#include "engine/physics/intersection.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A ray is swept as a sphere this small, so that it also meets a box of no thickness.
constexpr float rayRadius = 1e-4f;

bool Sees(const Collider& collider, LayerMask mask, Triggers triggers) {
  if (collider.isTrigger && triggers == Triggers::Ignore) return false;
  const int layer = collider.layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

}  // namespace

Physics& Physics::Of(World& world) {
  if (Physics* existing = world.service<Physics>()) return *existing;
  auto physics = std::make_shared<Physics>(world);
  // The world's contacts phase owns it, so it lives exactly as long as the world.
  physics->step_ = world.OnPhase(FramePhase::Contacts, [physics] { physics->StepContacts(); });
  world.SetService(physics.get());
  return *physics;
}

Physics::Physics(World& world) : world_(world) {}

Physics::~Physics() = default;

std::uint32_t Physics::Register(Collider& collider) {
  const std::uint32_t id = nextId_++;
  entries_.push_back({&collider, id, collider.WorldShape(), true});
  return id;
}

void Physics::Unregister(const Collider& collider) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.collider == &collider; });
}

void Physics::ResetSweep(const Collider& collider) {
  for (Entry& entry : entries_)
    if (entry.collider == &collider) entry.fresh = true;
}

// A collider carries the id it was registered under while it is in play, and none once it has left, so this
// asks no search of the entries: a battle delivers thousands of contacts a frame.
bool Physics::InPlay(const Collider* collider, std::uint32_t id) const {
  return collider && id != 0 && collider->physicsId() == id && !Leaving(collider->object());
}

template <typename Touched>
void Physics::ForEachOverlap(const Shape& shape, LayerMask mask, Triggers triggers, Touched&& touched) const {
  const Bounds bounds = shape.WorldBounds();
  for (const Entry& entry : entries_) {
    if (!Sees(*entry.collider, mask, triggers)) continue;
    const Shape other = entry.collider->WorldShape();
    if (bounds.Overlaps(other.WorldBounds()) && Touches(shape, glm::vec3(0.0f), other)) touched(entry.collider, other);
  }
}

template <typename Met>
void Physics::ForEachCastHit(const glm::vec3& start, const glm::vec3& end, float radius, const glm::vec3& direction,
                             float distance, LayerMask mask, Triggers triggers, Met&& met) const {
  const float length = glm::length(direction);
  if (length <= 0 || distance < 0) return;
  const glm::vec3 sweep = direction / length * distance;
  const Shape capsule = Shape::Capsule(start, end, radius);
  const Bounds bounds = capsule.WorldBounds().Swept(sweep);
  for (const Entry& entry : entries_) {
    if (!Sees(*entry.collider, mask, triggers)) continue;
    const Shape other = entry.collider->WorldShape();
    if (!bounds.Overlaps(other.WorldBounds())) continue;
    const std::optional<float> at = FirstTouch(capsule, sweep, other);
    if (!at) continue;
    const Shape there = capsule.Moved(sweep * *at);
    const glm::vec3 axisPoint = ClosestOnSegment(there.a, there.b, other.Centre());
    met(Hit{entry.collider, other.ClosestPoint(axisPoint), *at * distance});
  }
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                              Triggers triggers) const {
  return Overlap(Shape::Sphere(centre, radius), mask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, LayerMask mask, Triggers triggers) const {
  return Overlap(Shape::Box(centre, halfExtents, rotation), mask, triggers);
}

std::vector<Collider*> Physics::OverlapCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                                               LayerMask mask, Triggers triggers) const {
  return Overlap(Shape::Capsule(start, end, radius), mask, triggers);
}

std::vector<Collider*> Physics::Overlap(const Shape& shape, LayerMask mask, Triggers triggers) const {
  std::vector<Collider*> found;
  ForEachOverlap(shape, mask, triggers, [&](Collider* collider, const Shape&) { found.push_back(collider); });
  return found;
}

std::vector<Hit> Physics::CapsuleCastAll(const glm::vec3& start, const glm::vec3& end, float radius,
                                         const glm::vec3& direction, float distance, LayerMask mask,
                                         Triggers triggers) const {
  std::vector<Hit> hits;
  CapsuleCastAll(hits, start, end, radius, direction, distance, mask, triggers);
  return hits;
}

void Physics::CapsuleCastAll(std::vector<Hit>& hits, const glm::vec3& start, const glm::vec3& end, float radius,
                             const glm::vec3& direction, float distance, LayerMask mask, Triggers triggers) const {
  hits.clear();
  ForEachCastHit(start, end, radius, direction, distance, mask, triggers, [&](const Hit& hit) {
    // Nearest first, and hits at one distance in the order of the colliders: an insertion in place, since a
    // cast meets few and a stable sort would take a buffer.
    auto place = hits.end();
    while (place != hits.begin() && std::prev(place)->distance > hit.distance) --place;
    hits.insert(place, hit);
  });
}

std::optional<Hit> Physics::CastFirst(const glm::vec3& start, const glm::vec3& end, float radius,
                                      const glm::vec3& direction, float distance, LayerMask mask,
                                      Triggers triggers) const {
  std::optional<Hit> nearest;
  // Of hits at one distance the first collider in play, as the list would order them.
  ForEachCastHit(start, end, radius, direction, distance, mask, triggers, [&](const Hit& hit) {
    if (!nearest || hit.distance < nearest->distance) nearest = hit;
  });
  return nearest;
}

std::optional<Hit> Physics::Pick(const Ray& ray, float maxDistance, LayerMask mask, Triggers triggers) const {
  return CastFirst(ray.origin, ray.origin, rayRadius, ray.direction, maxDistance, mask, triggers);
}

std::vector<ParticleHit> Physics::ReportParticleHits(SceneObject& emitter, const std::vector<ParticleMove>& moves,
                                                     float radius, LayerMask mask, Triggers triggers) {
  std::vector<ParticleHit> hits;
  ReportParticleHits(hits, emitter, moves, radius, mask, triggers);
  return hits;
}

void Physics::ReportParticleHits(std::vector<ParticleHit>& hits, SceneObject& emitter,
                                 const std::vector<ParticleMove>& moves, float radius, LayerMask mask,
                                 Triggers triggers) {
  hits.clear();
  const float reach = std::max(radius, rayRadius);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const glm::vec3 way = moves[i].to - moves[i].from;
    const float length = glm::length(way);
    if (length > 0) {
      if (const std::optional<Hit> met = CastFirst(moves[i].from, moves[i].from, reach, way, length, mask, triggers))
        hits.push_back({static_cast<int>(i), *met});
      continue;
    }
    // A particle that did not move hits everything it overlaps.
    ForEachOverlap(Shape::Sphere(moves[i].from, reach), mask, triggers, [&](Collider* collider, const Shape& other) {
      hits.push_back({static_cast<int>(i), {collider, other.ClosestPoint(moves[i].from), 0}});
    });
  }
  // The emitter's handlers may change the scene, so what they are told is settled before the first call. The
  // kept list is taken for the delivery, so that a report a handler asks for meanwhile has one of its own.
  std::vector<Handle<Collider>> targets = std::move(particleTargets_);
  targets.clear();
  for (const ParticleHit& hit : hits) targets.emplace_back(hit.hit.collider);
  Handle<SceneObject> source(&emitter);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    Collider* other = targets[i].get();
    SceneObject* object = source.get();
    if (!object || Leaving(*object)) break;
    if (!other) continue;
    ContactDelivery::ToObject(*object, {ContactPhase::Particle, nullptr, other, &other->object(), hits[i].hit.point});
  }
  targets.clear();
  particleTargets_ = std::move(targets);
}

}  // namespace crankels
