/*
 * Exercises decibel conversion and mixer levels, the Ogg length reader, playback through sources,
 * voice limits, the soft limiter and the sound manifest. The playback tests share a fixture whose
 * Audio drives a silent device and is attached to a World, so voices age as world frames run. No
 * real sound file is needed: clips state their length, Ogg pages are built in memory, and the
 * manifest test writes JSON to a temporary folder.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/limiter.h"
#include "engine/audio/ogg_length.h"
#include "engine/audio/silent_device.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

TEST(MixerTest, DecibelsAndTheSilentFloor) {
  struct Case {
    float linear;
    float decibels;
  };
  // The scale is 20 times the base-ten logarithm, so 0.1 gives -20 and 0.0001 gives the floor of
  // -80. Zero and negative inputs have no logarithm and must land on that floor too.
  const Case cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0.0001f, -80}, {0, -80}, {-1, -80}};
  for (const Case& c : cases) EXPECT_NEAR(LinearToDecibels(c.linear), c.decibels, 1e-3) << c.linear;
  EXPECT_FLOAT_EQ(DecibelsToLinear(0), 1);
  EXPECT_NEAR(DecibelsToLinear(-6.0206f), 0.5f, 1e-5);
  // The conversion itself does not turn the floor into zero; the exact 0 expected from Gain
  // further down is the mixer's own rule for a muted channel.
  EXPECT_NEAR(DecibelsToLinear(-80), 0.0001f, 1e-7) << "what the options read back as a slider position";

  Mixer mixer;
  EXPECT_FLOAT_EQ(mixer.Gain(MixerChannel::Effects), 1) << "every channel starts at 0 dB";
  mixer.SetLevel(MixerChannel::Music, LinearToDecibels(0.5f));
  mixer.SetLevel(MixerChannel::Master, LinearToDecibels(0.5f));
  EXPECT_NEAR(mixer.Gain(MixerChannel::Music), 0.25f, 1e-5) << "the master scales every channel";
  EXPECT_NEAR(mixer.Gain(MixerChannel::Effects), 0.5f, 1e-5);
  mixer.SetLevel(MixerChannel::Music, -80);
  EXPECT_EQ(mixer.Gain(MixerChannel::Music), 0.0f) << "muted stays muted";
  // Neither infinity nor NaN may reach the gain. NaN fails ordered comparisons, so a clamp built
  // on them alone can let it slip through.
  mixer.SetLevel(MixerChannel::Music, -INFINITY);
  EXPECT_EQ(mixer.Level(MixerChannel::Music), -80);
  mixer.SetLevel(MixerChannel::Music, NAN);
  EXPECT_EQ(mixer.Gain(MixerChannel::Music), 0.0f);
  mixer.SetLevel(MixerChannel::Effects, 90);
  EXPECT_EQ(mixer.Level(MixerChannel::Effects), loudestDecibels);

  EXPECT_TRUE(mixer.SetParameter("SFXVolume", -6));
  EXPECT_EQ(mixer.Level(MixerChannel::Effects), -6);
  EXPECT_EQ(mixer.Parameter("MusicVolume"), -80);
  EXPECT_FALSE(mixer.SetParameter("Volume", 0));
  EXPECT_EQ(mixer.Parameter("Volume"), std::nullopt);
}

// An Ogg page: magic, version, flags, an 8-byte sample position, serial, sequence, checksum, segments.
std::string OggPage(std::uint64_t samples, const std::string& packet) {
  std::string page = "OggS";
  page += '\0';
  page += '\0';
  // The position goes out lowest byte first: 66150 is 0x10266, so its bytes are 66 02 01 followed
  // by five zeros.
  for (int i = 0; i < 8; ++i) page += static_cast<char>((samples >> (8 * i)) & 0xff);
  page += std::string(12, '\0');
  page += static_cast<char>(1);
  // One segment with a one-byte size: the packet must stay under 255 bytes, since in Ogg a size of
  // 255 says that the packet goes on in the next segment.
  page += static_cast<char>(packet.size());
  return page + packet;
}

TEST(OggLengthTest, ReadsTheLengthFromTheHeadersAndRefusesOtherFiles) {
  std::string identification = "\x01vorbis";
  identification += std::string(4, '\0') + '\x02';
  identification += std::string("\x44\xac\x00\x00", 4);  // 44100 samples a second
  identification += std::string(16, '\0');
  const std::string head = OggPage(0, identification);
  // 66150 samples at 44100 a second make the 1.5 seconds expected below. The end data holds both
  // pages, so the reader has to take the position of the last one; the first says 0.
  const std::string tail = OggPage(3 * 44100 / 2, std::string(40, 'x'));
  std::string error;
  EXPECT_NEAR(OggVorbisLength(head, head + tail, error).value_or(-1), 1.5f, 1e-6) << error;

  EXPECT_FALSE(OggVorbisLength("RIFF....WAVEfmt ", "", error));
  EXPECT_EQ(error, "not an Ogg file");
  EXPECT_FALSE(OggVorbisLength(OggPage(0, "\x01opus" + std::string(20, '\0')), tail, error));
  // A position with all bits set means in Ogg that no packet ends on the page, so it must not be
  // read as a huge length.
  EXPECT_FALSE(OggVorbisLength(head, head + OggPage(~std::uint64_t{0}, "x"), error));
  EXPECT_FALSE(OggVorbisLength(std::filesystem::path("no/such/file.ogg"), error));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_.DefineClip({"blip", {}, 0.5f});
    attached_ = audio_.Attach(world_);
  }

  SilentDevice& device() { return static_cast<SilentDevice&>(audio_.device()); }

  Audio audio_{std::make_unique<SilentDevice>()};
  World world_;
  // Declared last, so it is destroyed first and the link ends while both the world and the audio
  // still exist.
  Subscription attached_;
};

TEST_F(AudioSourceTest, PlaysForItsClipLengthAtItsVolumeTimesTheMixer) {
  auto& source = world_.CreateObject("Speaker").AddComponent<AudioSource>();
  source.SetClip("blip");
  EXPECT_FLOAT_EQ(source.clipLength(), 0.5f);
  source.volume = 0.5f;
  source.Play();
  EXPECT_TRUE(source.isPlaying()) << "busy from the moment it starts";
  // Set after Play, so the running voice has to pick it up: 0.5 of the source times 0.5 of the
  // channel gives the 0.25 checked below.
  audio_.mixer().SetLevel(MixerChannel::Effects, LinearToDecibels(0.5f));
  world_.Frame(0.1f);
  world_.Frame(0.1f);
  // The device only knows voices; the last one it started is this source's.
  EXPECT_NEAR(device().GainOf(1), 0.25f, 1e-5) << "a level change reaches what plays";
  source.SetVolume(2);
  EXPECT_FLOAT_EQ(source.volume, 1);
  EXPECT_NEAR(device().GainOf(1), 0.5f, 1e-5);
  // Two frames have passed already; these three bring the total to 0.5 seconds, the clip's whole
  // length.
  for (int i = 0; i < 3; ++i) world_.Frame(0.1f);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  for (int i = 0; i < 10; ++i) world_.Frame(0.1f);
  EXPECT_TRUE(source.isPlaying()) << "a looped clip plays until stopped";
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying()) << "disabling stops it";
}

TEST_F(AudioSourceTest, UnknownClipsAreLoggedAndSilent) {
  auto& source = world_.CreateObject("Speaker").AddComponent<AudioSource>();
  source.SetClip("nothing");
  LogCapture capture;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(capture.Contains("no sound clip 'nothing'"));
  audio_.DefineClip({"broken", "no/such/file.ogg", 0});
  source.SetClip("broken");
  source.Play();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(capture.errors(), 2) << "a clip that cannot be loaded is logged once";
}

TEST_F(AudioSourceTest, VoicesAreCappedByClipAndOverall) {
  audio_.DefineClip({"tune", {}, 5.0f});
  // At 0.1 the music is quieter than the effects that get a voice below, so a rule that picked the
  // quietest voice without regard to channel would cut it. No frame runs in this test, so no voice
  // ends by reaching the end of its clip.
  const Audio::Voice music = audio_.Play("tune", MixerChannel::Music, 0.1f, true);
  std::vector<Audio::Voice> blips;
  for (int i = 0; i < Audio::maxVoicesPerClip + 2; ++i)
    blips.push_back(audio_.Play("blip", MixerChannel::Effects, 1, false));
  const auto playing = [&](const std::vector<Audio::Voice>& voices) {
    return std::ranges::count_if(voices, [&](Audio::Voice voice) { return audio_.Playing(voice); });
  };
  EXPECT_EQ(playing(blips), Audio::maxVoicesPerClip);
  EXPECT_FALSE(audio_.Playing(blips[0])) << "the oldest play of the clip makes room";
  EXPECT_TRUE(audio_.Playing(blips.back()));

  // Fill the effects with other clips, the quietest of them at a known place.
  std::vector<Audio::Voice> others;
  // A new clip name on each pass keeps the per-clip cap out of play, so the total alone stops the
  // loop. The voice at index 2 gets 0.2 while the rest have 0.5 or 1.
  for (int i = 0; static_cast<int>(playing(blips) + playing(others)) < Audio::maxEffectVoices; ++i) {
    const std::string name = "other" + std::to_string(i);
    audio_.DefineClip({name, {}, 5.0f});
    others.push_back(audio_.Play(name, MixerChannel::Effects, i == 2 ? 0.2f : 0.5f, false));
  }
  audio_.DefineClip({"faint", {}, 5.0f});
  EXPECT_EQ(audio_.Play("faint", MixerChannel::Effects, 0.1f, false), 0u) << "quieter than all: dropped";
  audio_.DefineClip({"loud", {}, 5.0f});
  EXPECT_NE(audio_.Play("loud", MixerChannel::Effects, 0.9f, false), 0u);
  EXPECT_FALSE(audio_.Playing(others[2])) << "the quietest gives way";
  // One less than the cap because "loud" is in neither list; it also shows that the dropped
  // "faint" displaced nothing.
  EXPECT_EQ(playing(blips) + playing(others), Audio::maxEffectVoices - 1);
  EXPECT_TRUE(audio_.Playing(music)) << "music is never cut for an effect";
}

// Many voices summed far past full scale come out under it; one voice at a clip's level passes untouched.
TEST(SoftLimiterTest, KeepsASumUnderFullScaleAndOneVoiceAsItIs) {
  constexpr int rate = 48000;
  constexpr std::size_t frames = rate / 2;
  const auto voice = [](int index, std::size_t frame) {
    const float t = static_cast<float>(frame) / rate;
    return 0.6f *
           std::sin(2.0f * 3.14159265f * (220.0f + 37.0f * static_cast<float>(index)) * t + static_cast<float>(index));
  };
  for (const int voices : {1, 24}) {
    std::vector<float> mix(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame)
      for (int index = 0; index < voices; ++index) {
        mix[frame * 2] += voice(index, frame);
        mix[frame * 2 + 1] += voice(index, frame) * 0.8f;
      }
    const std::vector<float> before = mix;
    SoftLimiter limiter(rate);
    limiter.Process(mix.data(), frames, 2);
    float peak = 0;
    for (float sample : mix) peak = std::max(peak, std::abs(sample));
    if (voices == 1) {
      // The comparison is exact, so below the knee the limiter may neither scale nor delay a
      // sample.
      EXPECT_EQ(mix, before) << "a single voice below the knee is not touched";
    } else {
      EXPECT_GT(*std::ranges::max_element(before), 2.0f) << "the fixture must overload the bus";
      EXPECT_LE(peak, SoftLimiter::ceiling) << "the ceiling lies under full scale";
      EXPECT_GT(peak, SoftLimiter::knee) << "pressed under full scale, not silenced";
    }
  }
  EXPECT_FLOAT_EQ(SoftLimiter::Curve(0.5f), 0.5f);
  EXPECT_LE(SoftLimiter::Curve(100.0f), SoftLimiter::ceiling);
  EXPECT_LT(SoftLimiter::Curve(0.8f), SoftLimiter::Curve(0.9f)) << "louder stays louder";
}

TEST(SoundManifestTest, ClipsNamedInContentAreChecked) {
  const auto root = std::filesystem::temp_directory_path() / "crankels_sound_manifest";
  std::filesystem::create_directories(root / "sound");
  std::filesystem::create_directories(root / "templates");
  // Four faults are planted: an unknown key in hum, a string where bad needs an object, and the
  // names bloop and fanfare, which no clip has. The temporary stream closes at the end of the
  // statement, so the text is on disk before it is read.
  std::ofstream(root / "sound/sounds.jsonc") << R"({
      "clips": { "blip": {"file": "ui/blip.ogg"}, "hum": {"file": "hum.ogg", "loud": true}, "bad": "x.ogg" },
      "sets": { "blips": ["blip", "bloop"] },
      "library": { "click": "blip", "win": "fanfare" } })";
  std::ofstream(root / "templates/speaker.jsonc") << R"({ "components": {
      "AudioSource": { "clip": "blip", "channel": "Music", "loop": true } } })";
  std::ofstream(root / "templates/mute.jsonc") << R"({ "components": { "AudioSource": { "clip": "hush" } } })";
  ComponentTypes types;
  RegisterAudioComponents(types);
  ContentLibrary content(root, types);
  const std::vector<std::string> errors = content.Check();
  // The manifest's own faults are not in this list; they show up in the log when Audio takes the
  // manifest. The bad clip name is found before the test creates an Audio, from the content folder
  // alone.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("templates/mute: mute.components.AudioSource.clip: no sound clip 'hush'"), std::string::npos)
      << errors[0];

  Audio audio(std::make_unique<SilentDevice>());
  LogCapture capture;
  audio.UseManifest(content);
  for (const char* fault : {"sound/sounds: library.win: no clip 'fanfare'", "sound/sounds: sets.blips: no clip 'bloop'",
                            "sound/sounds: clips.hum.loud: unknown key", "sound/sounds: clips.bad: expected"})
    EXPECT_TRUE(capture.Contains(fault)) << fault << "\n" << capture.text();
  EXPECT_TRUE(audio.HasClip("blip"));
  EXPECT_EQ(audio.LibraryClip("click"), "blip");
  const std::vector<std::string> sounds = CheckSounds(content);
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const std::string& fault) {
                            return fault.find("sound/sounds: clips.blip: cannot open") != std::string::npos;
                          }),
            1)
      << "a clip without its file";
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace crankels
