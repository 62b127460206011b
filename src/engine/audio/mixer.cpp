/*
 * Stores channel levels in decibels and turns them into linear gains on request; named parameters
 * end in the same SetLevel and Level calls as channels.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace crankels {
namespace {

constexpr float silentLinear = 0.0001f;

// The floor becomes a true 0 here, where the plain conversion of -80 dB would give 0.0001.
float ChannelFactor(float decibels) { return decibels <= silentDecibels ? 0.0f : DecibelsToLinear(decibels); }

}  // namespace

float DecibelsToLinear(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

float LinearToDecibels(float linear) {
  // Written as a negated comparison so that NaN also gives the silent level.
  if (!(linear > silentLinear)) return silentDecibels;
  return 20.0f * std::log10(linear);
}

void Mixer::SetLevel(MixerChannel channel, float decibels) {
  levels_[Index(channel)] =
      std::isnan(decibels) ? silentDecibels : std::clamp(decibels, silentDecibels, loudestDecibels);
  // Counts every call, even one that sets the same level.
  ++version_;
}

std::optional<MixerChannel> Mixer::ChannelOf(std::string_view parameter) {
  if (parameter == "MasterVolume") return MixerChannel::Master;
  if (parameter == "MusicVolume") return MixerChannel::Music;
  if (parameter == "SFXVolume") return MixerChannel::Effects;
  return std::nullopt;
}

bool Mixer::SetParameter(std::string_view name, float decibels) {
  const auto channel = ChannelOf(name);
  if (!channel) return false;
  SetLevel(*channel, decibels);
  return true;
}

std::optional<float> Mixer::Parameter(std::string_view name) const {
  const auto channel = ChannelOf(name);
  if (!channel) return std::nullopt;
  return Level(*channel);
}

float Mixer::Gain(MixerChannel channel) const {
  const float master = ChannelFactor(Level(MixerChannel::Master));
  // Master and music at -20 dB each give 0.1 * 0.1 = 0.01.
  return channel == MixerChannel::Master ? master : master * ChannelFactor(Level(channel));
}

}  // namespace crankels
