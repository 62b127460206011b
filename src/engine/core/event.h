#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace crankels {

// Ends a subscription when it goes out of scope. Components keep theirs as members, so a listener whose owner
// is gone is never called.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// A list of listeners. A listener may subscribe or unsubscribe anyone, itself included, while the event is
// being raised: one added during a raise first hears the next one, one removed is not called again.
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Listener listener) {
    const int id = state_->nextId++;
    state_->entries.push_back({id, std::make_unique<Listener>(std::move(listener)), true});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  // Walks the entries by index and allocates nothing: each listener lives on its own in the heap, so an entry
  // that moves while its listener runs (another was added) leaves the running one where it is, and an entry
  // removed while the event is raised is only marked until the last raise ends.
  void Raise(Args... args) {
    std::shared_ptr<State> keep = state_;
    ++keep->raising;
    const std::size_t count = keep->entries.size();
    for (std::size_t i = 0; i < count && i < keep->entries.size(); ++i) {
      if (!keep->entries[i].alive) continue;
      Listener& listener = *keep->entries[i].listener;
      listener(args...);
    }
    if (--keep->raising == 0) keep->Compact();
  }

  // Ends every subscription made so far; their holders' Subscription objects become harmless.
  void Clear() {
    for (auto& entry : state_->entries) entry.alive = false;
    if (state_->raising == 0) state_->Compact();
  }

  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const auto& entry : state_->entries) n += entry.alive ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    int id;
    std::unique_ptr<Listener> listener;
    bool alive;
  };
  struct State {
    std::vector<Entry> entries;
    int nextId = 1;
    int raising = 0;
    void Remove(int id) {
      for (auto& entry : entries)
        if (entry.id == id) entry.alive = false;
      if (raising == 0) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& entry) { return !entry.alive; });
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace crankels
