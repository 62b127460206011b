/*
 * Decodes a short clip and plays it through the video player, telling which picture is on show by
 * the position of a white bar. The decoder tests pull pictures until NextFrame returns false,
 * where an empty error means the end and a filled one a fault. The player tests go through Prepare
 * and Play, then move time on by Advance or by world frames. The clip's path is relative, so the
 * tests must run from the folder that holds tests/.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/silent_device.h"
#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/world.h"
#include "engine/video/webm/webm_decoder.h"

namespace crankels {
namespace {

// One second at 12 pictures a second: a white bar 8 pixels wide over black, 4 pixels further right on each
// picture, and a stereo tone (see fixture/make_tiny.sh).
const std::string tiny = "tests/engine/video/fixture/tiny.webm";

// Where the bar is brightest along the middle row.
int BarAt(const Bitmap& picture) {
  // Starting below 0 lets even a black pixel count as the brightest so far, so -1 comes back only
  // for a picture without columns.
  int best = -1, brightest = -1;
  for (int x = 0; x < picture.width; ++x) {
    const int red = picture.At(x, picture.height / 2)[0];
    // The strict comparison keeps the leftmost of equally bright columns.
    if (red > brightest) brightest = red, best = x;
  }
  return best;
}

TEST(WebmDecoderTest, DecodesEveryPictureInOrderAndTheSoundtrack) {
  WebmDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(tiny, error)) << error;
  EXPECT_EQ(decoder.info().width, 64);
  EXPECT_EQ(decoder.info().height, 36);
  EXPECT_EQ(decoder.info().frameCount, 12);
  EXPECT_NEAR(decoder.info().duration, 1.0, 0.01);

  Bitmap picture;
  double time = -1;
  for (int frame = 0; frame < 12; ++frame) {
    ASSERT_TRUE(decoder.NextFrame(picture, time, error)) << frame << ": " << error;
    EXPECT_NEAR(time, frame / 12.0, 0.002) << frame;
    // For picture 5 this accepts columns 20 to 26. The slack is needed because the brightest
    // column may be any within the 8 pixel bar.
    EXPECT_NEAR(BarAt(picture), frame * 4 + 3, 3) << "picture " << frame << " is the one drawn for that time";
    EXPECT_EQ(picture.At(0, 0)[3], 255);
  }
  // The bitmap still holds the last picture, whose bar is near column 47, so column 2 is plain
  // background.
  EXPECT_LT(picture.At(2, 18)[0], 40) << "black stays black";
  EXPECT_FALSE(decoder.NextFrame(picture, time, error)) << "the end";
  EXPECT_TRUE(error.empty()) << "the end is no fault: " << error;

  // Rewinding must work after the end was reached, and it starts again at picture 0 with time 0.
  decoder.Rewind();
  ASSERT_TRUE(decoder.NextFrame(picture, time, error));
  EXPECT_EQ(time, 0);
  EXPECT_NEAR(BarAt(picture), 3, 3);

  const SoundTrack* sound = decoder.soundtrack();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->sampleRate, 44100);
  EXPECT_NEAR(sound->seconds(), 1.0, 0.05);
  // The sum is kept in a double: one squared 16-bit sample can reach about 1e9, and a second of
  // stereo adds up some 88,200 of them.
  double energy = 0;
  for (std::int16_t sample : sound->samples) energy += static_cast<double>(sample) * sample;
  // This is the root mean square as a share of full scale. A sine with a peak of 0.5 has 0.5 /
  // sqrt(2), about 0.354.
  EXPECT_NEAR(std::sqrt(energy / static_cast<double>(sound->samples.size())) / 32767.0, 0.5 / std::sqrt(2.0), 0.05)
      << "the tone at its level";
}

TEST(WebmDecoderTest, RefusesMissingAndDamagedFilesNamingThem) {
  const auto folder = std::filesystem::temp_directory_path() / "crankels_video_damaged";
  std::filesystem::create_directories(folder);
  std::ifstream in(tiny, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each output stream is a temporary that closes at the end of its statement, so the file is
  // complete before a decoder opens it.
  std::ofstream(folder / "text.webm") << "this is no film";
  std::ofstream(folder / "half.webm", std::ios::binary) << whole.substr(0, whole.size() / 2);
  // One byte in seven is changed from a third of the way in. An XOR with a mask other than 0
  // alters each byte it touches, and the file keeps its length.
  std::string scrambled = whole;
  // Past the headers: the pictures' bytes, which the index does not read.
  for (std::size_t i = whole.size() / 3; i < whole.size(); i += 7)
    scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
  std::ofstream(folder / "scrambled.webm", std::ios::binary) << scrambled;

  for (const char* name : {"missing.webm", "text.webm", "half.webm"}) {
    // A fresh decoder and error for each name keep one file's message from satisfying the check
    // for the next.
    WebmDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open((folder / name).string(), error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  // A file whose frames are damaged either fails to open or fails on a picture; it never plays garbage silently.
  WebmDecoder decoder;
  std::string error;
  if (decoder.Open((folder / "scrambled.webm").string(), error)) {
    Bitmap picture;
    double time = 0;
    int pictures = 0;
    while (decoder.NextFrame(picture, time, error)) ++pictures;
    EXPECT_FALSE(error.empty()) << "a damaged picture is reported, after " << pictures << " good ones";
  }
  // This holds on both paths: the error comes either from Open or from the NextFrame call that
  // ended the loop.
  EXPECT_NE(error.find("scrambled.webm"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The decoder choice is shared by all players and one test clears it, so it is set again
    // before each test.
    WebmDecoder::UseForVideoPlayers();
    attached_ = audio_.Attach(world_);
  }
  // The catalog outlives the fixture, so it is emptied to keep one test's film sprite from being
  // found by the next.
  void TearDown() override { SpriteCatalog::Clear(); }

  VideoPlayer& MakePlayer(const std::string& clip) {
    auto& player = world_.CreateObject("Film").AddComponent<VideoPlayer>();
    player.clip = clip;
    player.sprite = "film";
    return player;
  }

  // Members are destroyed in reverse order: the attachment goes first, then the world, and the
  // audio last, so the audio outlives both.
  Audio audio_{std::make_unique<SilentDevice>()};
  World world_;
  Subscription attached_;
};

TEST_F(VideoPlayerTest, ShowsPicturesOnTimeWithItsSoundAndStopsAtTheEnd) {
  VideoPlayer& player = MakePlayer(tiny);
  player.Prepare();
  ASSERT_TRUE(player.isPrepared()) << player.error();
  // The player's sprite name is "film"; the catalog lists it under "video/".
  const SpritePtr sprite = SpriteCatalog::Find("video/film");
  ASSERT_NE(sprite, nullptr) << "the pictures are a sprite that an interface image can show";
  EXPECT_EQ(sprite->width, 64);
  EXPECT_EQ(sprite->texture, player.texture());
  EXPECT_NEAR(BarAt(player.texture()->image()), 3, 3) << "the first picture shows once prepared";

  player.Play();
  ASSERT_TRUE(player.isPlaying());
  EXPECT_EQ(audio_.device().Playing(1), true) << "the soundtrack starts with the pictures";
  const std::uint32_t revision = player.texture()->revision();
  // Picture 6 is due at 6 / 12 = 0.5 s exactly, so the limit is inclusive. Pictures passed over
  // within one step count as shown.
  player.Advance(0.5);
  EXPECT_EQ(player.framesShown(), 7) << "pictures 0 to 6 are due by 0.5 s";
  EXPECT_NEAR(BarAt(player.texture()->image()), 6 * 4 + 3, 3);
  EXPECT_GT(player.texture()->revision(), revision) << "the texture is uploaded again";
  // The clock is now at 0.95 s, past the start of picture 11 at about 0.917 s but short of the
  // clip's end at 1 s.
  player.Advance(0.45);
  EXPECT_TRUE(player.isPlaying()) << "the last picture shows for its own time";
  EXPECT_EQ(player.framesShown(), 12);
  player.Advance(0.1);
  EXPECT_FALSE(player.isPlaying()) << "ended";
  EXPECT_FALSE(audio_.device().Playing(1)) << "the sound stops with it";

  player.Play();
  EXPECT_TRUE(player.isPlaying()) << "a second play starts over";
  // The count starts over with the new run instead of adding to the 12.
  EXPECT_EQ(player.framesShown(), 1);
  EXPECT_NEAR(BarAt(player.texture()->image()), 3, 3);
  player.Stop();
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoPlayerTest, PlaysInRealTimeWhileTheGameIsPaused) {
  VideoPlayer& player = MakePlayer(tiny);
  player.Prepare();
  player.Play();
  world_.clock().SetTimeScale(0);
  // Twelve frames of 0.1 s make 1.2 s, longer than the clip. With the time scale at 0, only
  // unscaled time can bring the film to its end.
  for (int i = 0; i < 12; ++i) world_.Frame(0.1f);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.framesShown(), 12);
}

TEST_F(VideoPlayerTest, AFilmThatCannotBePlayedFailsAndIsLogged) {
  LogCapture capture;
  VideoPlayer& missing = MakePlayer("tests/engine/video/fixture/none.webm");
  missing.Prepare();
  // Play after a failed Prepare must leave the player stopped and still marked as failed.
  missing.Play();
  EXPECT_TRUE(missing.failed());
  EXPECT_FALSE(missing.isPrepared());
  EXPECT_FALSE(missing.isPlaying());
  EXPECT_TRUE(capture.Contains("none.webm")) << capture.text();

  // With no decoder registered even a good clip fails, and the log gives a reason of its own.
  // SetUp registers the decoder again for later tests.
  VideoDecoders::Use(nullptr);
  VideoPlayer& nowhere = MakePlayer(tiny);
  nowhere.Prepare();
  EXPECT_TRUE(nowhere.failed());
  EXPECT_TRUE(capture.Contains("this platform plays no films")) << capture.text();
}

}  // namespace
}  // namespace crankels
