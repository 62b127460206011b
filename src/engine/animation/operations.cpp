/*
 * Keeps a table from an operation's name to the offers made under it, each a test for the
 * component and the function that runs the call. Offer fills it; Offers, Call and CallOn look up
 * through FindOffer. The Convert overloads turn an argument into a parameter's type for offers
 * made from member functions, and WrongArgument logs one that does not fit.
 */
#include "engine/animation/operations.h"

#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

struct Offered {
  Operations::Matches matches;
  Operations::Body body;
};

// Built at its first use, so no offer can come before it. std::less<> lets find take a string_view
// without making a string.
std::map<std::string, std::vector<Offered>, std::less<>>& Table() {
  static std::map<std::string, std::vector<Offered>, std::less<>> table;
  return table;
}

const Offered* FindOffer(const Component& component, std::string_view operation) {
  const auto& table = Table();
  const auto found = table.find(operation);
  if (found == table.end()) return nullptr;
  // The first match in the order of offering wins. As a base type's test accepts its subtypes, a
  // subtype with a body of its own must be offered before the base.
  for (const Offered& offered : found->second)
    if (offered.matches(component)) return &offered;
  return nullptr;
}

}  // namespace

void Operations::Offer(std::string_view operation, Matches matches, Body body) {
  Table()[std::string(operation)].push_back({std::move(matches), std::move(body)});
}

bool Operations::Offers(const Component& component, std::string_view operation) {
  return FindOffer(component, operation) != nullptr;
}

bool Operations::Call(Component& component, std::string_view operation, const OperationArgument& argument) {
  const Offered* offered = FindOffer(component, operation);
  if (!offered) return false;
  offered->body(component, argument);
  return true;
}

int Operations::CallOn(SceneObject& object, std::string_view operation, const OperationArgument& argument) {
  // A call may add or remove components, so the list is taken first and each is checked before its call.
  std::vector<Handle<Component>> components(object.components().begin(), object.components().end());
  int ran = 0;
  for (auto& handle : components) {
    Component* component = handle.get();
    // Checked at its turn, since an earlier call may have disabled or removed this component.
    if (!component || !component->isActiveAndEnabled()) continue;
    const Offered* offered = FindOffer(*component, operation);
    if (!offered) continue;
    object.world().Guard(*component, "Operation", [&] { offered->body(*component, argument); });
    // Counts the calls made, including one whose body refused the argument.
    ++ran;
  }
  return ran;
}

void Operations::Clear() { Table().clear(); }

bool Operations::Convert(const OperationArgument& argument, int& out) {
  if (const int* whole = std::get_if<int>(&argument)) return out = *whole, true;
  return false;
}

bool Operations::Convert(const OperationArgument& argument, float& out) {
  if (const float* number = std::get_if<float>(&argument)) return out = *number, true;
  if (const int* whole = std::get_if<int>(&argument)) return out = static_cast<float>(*whole), true;
  return false;
}

bool Operations::Convert(const OperationArgument& argument, bool& out) {
  // Arguments have no bool kind: 0 reads as false and any other whole number, such as 2, as true.
  if (const int* whole = std::get_if<int>(&argument)) return out = *whole != 0, true;
  return false;
}

bool Operations::Convert(const OperationArgument& argument, std::string& out) {
  if (const std::string* text = std::get_if<std::string>(&argument)) return out = *text, true;
  return false;
}

void Operations::WrongArgument(const Component& component, std::string_view operation) {
  Log::Error("operation '{}' of {} on '{}' was called with an argument of the wrong kind", operation,
             component.typeName(), component.object().name());
}

}  // namespace crankels
