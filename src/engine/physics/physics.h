#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/physics/contact.h"
#include "engine/physics/ray.h"
#include "engine/physics/shape.h"
#include "engine/scene/handle.h"
#include "engine/scene/layers.h"

namespace crankels {

class Collider;
class SceneObject;
class World;

// Whether a query sees trigger colliders.
enum class Triggers { Ignore, Include };

// Where one particle went this frame.
struct ParticleMove {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
};

struct ParticleHit {
  int particle = 0;  // index into the moves given
  Hit hit;
};

// The physics of one world: the colliders in play, the queries on them and the trigger contacts. There is one
// per world, made on first use and gone with the world. Queries see colliders as they stand at the call and
// return them in the order they came into play. The contact step runs at step 3 of every frame: it sweeps each
// collider from where it stood at the last step to where it stands now, so a fast mover or a long frame passes
// through nothing unnoticed. Contacts are handed out in a fixed order: every Exit, then every Enter, then every
// Stay; a component that is no longer in play, or whose object is being destroyed, gets no more of them. Two
// colliders whose objects have no component that handles contacts are not tested against each other at all: an
// object that gains one starts with an Enter for what it touches then.
class Physics {
 public:
  static Physics& Of(World& world);

  explicit Physics(World& world);
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;
  ~Physics();

  std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask = allLayers,
                                       Triggers triggers = Triggers::Ignore) const;
  std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                                    LayerMask mask = allLayers, Triggers triggers = Triggers::Ignore) const;
  std::vector<Collider*> OverlapCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                                        LayerMask mask = allLayers, Triggers triggers = Triggers::Ignore) const;
  std::vector<Collider*> Overlap(const Shape& shape, LayerMask mask, Triggers triggers) const;

  // Every collider that a capsule meets on its way along `direction` for `distance`, nearest first. One that
  // the capsule already touches at the start is met at distance 0.
  std::vector<Hit> CapsuleCastAll(const glm::vec3& start, const glm::vec3& end, float radius,
                                  const glm::vec3& direction, float distance, LayerMask mask = allLayers,
                                  Triggers triggers = Triggers::Ignore) const;
  // The same into a list of the caller's, emptied first: one kept from frame to frame allocates nothing once it
  // has grown to what the cast meets.
  void CapsuleCastAll(std::vector<Hit>& hits, const glm::vec3& start, const glm::vec3& end, float radius,
                      const glm::vec3& direction, float distance, LayerMask mask = allLayers,
                      Triggers triggers = Triggers::Ignore) const;

  // The nearest collider along a ray, for picking by pointer.
  std::optional<Hit> Pick(const Ray& ray, float maxDistance, LayerMask mask = allLayers,
                          Triggers triggers = Triggers::Include) const;

  // Finds, for each particle, the first collider its move meets (a particle is a sphere of `radius`), tells
  // every enabled component of the emitter's object through OnContact with ContactPhase::Particle, and
  // returns the hits.
  std::vector<ParticleHit> ReportParticleHits(SceneObject& emitter, const std::vector<ParticleMove>& moves,
                                              float radius, LayerMask mask = allLayers,
                                              Triggers triggers = Triggers::Ignore);
  // The same into a list of the caller's, emptied first: one kept from step to step allocates nothing once it has
  // grown to what the particles hit.
  void ReportParticleHits(std::vector<ParticleHit>& hits, SceneObject& emitter, const std::vector<ParticleMove>& moves,
                          float radius, LayerMask mask = allLayers, Triggers triggers = Triggers::Ignore);

  // The contact step; the world calls it at step 3. Public so that a test can drive it alone.
  void StepContacts();

  std::size_t colliderCount() const { return entries_.size(); }

 private:
  friend class Collider;

  struct Entry {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    Shape previous;
    bool fresh = true;  // no sweep yet: came into play or was reset since the last step
  };
  struct Touch {
    Handle<Collider> first;
    Handle<Collider> second;
    std::uint32_t firstId = 0;
    std::uint32_t secondId = 0;
  };
  struct Event {
    ContactPhase phase;
    Touch touch;
    glm::vec3 pointOnFirst{0.0f};   // on the first's surface, given to the second
    glm::vec3 pointOnSecond{0.0f};  // on the second's surface, given to the first
  };

  std::uint32_t Register(Collider& collider);
  void Unregister(const Collider& collider);
  void ResetSweep(const Collider& collider);
  bool InPlay(const Collider* collider, std::uint32_t id) const;

  struct Touching {
    std::uint64_t key = 0;
    Touch touch;
  };

  // Fills events_ with this step's contacts in the order they are handed out.
  void DetectContacts();
  void TestPair(std::size_t i, std::size_t j);
  void Deliver(const Event& event);
  // The nearest collider a capsule meets on its way, as the first of CapsuleCastAll, without listing the others.
  std::optional<Hit> CastFirst(const glm::vec3& start, const glm::vec3& end, float radius, const glm::vec3& direction,
                               float distance, LayerMask mask, Triggers triggers) const;
  // The walks behind the queries: `touched(collider, itsShape)` for each collider a shape overlaps, and `met(hit)`
  // for each a capsule meets on its way, both in the order the colliders came into play.
  template <typename Touched>
  void ForEachOverlap(const Shape& shape, LayerMask mask, Triggers triggers, Touched&& touched) const;
  template <typename Met>
  void ForEachCastHit(const glm::vec3& start, const glm::vec3& end, float radius, const glm::vec3& direction,
                      float distance, LayerMask mask, Triggers triggers, Met&& met) const;

  World& world_;
  std::vector<Entry> entries_;
  // The pairs that touched at the last step, by key. The step's storage is kept from step to step, so that a
  // step whose contacts are no more than the last's allocates nothing.
  std::vector<Touching> touching_;
  std::vector<Touching> nowTouching_;
  std::vector<Event> events_;
  std::vector<Shape> now_;
  std::vector<glm::vec3> moved_;
  std::vector<Bounds> reach_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> listeningAt_;  // the places in order_ of the colliders whose objects hear contacts
  std::vector<bool> listens_;
  // The colliders a particle report hands its hits to, kept from report to report.
  std::vector<Handle<Collider>> particleTargets_;
  bool stepping_ = false;
  std::uint32_t nextId_ = 1;
  Subscription step_;
};

}  // namespace crankels
