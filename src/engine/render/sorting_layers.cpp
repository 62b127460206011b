/*
 * Keeps the layer names in drawing order, a name's position being its sort index, and raises the
 * revision with each change to the list so that renderers look up their cached index again.
 */
#include "engine/render/sorting_layers.h"

#include "engine/core/log.h"

namespace crankels {
namespace {

struct State {
  std::vector<std::string> names{"Default"};
  // Starts above the 0 that a new Renderable holds, so its first look-up goes to Index.
  int revision = 1;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  State& state = TheState();
  state.names = std::move(names);
  if (state.names.empty()) state.names.push_back("Default");
  ++state.revision;
}

const std::vector<std::string>& SortingLayers::Names() { return TheState().names; }

int SortingLayers::Index(std::string_view name) {
  State& state = TheState();
  for (std::size_t i = 0; i < state.names.size(); ++i)
    if (state.names[i] == name) return static_cast<int>(i);
  Log::Warning("sorting layer '{}' is not in the list; it is drawn above all others", name);
  // Added at the end, so no existing index shifts and the next look-up finds the name without a
  // warning. With only "Default" listed, a new name gets 1.
  state.names.emplace_back(name);
  ++state.revision;
  return static_cast<int>(state.names.size() - 1);
}

int SortingLayers::revision() { return TheState().revision; }

}  // namespace crankels
