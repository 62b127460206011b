#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "engine/physics/collider.h"
#include "engine/physics/contact_delivery.h"
#include "engine/physics/intersection.h"
#include "engine/physics/physics.h"

namespace crankels {
namespace {

int PhaseOrder(ContactPhase phase) {
  switch (phase) {
    case ContactPhase::Exit:
      return 0;
    case ContactPhase::Enter:
      return 1;
    default:
      return 2;
  }
}

std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

void Physics::StepContacts() {
  std::vector<Event> events = DetectContacts();
  for (const Event& event : events) Deliver(event);
}

std::vector<Physics::Event> Physics::DetectContacts() {
  const std::size_t count = entries_.size();
  std::vector<Shape> now(count);
  std::vector<glm::vec3> moved(count);
  std::vector<Bounds> reach(count);
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    now[i] = entry.collider->WorldShape();
    // The sweep follows the move of the shape's centre; a turn or a change of size counts at its end only.
    moved[i] = entry.fresh ? glm::vec3(0.0f) : now[i].Centre() - entry.previous.Centre();
    reach[i] = now[i].WorldBounds().Swept(-moved[i]);
  }

  // Pairs whose swept bounds overlap along x, found by sorting on the lower edge.
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return reach[a].min.x < reach[b].min.x; });

  std::vector<Event> events;
  std::unordered_map<std::uint64_t, Touch> touching;
  for (std::size_t oi = 0; oi < count; ++oi) {
    const std::size_t i = order[oi];
    for (std::size_t oj = oi + 1; oj < count; ++oj) {
      const std::size_t j = order[oj];
      if (reach[j].min.x > reach[i].max.x) break;
      Collider& a = *entries_[i].collider;
      Collider& b = *entries_[j].collider;
      if (!a.isTrigger && !b.isTrigger) continue;
      if (&a.object() == &b.object() || !reach[i].Overlaps(reach[j])) continue;
      const Shape startA = now[i].Moved(-moved[i]);
      const Shape startB = now[j].Moved(-moved[j]);
      const std::optional<float> at = FirstTouch(startA, moved[i] - moved[j], startB);
      if (!at) continue;
      // Keep the pair in the order the colliders came into play, so contacts come out in a fixed order.
      const bool aFirst = entries_[i].id < entries_[j].id;
      const std::size_t first = aFirst ? i : j, second = aFirst ? j : i;
      const Shape firstThere = now[first].Moved(-moved[first] * (1 - *at));
      const Shape secondThere = now[second].Moved(-moved[second] * (1 - *at));
      Touch touch{Handle<Collider>(entries_[first].collider), Handle<Collider>(entries_[second].collider),
                  entries_[first].id, entries_[second].id};
      const std::uint64_t key = Key(touch.firstId, touch.secondId);
      const ContactPhase phase = touching_.count(key) ? ContactPhase::Stay : ContactPhase::Enter;
      events.push_back(
          {phase, touch, firstThere.ClosestPoint(secondThere.Centre()), secondThere.ClosestPoint(firstThere.Centre())});
      touching.emplace(key, touch);
    }
  }
  for (const auto& [key, touch] : touching_)
    if (!touching.count(key)) {
      Collider* first = touch.first.get();
      Collider* second = touch.second.get();
      const glm::vec3 firstAt = first ? first->object().WorldPosition() : glm::vec3(0.0f);
      const glm::vec3 secondAt = second ? second->object().WorldPosition() : glm::vec3(0.0f);
      events.push_back({ContactPhase::Exit, touch, firstAt, secondAt});
    }
  touching_ = std::move(touching);
  for (std::size_t i = 0; i < count; ++i) {
    entries_[i].previous = now[i];
    entries_[i].fresh = false;
  }

  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (PhaseOrder(x.phase) != PhaseOrder(y.phase)) return PhaseOrder(x.phase) < PhaseOrder(y.phase);
    if (x.touch.firstId != y.touch.firstId) return x.touch.firstId < y.touch.firstId;
    return x.touch.secondId < y.touch.secondId;
  });
  return events;
}

void Physics::Deliver(const Event& event) {
  Collider* first = event.touch.first.get();
  Collider* second = event.touch.second.get();
  if (first && InPlay(first, event.touch.firstId)) {
    const bool otherHere = second && !second->object().destroyed();
    ContactDelivery::ToObject(first->object(), {event.phase, first, otherHere ? second : nullptr,
                                                otherHere ? &second->object() : nullptr, event.pointOnSecond});
  }
  second = event.touch.second.get();
  first = event.touch.first.get();
  if (second && InPlay(second, event.touch.secondId)) {
    const bool otherHere = first && !first->object().destroyed();
    ContactDelivery::ToObject(second->object(), {event.phase, second, otherHere ? first : nullptr,
                                                 otherHere ? &first->object() : nullptr, event.pointOnFirst});
  }
}

}  // namespace crankels
