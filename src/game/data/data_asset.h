#pragma once
// Data assets: records that live in their own file under content/data and that other records, scenes and
// templates name by path ("levels/stage1/level1" is content/data/levels/stage1/level1.jsonc). A named asset is
// read while the naming file is read, so a fault inside it is reported with the asset's own file and field, and a
// name that leads nowhere is the naming field's error.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/library.h"

namespace crankels {

template <typename T>
struct DataAsset {
  std::string path;
  std::shared_ptr<const T> asset;

  const T* get() const { return asset.get(); }
  const T* operator->() const { return asset.get(); }
  const T& operator*() const { return *asset; }
  explicit operator bool() const { return static_cast<bool>(asset); }
};

namespace detail {
// The assets being read right now, outermost first, so that an asset that names itself is caught.
inline thread_local std::vector<std::string> assetsBeingRead;
}  // namespace detail

// Reads content/data/<path> into a new record. Faults go to the list; none comes back only when the file cannot
// be read at all or names itself through other assets.
template <typename T>
std::shared_ptr<const T> LoadDataAsset(ContentLibrary& library, const std::string& path,
                                       std::vector<std::string>& errors, const ReadContext* naming = nullptr) {
  auto& chain = detail::assetsBeingRead;
  if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
    const std::string message = "'" + path + "' names itself through " + chain.front();
    if (naming) {
      naming->Error(message);
    } else {
      errors.push_back("data/" + path + ": " + message);
    }
    return nullptr;
  }
  std::string error;
  const Value* file = library.File("data/" + path, error);
  if (!file) {
    if (naming) {
      naming->Error("no data asset '" + path + "' (" + error + ")");
    } else {
      errors.push_back(error);
    }
    return nullptr;
  }
  auto record = std::make_shared<T>();
  ReadContext context;
  context.file = "data/" + path;
  context.errors = &errors;
  context.library = &library;
  chain.push_back(path);
  ReadDescribed(*file, *record, context);
  chain.pop_back();
  if constexpr (requires(T & t) { t.OnLoaded(); }) record->OnLoaded();
  return record;
}

template <typename T>
struct FieldReader<DataAsset<T>> {
  static void Read(const Value& value, DataAsset<T>& out, const ReadContext& context) {
    out = {};
    if (value.isNull()) return;
    if (!detail::Expect(value, Value::Kind::String, context)) return;
    out.path = value.asString();
    if (out.path.empty()) return;
    if (!context.library) {
      context.Error("data asset '" + out.path + "' read without a content library");
      return;
    }
    std::vector<std::string> scratch;
    out.asset = LoadDataAsset<T>(*context.library, out.path, context.errors ? *context.errors : scratch, &context);
  }
};

}  // namespace crankels
