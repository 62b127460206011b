/*
 * Starts clips by name on the device and keeps a record of each voice it started, from which the
 * voice caps and later gain changes are worked out. A play finds and loads its clip, makes room
 * under the caps, starts the voice and records it. Advance drops the records of ended voices and,
 * when the mixer's version has moved, sends the rest their new gain. Records point into the clip
 * map, whose nodes stay put as clips are added.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace crankels {

Audio::Audio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

void Audio::UseManifest(ContentLibrary& content) {
  std::vector<std::string> errors;
  SoundManifest manifest = SoundManifest::Read(content, errors);
  for (const auto& error : errors) Log::Error("{}", error);
  for (const auto& [name, entry] : manifest.clips) {
    AudioClip clip;
    clip.name = name;
    clip.file = content.root() / "sound" / entry.file;
    clip.loop = entry.loop;
    DefineClip(std::move(clip));
  }
  library_ = std::move(manifest.library);
}

void Audio::DefineClip(AudioClip clip) {
  std::string name = clip.name;
  // Replacing assigns into the existing node, so records that point at the clip stay valid, while
  // its loaded state becomes that of the new clip.
  clips_[name] = std::move(clip);
}

const AudioClip* Audio::Clip(std::string_view name) {
  auto found = clips_.find(name);
  if (found == clips_.end()) {
    Log::Error("no sound clip '{}' in {}", name, SoundManifest::path);
    return nullptr;
  }
  AudioClip& clip = found->second;
  // The failed flag keeps a broken clip from being read and logged again on each play.
  if (!clip.loaded && !clip.failed) {
    std::string error;
    if (device_->Load(clip, error)) {
      clip.loaded = true;
    } else {
      clip.failed = true;
      Log::Error("sound clip '{}' cannot be loaded: {}", clip.name, error);
    }
  }
  return clip.failed ? nullptr : &clip;
}

std::string Audio::LibraryClip(std::string_view key) const {
  auto found = library_.find(key);
  return found == library_.end() ? std::string() : found->second;
}

float Audio::GainFor(MixerChannel channel, float volume) const {
  // Volume 0.5 on a channel whose mixer gain is 0.1 gives 0.05.
  return std::clamp(volume, 0.0f, 1.0f) * mixer_.Gain(channel);
}

bool Audio::MakeRoom(const AudioClip& clip, MixerChannel channel, float volume) {
  // Ended voices must go first, or they would count towards the caps.
  std::erase_if(playing_, [this](const Sounding& entry) { return !device_->Playing(entry.voice); });
  const auto older = [](const Sounding& a, const Sounding& b) { return a.started < b.started; };
  const Sounding* oldest = nullptr;
  int same = 0;
  for (const auto& entry : playing_) {
    if (entry.clip != &clip) continue;
    ++same;
    if (!oldest || older(entry, *oldest)) oldest = &entry;
  }
  if (same >= maxVoicesPerClip) {
    // Stop erases the record that oldest points at, so the pointer must not be used afterwards.
    Stop(oldest->voice);
    return true;
  }
  if (channel == MixerChannel::Music) return true;
  const Sounding* quietest = nullptr;
  int effects = 0;
  for (const auto& entry : playing_) {
    if (entry.channel == MixerChannel::Music) continue;
    ++effects;
    if (!quietest || entry.volume < quietest->volume || (entry.volume == quietest->volume && older(entry, *quietest)))
      quietest = &entry;
  }
  if (effects < maxEffectVoices) return true;
  // Volumes are compared as requested, before the mixer. With 16 effects sounding and the quietest
  // at 0.2, a play at 0.1 is dropped and one at 0.2 replaces it.
  if (volume < quietest->volume) return false;
  Stop(quietest->voice);
  return true;
}

Audio::Voice Audio::Play(std::string_view clipName, MixerChannel channel, float volume, bool loop) {
  const AudioClip* clip = Clip(clipName);
  if (!clip || !MakeRoom(*clip, channel, volume)) return 0;
  const Voice voice = device_->Play(*clip, loop || clip->loop, GainFor(channel, volume));
  // The unscaled volume is kept so the gain can be recomputed, and the play counter orders even
  // plays of one frame.
  if (voice != 0) playing_.push_back({voice, channel, volume, clip, ++plays_});
  return voice;
}

void Audio::SetVolume(Voice voice, float volume) {
  for (auto& entry : playing_) {
    if (entry.voice != voice) continue;
    entry.volume = volume;
    device_->SetGain(voice, GainFor(entry.channel, volume));
  }
}

void Audio::Stop(Voice voice) {
  if (voice == 0) return;
  device_->Stop(voice);
  std::erase_if(playing_, [voice](const Sounding& entry) { return entry.voice == voice; });
}

void Audio::Advance(float seconds) {
  device_->Advance(seconds);
  std::erase_if(playing_, [this](const Sounding& entry) { return !device_->Playing(entry.voice); });
  if (appliedMixer_ == mixer_.version()) return;
  appliedMixer_ = mixer_.version();
  for (const auto& entry : playing_) device_->SetGain(entry.voice, GainFor(entry.channel, entry.volume));
}

Subscription Audio::Attach(World& world) {
  world.SetService<Audio>(this);
  World* at = &world;
  return world.OnPhase(FramePhase::Deliveries, [this, at] { Advance(at->clock().unscaledDelta()); });
}

}  // namespace crankels
