/*
 * Looks a clip name up under "clips" in the sound manifest, with separate errors for an unreadable
 * manifest and an unknown name.
 */
#include "engine/audio/clip_ref.h"

#include "engine/audio/sound_manifest.h"
#include "engine/content/library.h"

namespace crankels {

bool ClipExists(ContentLibrary& content, const std::string& clip, std::string& error) {
  std::string fileError;
  const Value* file = content.File(SoundManifest::path, fileError);
  if (!file) {
    error = "no sound clip '" + clip + "': " + std::string(SoundManifest::path) + " cannot be read: " + fileError;
    return false;
  }
  const Value* clips = file->Find("clips");
  // A manifest without "clips" counts as naming none.
  if (clips && clips->Find(clip)) return true;
  error = "no sound clip '" + clip + "'";
  return false;
}

}  // namespace crankels
