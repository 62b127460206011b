#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

class ContentLibrary;

// The sound manifest, content/sound/sounds.jsonc: every clip the game may name, with its file under content/sound
// and whether it is made to loop; sets of variants of one sound; and the interface sounds' library, a map from a
// library key ("click", "coins") to a clip name.
//
//   { "clips": { "library/click": {"file": "clips/library/click.ogg"},
//                "music/menu": {"file": "music/menu.ogg", "loop": true} },
//     "sets": { "combat/hit": ["combat/hit_1", "combat/hit_2"] },
//     "library": { "click": "library/click" } }
struct SoundManifest {
  static constexpr const char* path = "sound/sounds";

  struct Clip {
    std::string file;  // below content/sound
    bool loop = false;
  };

  std::map<std::string, Clip, std::less<>> clips;
  std::map<std::string, std::vector<std::string>, std::less<>> sets;
  std::map<std::string, std::string, std::less<>> library;  // key -> clip name

  // Reads the manifest; each fault goes to errors as "file: field: what". A set or library entry that names no
  // clip is one of them.
  static SoundManifest Read(ContentLibrary& content, std::vector<std::string>& errors);
  bool Has(std::string_view clip) const { return clips.find(clip) != clips.end(); }
};

}  // namespace crankels
