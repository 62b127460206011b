#include <algorithm>
#include <numeric>

#include "engine/core/prefetch.h"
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
  // A handler that reached the step again would find the step's storage in use.
  if (stepping_) return;
  stepping_ = true;
  DetectContacts();
  for (const Event& event : events_) Deliver(event);
  events_.clear();
  stepping_ = false;
}

void Physics::DetectContacts() {
  const std::size_t count = entries_.size();
  now_.resize(count);
  moved_.resize(count);
  reach_.resize(count);
  listens_.resize(count);
  // The contact lists take room for a contact per collider as colliders come into play, rather than as contacts
  // grow in number from one step to the next: a step with no more contacts than colliders allocates nothing.
  const auto roomFor = [](auto& list, std::size_t wanted) {
    if (list.capacity() < wanted) list.reserve(std::max(wanted, 2 * list.capacity()));
  };
  roomFor(touching_, count);
  roomFor(nowTouching_, count);
  roomFor(events_, 2 * count);
  // The colliders and their objects lie apart in memory: ask for those a few entries on while this one is worked.
  constexpr std::size_t ahead = 4;
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (i + 2 * ahead < count) PrefetchBytes(entries_[i + 2 * ahead].collider, 2 * cacheLine);
    if (i + ahead < count) entries_[i + ahead].collider->object().Prefetch();
    now_[i] = entry.collider->WorldShape();
    // The sweep follows the move of the shape's centre; a turn or a change of size counts at its end only.
    moved_[i] = entry.fresh ? glm::vec3(0.0f) : now_[i].Centre() - entry.previous.Centre();
    reach_[i] = now_[i].WorldBounds().Swept(-moved_[i]);
    listens_[i] = entry.collider->object().hearsContacts();
  }

  // Pairs whose swept bounds overlap along x, found by sorting on the lower edge. A collider whose object hears
  // no contacts looks only at those ahead of it whose objects do.
  order_.resize(count);
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(),
            [&](std::uint32_t a, std::uint32_t b) { return reach_[a].min.x < reach_[b].min.x; });
  listeningAt_.clear();
  for (std::size_t at = 0; at < count; ++at)
    if (listens_[order_[at]]) listeningAt_.push_back(static_cast<std::uint32_t>(at));

  events_.clear();
  nowTouching_.clear();
  std::size_t nextListener = 0;
  for (std::size_t oi = 0; oi < count; ++oi) {
    const std::size_t i = order_[oi];
    const float end = reach_[i].max.x;
    if (listens_[i]) {
      for (std::size_t oj = oi + 1; oj < count && reach_[order_[oj]].min.x <= end; ++oj) TestPair(i, order_[oj]);
      continue;
    }
    while (nextListener < listeningAt_.size() && listeningAt_[nextListener] <= oi) ++nextListener;
    for (std::size_t k = nextListener; k < listeningAt_.size(); ++k) {
      const std::size_t j = order_[listeningAt_[k]];
      if (reach_[j].min.x > end) break;
      TestPair(i, j);
    }
  }

  // What touched at the last step and no longer does, or is no longer looked at, ends with an Exit.
  std::sort(nowTouching_.begin(), nowTouching_.end(),
            [](const Touching& x, const Touching& y) { return x.key < y.key; });
  auto still = nowTouching_.begin();
  for (const Touching& was : touching_) {
    while (still != nowTouching_.end() && still->key < was.key) ++still;
    if (still != nowTouching_.end() && still->key == was.key) continue;
    Collider* first = was.touch.first.get();
    Collider* second = was.touch.second.get();
    const glm::vec3 firstAt = first ? first->object().WorldPosition() : glm::vec3(0.0f);
    const glm::vec3 secondAt = second ? second->object().WorldPosition() : glm::vec3(0.0f);
    events_.push_back({ContactPhase::Exit, was.touch, firstAt, secondAt});
  }
  touching_.swap(nowTouching_);
  nowTouching_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    entries_[i].previous = now_[i];
    entries_[i].fresh = false;
  }

  std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
    if (PhaseOrder(x.phase) != PhaseOrder(y.phase)) return PhaseOrder(x.phase) < PhaseOrder(y.phase);
    if (x.touch.firstId != y.touch.firstId) return x.touch.firstId < y.touch.firstId;
    return x.touch.secondId < y.touch.secondId;
  });
}

void Physics::TestPair(std::size_t i, std::size_t j) {
  Collider& a = *entries_[i].collider;
  Collider& b = *entries_[j].collider;
  if (!a.isTrigger && !b.isTrigger) return;
  if (&a.object() == &b.object() || !reach_[i].Overlaps(reach_[j])) return;
  const Shape startA = now_[i].Moved(-moved_[i]);
  const Shape startB = now_[j].Moved(-moved_[j]);
  const std::optional<float> at = FirstTouch(startA, moved_[i] - moved_[j], startB);
  if (!at) return;
  // Keep the pair in the order the colliders came into play, so contacts come out in a fixed order.
  const bool aFirst = entries_[i].id < entries_[j].id;
  const std::size_t first = aFirst ? i : j, second = aFirst ? j : i;
  const Shape firstThere = now_[first].Moved(-moved_[first] * (1 - *at));
  const Shape secondThere = now_[second].Moved(-moved_[second] * (1 - *at));
  Touch touch{Handle<Collider>(entries_[first].collider), Handle<Collider>(entries_[second].collider),
              entries_[first].id, entries_[second].id};
  const std::uint64_t key = Key(touch.firstId, touch.secondId);
  const bool before = std::binary_search(touching_.begin(), touching_.end(), Touching{key, {}},
                                         [](const Touching& x, const Touching& y) { return x.key < y.key; });
  events_.push_back({before ? ContactPhase::Stay : ContactPhase::Enter, touch,
                     firstThere.ClosestPoint(secondThere.Centre()), secondThere.ClosestPoint(firstThere.Centre())});
  nowTouching_.push_back({key, std::move(touch)});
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
