/*
 * Plays clips as SDL_mixer chunks, one mixer channel per voice, and runs the summed output through
 * a soft limiter. Load turns a clip into a chunk and stores its index in the clip; Play starts
 * that chunk on a free channel and notes the voice as the channel's owner. Later calls find the
 * channel through that owner table. SDL calls MasterBus with each mixed buffer, apart from the
 * calls the engine makes.
 */
#include "engine/audio/sdl/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/audio/silent_device.h"
#include "engine/core/log.h"

namespace crankels {
namespace {

constexpr int sampleRate = 44100;
constexpr int bufferFrames = 1024;
constexpr int firstChannels = 32;
// SDL_mixer sums its channels with saturation before the master bus sees them, so every channel plays this many
// times quieter, and the bus makes it up again in floating point ahead of the limiter: a sum only saturates
// once it passes full scale by this factor.
constexpr float headroom = 2.0f;

int ToMixVolume(float gain) {
  // Gains above 1 count as 1. With a maximum volume of 128, gain 1 gives 64 and gain 0.5 gives 32.
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME / headroom));
}

void PutLittle(std::vector<Uint8>& out, Uint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// Decoded samples wrapped as a WAV file in memory, so that SDL_mixer converts them to the device's format.
std::vector<Uint8> WavOf(const AudioClip& clip) {
  const auto bytes = static_cast<Uint32>(clip.samples->size() * 2);
  const auto channels = static_cast<Uint32>(clip.sampleChannels), rate = static_cast<Uint32>(clip.sampleRate);
  std::vector<Uint8> wav;
  wav.reserve(44 + bytes);
  for (char c : std::string_view("RIFF")) wav.push_back(static_cast<Uint8>(c));
  // The RIFF size leaves out its own 8 bytes of tag and size, so it is the 44-byte header less 8,
  // plus the data.
  PutLittle(wav, 36 + bytes, 4);
  for (char c : std::string_view("WAVEfmt ")) wav.push_back(static_cast<Uint8>(c));
  PutLittle(wav, 16, 4);
  PutLittle(wav, 1, 2);
  PutLittle(wav, channels, 2);
  PutLittle(wav, rate, 4);
  // Bytes per second, then bytes per frame, at 2 bytes a sample: 44100 Hz stereo gives 176400 and
  // 4.
  PutLittle(wav, rate * channels * 2, 4);
  PutLittle(wav, channels * 2, 2);
  PutLittle(wav, 16, 2);
  for (char c : std::string_view("data")) wav.push_back(static_cast<Uint8>(c));
  PutLittle(wav, bytes, 4);
  for (std::int16_t sample : *clip.samples) PutLittle(wav, static_cast<Uint16>(sample), 2);
  return wav;
}

}  // namespace

void SdlMixerDevice::MasterBus(void* self, Uint8* stream, int length) {
  auto& device = *static_cast<SdlMixerDevice*>(self);
  if (length <= 0 || device.channels_ <= 0) return;
  std::vector<float>& bus = device.bus_;
  if (device.float_) {
    auto* samples = reinterpret_cast<float*>(stream);
    const auto count = static_cast<std::size_t>(length) / sizeof(float);
    // Floats can pass 1 here without loss, and the limiter brings them back down.
    for (std::size_t i = 0; i < count; ++i) samples[i] *= headroom;
    device.limiter_->Process(samples, count / static_cast<std::size_t>(device.channels_), device.channels_);
    return;
  }
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const auto count = static_cast<std::size_t>(length) / sizeof(Sint16);
  // The buffer is a member, so its memory is reused from one callback to the next.
  bus.resize(count);
  // Scales to full scale 1 and undoes the headroom in one step: a sample of 16384 becomes 1.0.
  for (std::size_t i = 0; i < count; ++i) bus[i] = static_cast<float>(samples[i]) * (headroom / 32768.0f);
  device.limiter_->Process(bus.data(), count / static_cast<std::size_t>(device.channels_), device.channels_);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = static_cast<Sint16>(std::lround(std::clamp(bus[i], -1.0f, 1.0f) * 32767.0f));
}

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Mix_Init returns the set of decoders that are ready, so the Ogg bit is tested. From here on,
  // each failure undoes the earlier steps in reverse order.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    error = std::string("no Ogg Vorbis decoder: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (Mix_OpenAudio(sampleRate, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  // The opened rate and channel count can differ from those requested, and the limiter needs the
  // real ones.
  Mix_QuerySpec(&frequency, &format, &channels);
  // MasterBus handles just these two sample formats.
  if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) {
    error = "the sound device took an unexpected sample format";
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerDevice> device(new SdlMixerDevice());
  // Indexed by mixer channel; each entry is the voice last started there, or 0 for none.
  device->owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(firstChannels)), 0);
  device->channels_ = channels;
  device->float_ = format == AUDIO_F32SYS;
  device->limiter_ = std::make_unique<SoftLimiter>(frequency);
  // Installed last, because the callback may run at once and needs the limiter and format set. It
  // keeps a raw pointer, which stays valid when the unique_ptr is moved.
  Mix_SetPostMix(&SdlMixerDevice::MasterBus, device.get());
  return device;
}

SdlMixerDevice::~SdlMixerDevice() {
  // The callback goes first, since it uses this object's members, and channels halt before the
  // chunks they play from are freed.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerDevice::Load(AudioClip& clip, std::string& error) {
  Mix_Chunk* chunk = nullptr;
  if (clip.samples) {
    if (clip.sampleChannels <= 0 || clip.sampleRate <= 0) {
      error = "decoded sound without channels or rate";
      return false;
    }
    const std::vector<Uint8> wav = WavOf(clip);
    // The chunk gets its own converted copy, so the WAV bytes need to live only through this call;
    // the final 1 makes SDL_mixer close the stream.
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  } else {
    chunk = Mix_LoadWAV(clip.file.string().c_str());
  }
  if (!chunk) {
    error = Mix_GetError();
    return false;
  }
  // Chunks are decoded to the device's own format, so their byte count gives their length.
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  // At 44100 Hz, stereo, 16-bit, 352800 bytes give 2 seconds.
  clip.length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
  clip.deviceSlot = static_cast<int>(chunks_.size());
  chunks_.push_back(chunk);
  return true;
}

int SdlMixerDevice::FreeChannel() {
  for (std::size_t channel = 0; channel < owners_.size(); ++channel)
    if (Mix_Playing(static_cast<int>(channel)) == 0) return static_cast<int>(channel);
  const int first = static_cast<int>(owners_.size());
  // When all channels are busy their number doubles, say from 32 to 64, and the first new one is
  // index 32. Existing owners keep their places; if nothing was added the result is -1.
  owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)), 0);
  return first < static_cast<int>(owners_.size()) ? first : -1;
}

AudioDevice::Voice SdlMixerDevice::Play(const AudioClip& clip, bool loop, float gain) {
  if (clip.deviceSlot < 0 || clip.deviceSlot >= static_cast<int>(chunks_.size())) return 0;
  const int channel = FreeChannel();
  if (channel < 0) return 0;
  Mix_Volume(channel, ToMixVolume(gain));  // before it starts, so the first samples are not too loud
  if (Mix_PlayChannel(channel, chunks_[static_cast<std::size_t>(clip.deviceSlot)], loop ? -1 : 0) < 0) return 0;
  const Voice voice = next_++;
  // Overwrites the voice that ended on this channel, so a handle still held for it no longer finds
  // a channel and cannot change or stop the new sound.
  owners_[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

int SdlMixerDevice::ChannelOf(Voice voice) const {
  if (voice == 0) return -1;
  auto found = std::find(owners_.begin(), owners_.end(), voice);
  return found == owners_.end() ? -1 : static_cast<int>(found - owners_.begin());
}

void SdlMixerDevice::SetGain(Voice voice, float gain) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

void SdlMixerDevice::Stop(Voice voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  owners_[static_cast<std::size_t>(channel)] = 0;
}

bool SdlMixerDevice::Playing(Voice voice) const {
  const int channel = ChannelOf(voice);
  // A channel keeps its owner after its clip ends, until it is reused, so finding the voice is not
  // enough.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

std::unique_ptr<AudioDevice> OpenDesktopAudioDevice() {
  std::string error;
  if (auto device = SdlMixerDevice::Open(error)) return device;
  // Callers get a device either way, so a failed open needs no handling by them.
  Log::Info("no sound device ({}); the game runs silently", error);
  return std::make_unique<SilentDevice>();
}

}  // namespace crankels
