#pragma once
#include <memory>

namespace crankels {

// A reference to a scene object or component that tests as none once its target is destroyed. Keep these,
// never raw pointers, across frames.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(const std::shared_ptr<T>& target) : target_(target.get()), watch_(target) {}
  template <typename U>
  Handle(const Handle<U>& other) : target_(other.target_), watch_(other.watch_) {}
  Handle(T* target) {
    if (!target) return;
    target_ = target;
    watch_ = std::static_pointer_cast<T>(target->shared_from_this());
  }

  // The scene is used from one thread, so a look at whether the target still lives needs no lock of it.
  T* get() const { return target_ && !watch_.expired() && !target_->destroyed() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  template <typename U>
  friend class Handle;

  T* target_ = nullptr;  // read only while watch_ says it lives
  std::weak_ptr<T> watch_;
};

// A reference that keeps a component's fields readable after it is destroyed: a shot in flight reads its
// shooter's numbers through one. It says whether the target is still in play; it never revives it.
template <typename T>
class Kept {
 public:
  Kept() = default;
  Kept(T* target) {
    if (target) target_ = std::static_pointer_cast<T>(target->shared_from_this());
  }

  // The target while it is in play, otherwise none.
  T* live() const { return target_ && !target_->destroyed() ? target_.get() : nullptr; }
  // The target's fields, in play or not. Call nothing on it that reaches the scene once it is destroyed.
  const T* fields() const { return target_.get(); }
  bool has() const { return static_cast<bool>(target_); }

 private:
  std::shared_ptr<T> target_;
};

}  // namespace crankels
