/*
 * Turns the sound manifest file into clips, sets and a library of names, checking it on the way.
 * Read fetches the parsed file from the content library, reports unknown or misshapen sections,
 * then hands each section to its own reader. Faults are appended to the caller's list and reading
 * goes on, so one bad entry does not cost the others.
 */
#include "engine/audio/sound_manifest.h"

#include "engine/content/library.h"

namespace crankels {
namespace {

// Collects "sound/sounds: field: what" lines.
struct Faults {
  // Borrowed from the caller of Read, so a Faults must not outlive that list.
  std::vector<std::string>& errors;
  // An unknown key "volume" on the clip "music/menu" gives "sound/sounds: clips.music/menu.volume:
  // unknown key".
  void operator()(const std::string& field, const std::string& what) const {
    errors.push_back(std::string(SoundManifest::path) + ": " + field + ": " + what);
  }
};

// A clip without a usable file is left out, so a set or library entry naming it is reported as
// well.
void ReadClips(const Value& map, SoundManifest& manifest, const Faults& fault) {
  for (const auto& [name, entry] : map.asObject()) {
    const std::string field = "clips." + name;
    const Value* file = entry.Find("file");
    if (!entry.isObject() || !file || !file->isString() || file->asString().empty()) {
      fault(field, "expected {\"file\": ...}");
      continue;
    }
    SoundManifest::Clip clip{file->asString()};
    for (const auto& [key, value] : entry.asObject()) {
      if (key == "loop" && value.isBool()) {
        clip.loop = value.asBool();
      } else if (key != "file") {
        fault(field + "." + key, "unknown key");
      }
    }
    // Unknown keys are reported but do not keep the clip out.
    manifest.clips[name] = std::move(clip);
  }
}

void ReadSets(const Value& map, SoundManifest& manifest, const Faults& fault) {
  for (const auto& [name, entry] : map.asObject()) {
    if (!entry.isArray() || entry.asArray().empty()) {
      fault("sets." + name, "expected a list of clip names");
      continue;
    }
    // The set is made before its names are checked, so it can end up empty when none of them is a
    // clip.
    std::vector<std::string>& set = manifest.sets[name];
    for (const Value& clip : entry.asArray()) {
      if (clip.isString() && manifest.Has(clip.asString())) {
        set.push_back(clip.asString());
      } else {
        fault("sets." + name, "no clip '" + (clip.isString() ? clip.asString() : WriteJson(clip)) + "'");
      }
    }
  }
}

// An entry whose clip is missing gets no key at all, so every key in the library leads to a clip
// in the manifest.
void ReadLibrary(const Value& map, SoundManifest& manifest, const Faults& fault) {
  for (const auto& [key, clip] : map.asObject()) {
    if (clip.isString() && manifest.Has(clip.asString())) {
      manifest.library[key] = clip.asString();
    } else {
      fault("library." + key, "no clip '" + (clip.isString() ? clip.asString() : WriteJson(clip)) + "'");
    }
  }
}

}  // namespace

// Returns whatever could be read, even after faults; a caller that needs a complete manifest must
// look at errors.
SoundManifest SoundManifest::Read(ContentLibrary& content, std::vector<std::string>& errors) {
  SoundManifest manifest;
  std::string error;
  const Value* file = content.File(path, error);
  if (!file) {
    errors.push_back(std::string(path) + ": " + error);
    return manifest;
  }
  const Faults fault{errors};
  if (!file->isObject()) {
    errors.push_back(std::string(path) + ": expected an object");
    return manifest;
  }
  // This pass only reports. A section that is not an object is named here and passed over below,
  // so the readers can rely on getting an object.
  for (const auto& [key, value] : file->asObject()) {
    if (key != "clips" && key != "sets" && key != "library") {
      fault(key, "unknown key");
    } else if (!value.isObject()) {
      fault(key, "expected an object");
    }
  }
  // Clips first: the sets and the library name them.
  if (const Value* clips = file->Find("clips"); clips && clips->isObject()) ReadClips(*clips, manifest, fault);
  if (const Value* sets = file->Find("sets"); sets && sets->isObject()) ReadSets(*sets, manifest, fault);
  if (const Value* library = file->Find("library"); library && library->isObject())
    ReadLibrary(*library, manifest, fault);
  return manifest;
}

}  // namespace crankels
