/*
 * Keeps one table of layer names for the whole program behind a mutex; names are only appended, so
 * an index, or a reference from Name, stays good after the lock is released.
 */
#include "engine/scene/layers.h"

#include <array>
#include <mutex>

namespace crankels {
namespace {

struct LayerTable {
  std::mutex mutex;
  std::array<std::string, Layers::maxLayers> names{"Default"};
  int count = 1;
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

}  // namespace

int Layers::Index(std::string_view name) {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (int i = 0; i < table.count; ++i)
    if (table.names[i] == name) return i;
  // Only an unknown name gets here; known ones still resolve in a full table.
  if (table.count == maxLayers) return -1;
  table.names[table.count] = std::string(name);
  return table.count++;
}

const std::string& Layers::Name(int index) {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  static const std::string none;
  return index >= 0 && index < table.count ? table.names[index] : none;
}

}  // namespace crankels
