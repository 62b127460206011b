#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/animation/clip.h"
#include "engine/scene/component.h"

namespace crankels {

class SceneObject;

// The operations that component types offer to content by name: an animation event calls one, and buttons
// and other authored calls can go through the same names. A type offers each operation once, at start-up,
// from an explicit registration function (a static initialiser in a static library may never run). What a
// type offers, its subtypes offer too; a call through the base's member function still dispatches virtually.
class Operations {
 public:
  using Matches = std::function<bool(const Component&)>;
  using Body = std::function<void(Component&, const OperationArgument&)>;

  static void Offer(std::string_view operation, Matches matches, Body body);
  // Offers a member function taking nothing, or one int, float, bool or text. An argument of another kind is
  // logged as an error with the operation's name and the call is not made.
  template <typename T>
  static void Offer(std::string_view operation, void (T::*member)());
  template <typename T, typename A>
  static void Offer(std::string_view operation, void (T::*member)(A));

  static bool Offers(const Component& component, std::string_view operation);
  // Calls the operation on one component; false when its type does not offer it.
  static bool Call(Component& component, std::string_view operation, const OperationArgument& argument);
  // Calls the operation on every enabled component of the object that offers it; returns how many ran.
  static int CallOn(SceneObject& object, std::string_view operation, const OperationArgument& argument);

  // Forgets every offer; for tests.
  static void Clear();

 private:
  static bool Convert(const OperationArgument& argument, int& out);
  static bool Convert(const OperationArgument& argument, float& out);
  static bool Convert(const OperationArgument& argument, bool& out);
  static bool Convert(const OperationArgument& argument, std::string& out);
  static void WrongArgument(const Component& component, std::string_view operation);

  template <typename T>
  static Matches Of() {
    return [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
  }
};

template <typename T>
void Operations::Offer(std::string_view operation, void (T::*member)()) {
  Offer(operation, Of<T>(),
        [member](Component& component, const OperationArgument&) { (static_cast<T&>(component).*member)(); });
}

template <typename T, typename A>
void Operations::Offer(std::string_view operation, void (T::*member)(A)) {
  using Value = std::remove_cvref_t<A>;
  Offer(operation, Of<T>(),
        [member, name = std::string(operation)](Component& component, const OperationArgument& argument) {
          Value value{};
          if (!Convert(argument, value)) return WrongArgument(component, name);
          (static_cast<T&>(component).*member)(value);
        });
}

}  // namespace crankels
