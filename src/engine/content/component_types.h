#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_memory.h"

namespace crankels {

// What the content loader knows of one component type: how to make it, read its authored fields and call its
// bindable operations by name.
struct ComponentType {
  std::string name;
  std::function<std::shared_ptr<Component>()> make;
  std::function<void(Component&, const Value&, const ReadContext&)> read;
  std::map<std::string, Operation::Call, std::less<>> operations;
};

namespace detail {

template <typename T, typename C, typename R>
Operation::Call BindCall(R (C::*method)()) {
  return [method](Component& component, const Value&) { (static_cast<T&>(component).*method)(); };
}

template <typename T, typename C, typename R, typename A>
Operation::Call BindCall(R (C::*method)(A)) {
  return [method](Component& component, const Value& argument) {
    T& self = static_cast<T&>(component);
    {
      using Arg = std::remove_cvref_t<A>;
      Arg value{};
      std::vector<std::string> errors;
      ReadContext context;
      context.errors = &errors;
      if (!argument.isNull()) ReadField(argument, value, context);
      (self.*method)(value);
    }
  };
}

}  // namespace detail

// The registry the loader looks component names up in. Each layer registers its types with one call listing
// them; nothing registers itself behind the linker's back.
class ComponentTypes {
 public:
  template <typename T>
  void Register(std::string name) {
    ComponentType type;
    type.name = name;
    type.make = [] { return std::allocate_shared<T>(SceneAllocator<T>()); };
    type.read = [](Component& component, const Value& value, const ReadContext& context) {
      if constexpr (boost::describe::has_describe_members<T>::value) {
        ReadDescribed(value, static_cast<T&>(component), context);
      } else if (!value.isObject() || !value.asObject().empty()) {
        context.Error("this component has no authored fields");
      }
    };
    if constexpr (boost::describe::has_describe_members<T>::value) {
      using Functions =
          boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_function |
                                                   boost::describe::mod_inherited>;
      boost::mp11::mp_for_each<Functions>(
          [&](auto descriptor) { type.operations[descriptor.name] = detail::BindCall<T>(descriptor.pointer); });
    }
    types_[name] = std::move(type);
  }

  const ComponentType* Find(std::string_view name) const {
    auto found = types_.find(name);
    return found == types_.end() ? nullptr : &found->second;
  }
  // The type registered for a live component, by its type name.
  const ComponentType* Of(const Component& component) const { return Find(component.typeName()); }

 private:
  std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace crankels
