#pragma once
#include <array>
#include <boost/describe/enum.hpp>
#include <optional>
#include <string_view>

namespace crankels {

// The channels a source plays into. Effects and music each feed the master.
enum class MixerChannel { Master, Music, Effects };
BOOST_DESCRIBE_ENUM(MixerChannel, Master, Music, Effects)

// The level at and below which a channel is silent: the options' sliders stop at 0.0001, which is -80 dB, so a
// slider at its bottom mutes instead of leaving a whisper.
constexpr float silentDecibels = -80.0f;
constexpr float loudestDecibels = 20.0f;

// 10^(dB / 20), with no floor: the options read a level back as a slider position with it.
float DecibelsToLinear(float decibels);
// 20 log10(linear); 0.0001 and below (0 included) give the silent level instead of minus infinity.
float LinearToDecibels(float linear);

// The mixer: a level in decibels for each channel, 0 dB (unchanged) at the start. Each channel also answers to the
// name of its exposed parameter ("MasterVolume", "MusicVolume", "SFXVolume"), which is what the options store.
class Mixer {
 public:
  // Clamps to [silentDecibels, loudestDecibels]; a level that is not a number counts as silent.
  void SetLevel(MixerChannel channel, float decibels);
  float Level(MixerChannel channel) const { return levels_[Index(channel)]; }

  bool SetParameter(std::string_view name, float decibels);
  std::optional<float> Parameter(std::string_view name) const;

  // The linear factor a source on this channel is played with: its own level times the master's, 0 when either
  // is silent.
  float Gain(MixerChannel channel) const;
  // Goes up with every change, so the audio service knows when to apply the levels to what plays.
  int version() const { return version_; }

 private:
  static std::size_t Index(MixerChannel channel) { return static_cast<std::size_t>(channel); }
  static std::optional<MixerChannel> ChannelOf(std::string_view parameter);

  std::array<float, 3> levels_{0, 0, 0};
  int version_ = 0;
};

}  // namespace crankels
