/*
 * Plays sound through the page's audio object while the silent base class keeps the voices and
 * their time. Each override calls the base first and forwards to the page only when audio was
 * found at construction. Load gives a clip the slot number under which the page decodes it, and
 * Play later names that slot together with the base's voice number.
 */
#include "host/web/web_audio_device.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <vector>

// The page's side lives in pre.js as Module.crankelsAudio; these only forward to it.
// clang-format off
EM_JS(int, crankels_audio_available, (), { return Module.crankelsAudio && Module.crankelsAudio.available() ? 1 : 0; });
// The slice copies the bytes out of the program's memory, so the page's buffer stays valid after
// Load frees its vector or the heap grows.
EM_JS(void, crankels_audio_decode, (int slot, const char* name, const unsigned char* bytes, int size), {
  Module.crankelsAudio.decode(slot, UTF8ToString(name), HEAPU8.slice(bytes, bytes + size).buffer);
});
EM_JS(void, crankels_audio_play, (int voice, int slot, int loop, float gain), {
  Module.crankelsAudio.play(voice, slot, loop !== 0, gain);
});
EM_JS(void, crankels_audio_gain, (int voice, float gain), { Module.crankelsAudio.gain(voice, gain); });
EM_JS(void, crankels_audio_stop, (int voice), { Module.crankelsAudio.stop(voice); });
EM_JS(void, crankels_audio_sweep, (), { Module.crankelsAudio.sweep(); });
// clang-format on

namespace crankels {

WebAudioDevice::WebAudioDevice() : available_(crankels_audio_available() != 0) {}

// A clip with no file, or a browser with no audio, still counts as loaded: it gets no slot here
// and Play merely keeps its time.
bool WebAudioDevice::Load(AudioClip& clip, std::string& error) {
  if (!SilentDevice::Load(clip, error)) return false;
  if (clip.file.empty() || !available_) return true;
  std::ifstream in(clip.file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set without the end bit, and is reported
  // here.
  if (!in.good() && !in.eof()) {
    error = clip.file.string() + ": cannot be read";
    return false;
  }
  clip.deviceSlot = nextSlot_++;
  crankels_audio_decode(clip.deviceSlot, clip.name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

AudioDevice::Voice WebAudioDevice::Play(const AudioClip& clip, bool loop, float gain) {
  const Voice voice = SilentDevice::Play(clip, loop, gain);
  // Either the caller or the clip itself can ask for looping.
  if (available_ && clip.deviceSlot >= 0)
    crankels_audio_play(static_cast<int>(voice), clip.deviceSlot, loop || clip.loop ? 1 : 0, gain);
  return voice;
}

void WebAudioDevice::SetGain(Voice voice, float gain) {
  SilentDevice::SetGain(voice, gain);
  if (available_) crankels_audio_gain(static_cast<int>(voice), gain);
}

void WebAudioDevice::Stop(Voice voice) {
  SilentDevice::Stop(voice);
  if (available_) crankels_audio_stop(static_cast<int>(voice));
}

void WebAudioDevice::Advance(float seconds) {
  SilentDevice::Advance(seconds);
  if (available_) crankels_audio_sweep();
}

}  // namespace crankels
