#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

class ContentLibrary;

// The sound manifest, content/sound/sounds.jsonc: every clip the game may name, with its file under
// content/sound, and the interface sounds' library, a map from a library key ("click", "coins") to a clip name.
//
//   { "clips": { "click": "ui/click.ogg", "menu_theme": "music/menu.ogg" },
//     "library": { "click": "click", "win": "fanfare" } }
struct SoundManifest {
  static constexpr const char* path = "sound/sounds";

  std::map<std::string, std::string, std::less<>> clips;    // name -> file below content/sound
  std::map<std::string, std::string, std::less<>> library;  // key -> clip name

  // Reads the manifest; each fault goes to errors as "file: field: what". A library entry that names no clip is
  // one of them.
  static SoundManifest Read(ContentLibrary& content, std::vector<std::string>& errors);
  bool Has(std::string_view clip) const { return clips.find(clip) != clips.end(); }
};

}  // namespace crankels
