#include "engine/audio/sound_manifest.h"

#include "engine/content/library.h"

namespace crankels {
namespace {

void ReadNames(const Value& file, const char* member, std::map<std::string, std::string, std::less<>>& out,
               std::vector<std::string>& errors) {
  const std::string where = std::string(SoundManifest::path) + ": ";
  const Value* map = file.Find(member);
  if (!map) return;
  if (!map->isObject()) {
    errors.push_back(where + member + ": expected an object");
    return;
  }
  for (const auto& [key, value] : map->asObject()) {
    if (!value.isString() || value.asString().empty()) {
      errors.push_back(where + member + "." + key + ": expected a name");
      continue;
    }
    out[key] = value.asString();
  }
}

}  // namespace

SoundManifest SoundManifest::Read(ContentLibrary& content, std::vector<std::string>& errors) {
  SoundManifest manifest;
  std::string error;
  const Value* file = content.File(path, error);
  if (!file) {
    errors.push_back(std::string(path) + ": " + error);
    return manifest;
  }
  if (!file->isObject()) {
    errors.push_back(std::string(path) + ": expected an object");
    return manifest;
  }
  for (const auto& [key, value] : file->asObject()) {
    (void)value;
    if (key != "clips" && key != "library") errors.push_back(std::string(path) + ": unknown key '" + key + "'");
  }
  ReadNames(*file, "clips", manifest.clips, errors);
  ReadNames(*file, "library", manifest.library, errors);
  for (const auto& [key, clip] : manifest.library)
    if (!manifest.Has(clip)) errors.push_back(std::string(path) + ": library." + key + ": no clip '" + clip + "'");
  return manifest;
}

}  // namespace crankels
