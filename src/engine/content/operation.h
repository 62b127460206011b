#pragma once
#include <functional>
#include <string>

#include "engine/content/value.h"
#include "engine/scene/handle.h"

namespace crankels {

class Component;
class SceneObject;

// An operation named in content, such as a button's click or an animation event: a call on a component of a
// target object, with an optional argument. It is bound when its file is loaded, so a name that does not exist is
// a load error; calling it after its target is gone does nothing.
class Operation {
 public:
  using Call = std::function<void(Component&, const Value&)>;

  Operation() = default;
  Operation(Handle<Component> target, Call call, Value argument, std::string name)
      : target_(std::move(target)), call_(std::move(call)), argument_(std::move(argument)), name_(std::move(name)) {}

  void Invoke() const;
  bool bound() const { return static_cast<bool>(call_); }
  const std::string& name() const { return name_; }

 private:
  Handle<Component> target_;
  Call call_;
  Value argument_;
  std::string name_;
};

}  // namespace crankels
