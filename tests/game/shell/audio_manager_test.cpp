/*
 * Plays sounds and music through the audio manager in a world without hardware, stepping time in
 * fixed frames. A sound goes to the pool of its priority, takes a free source or one playing at
 * lower priority, and is dropped if neither exists; each sound that starts raises a running count.
 * Music has a source of its own whose volume is moved by fades that take their first step at once.
 * The manager and the sound library are single instances that outlast later rivals. The last tests
 * read both from content files and check the game's real sounds.
 */
#include "game/shell/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/audio/audio_components.h"
#include "engine/audio/silent_device.h"
#include "engine/audio/sound_manifest.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/shell/audio_library.h"
#include "game/shell/shell_components.h"

namespace crankels {
namespace {

using Prio = AudioManager::Prio;
// Twenty frames make a second, so the expected volumes below can be worked out in whole steps.
constexpr float frame = 0.05f;

// A headless world with the silent device, and an audio manager with three low, two medium and five high sources
// and a music source, brought into play the way a scene file brings it.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lengths matter: effects end within a second, the coin in half of that, and the music
    // outlasts any test.
    for (auto [name, length] :
         {std::pair{"blip", 1.0f}, {"boom", 1.0f}, {"coin", 0.5f}, {"menu", 60.0f}, {"stage", 60.0f}})
      audio_.DefineClip({name, {}, length});
    attached_ = audio_.Attach(world_);
    manager_ = &MakeManager();
    manager_->music->SetClip("menu");
    manager_->music->Play();
    // The pools are built on the first frame; without it every pool would still be empty when a
    // test starts.
    world_.Frame(frame);
  }

  AudioManager& MakeManager() {
    // Stays open until the return, so the manager isn't complete before its sources, its music and
    // its time are set.
    World::Construction construction(world_);
    SceneObject& root = world_.CreateObject("Audio");
    auto& manager = root.AddComponent<AudioManager>();
    // The sources hang below the manager's object, so they go when that object is removed.
    auto add = [&](std::vector<Handle<AudioSource>>& pool, int count) {
      for (int i = 0; i < count; ++i)
        pool.emplace_back(&world_.CreateObject("Source", &root).AddComponent<AudioSource>());
    };
    add(manager.lowPrioAudioSources, 3);
    add(manager.mediumPrioAudioSources, 2);
    add(manager.highPrioAudioSources, 5);
    auto& music = world_.CreateObject("Music", &root).AddComponent<AudioSource>();
    music.loop = true;
    music.channel = MixerChannel::Music;
    manager.music = Handle<AudioSource>(&music);
    manager.timeToChangeMusic = 2;
    return manager;
  }

  void RunFor(float seconds) {
    // Adding 0.05 over and over drifts a little; the small margin keeps one second at 20 frames
    // instead of an occasional 21.
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }

  // Lists busy sources in pool order, which isn't the order of starting; tests with mixed clips
  // sort the names or compare the count.
  std::vector<std::string> Playing(Prio prio) const {
    std::vector<std::string> clips;
    for (const auto& entry : manager_->pool(prio))
      if (!entry.IsFree()) clips.push_back(entry.Source->clip.name);
    return clips;
  }

  AudioSource& music() { return *manager_->music; }

  // Must stay ahead of the world and the attachment: members are destroyed in reverse, so the
  // attachment goes first, then the world, and the audio last.
  Audio audio_{std::make_unique<SilentDevice>()};
  World world_;
  Subscription attached_;
  AudioManager* manager_ = nullptr;
};

TEST_F(AudioManagerTest, APoolBusyWithItsOwnPriorityDropsTheNewSound) {
  // Two clips, as one clip sounds only three times at once.
  audio_.DefineClip({"bang", {}, 1.0f});
  // Gives three of the one and two of the other, which fills all five sources within the limit per
  // clip.
  for (int i = 0; i < 5; ++i) manager_->AddAudioClip(i % 2 == 0 ? "boom" : "bang", Prio::High);
  EXPECT_EQ(manager_->consecutive(), 5);
  manager_->AddAudioClip("blip", Prio::High);
  EXPECT_EQ(manager_->consecutive(), 5) << "dropped";
  std::vector<std::string> playing = Playing(Prio::High);
  std::ranges::sort(playing);
  EXPECT_EQ(playing, (std::vector<std::string>{"bang", "bang", "boom", "boom", "boom"})) << "no source interrupted";
  // Exactly the length of the clips, after which their sources have to count as free.
  RunFor(1.0f);
  manager_->AddAudioClip("blip", Prio::High);
  EXPECT_EQ(Playing(Prio::High), std::vector<std::string>{"blip"}) << "the booms have ended";
}

TEST_F(AudioManagerTest, AHigherPriorityTakesOverTheLeastRecentlyStartedSource) {
  // The blip comes first, so it holds count 1 and is the one to be replaced; the two booms must go
  // on.
  for (int i = 0; i < 3; ++i) manager_->AddAudioClip(i == 0 ? "blip" : "boom", Prio::Low);
  const AudioManager::AudioSourcePrio* oldest = nullptr;
  for (const auto& entry : manager_->pool(Prio::Low))
    if (entry.Consecutive == 1) oldest = &entry;
  ASSERT_NE(oldest, nullptr);
  // Keeps the source itself, as its pool entry gets a new count once the coin takes it over.
  AudioSource* cut = oldest->Source.get();
  world_.Frame(frame);
  manager_->AddAudioClip("coin", static_cast<Prio>(7));  // any value but Medium and High plays on the low pool
  EXPECT_EQ(cut->clip.name, "coin");
  EXPECT_TRUE(cut->isPlaying());
  // With the frame above, 0.65 seconds have passed: the one-second blip would still sound, while
  // the coin is over.
  RunFor(0.6f);
  EXPECT_FALSE(cut->isPlaying()) << "restarted from the beginning: the half-second coin has ended, not the blip";
  EXPECT_EQ(Playing(Prio::Low).size(), 2u);
}

TEST_F(AudioManagerTest, PlaysInOneFrameTakeDistinctSourcesAndTheRestAreDropped) {
  for (int i = 0; i < 3; ++i) manager_->AddAudioClip("blip", Prio::Medium);
  // Both sources are taken before any frame has run, so a source must count as busy from the
  // moment it is given out. The third sound doesn't fall back to the low pool.
  EXPECT_EQ(Playing(Prio::Medium).size(), 2u);
  EXPECT_EQ(manager_->consecutive(), 2);
  EXPECT_TRUE(Playing(Prio::Low).empty());
}

TEST_F(AudioManagerTest, CoinSoundsPlayTogetherOnFreeHighSources) {
  auto& library = world_.CreateObject("Library").AddComponent<AudioLibrary>();
  library.library.coins.name = "coin";
  auto& coins = library.object().AddComponent<CoinSounds>();
  coins.playCoinSound(3);
  EXPECT_EQ(Playing(Prio::High), std::vector<std::string>(3, "coin"));
  // The coins last half a second, so all five high sources are free again before the booms take
  // three.
  RunFor(0.6f);
  for (int i = 0; i < 3; ++i) manager_->AddAudioClip("boom", Prio::High);
  coins.playCoinSound(3);
  EXPECT_EQ(Playing(Prio::High).size(), 5u);
  EXPECT_EQ(manager_->consecutive(), 8) << "three, three booms, then two of three";
  library.object().Destroy();
  world_.Frame(frame);
}

TEST_F(AudioManagerTest, TheSameClipFadesBackUpWithoutARestart) {
  RunFor(10);
  // A duration of zero skips the fade.
  manager_->SetMusicVolume(0.2f, 0);
  EXPECT_FLOAT_EQ(music().volume, 0.2f) << "at once";
  manager_->ChangeMusic("menu", 0.5f);
  RunFor(0.5f);
  // Eleven steps of 0.05 have run, one at the call and ten in the half second, so 0.55 of the way
  // from 0.2 to 1 gives 0.64.
  EXPECT_NEAR(music().volume, 0.2f + 0.8f * 0.55f, 0.01f) << "over one second, whatever time was given";
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
  EXPECT_EQ(music().clip.name, "menu");
  // Music doesn't take part in the count that orders the effects.
  EXPECT_EQ(manager_->consecutive(), 0);

  music().Stop();
  manager_->ChangeMusic("menu", -1);
  // Longer than the one-second fade, so a restart at its end would be seen too.
  RunFor(1.2f);
  EXPECT_FALSE(music().isPlaying()) << "stopped music stays stopped";
}

TEST_F(AudioManagerTest, SwitchingFadesOutThenInOverHalfTheTimeEach) {
  manager_->ChangeMusic("stage", 0.5f);
  EXPECT_LT(music().volume, 1.0f) << "the first step runs at once";
  RunFor(0.15f);
  EXPECT_EQ(music().clip.name, "menu");
  // Each half lasts 0.25 seconds, so a step moves the volume by 0.2. One step at the call and
  // three frames leave 1 - 0.8 = 0.2.
  EXPECT_NEAR(music().volume, 0.2f, 0.05f);
  RunFor(0.15f);
  // The clip changes when the fade-out reaches zero, one frame after the check above; the rest of
  // the time has already gone into fading in.
  EXPECT_EQ(music().clip.name, "stage");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_LT(music().volume, 0.5f);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);

  manager_->ChangeMusic("menu", -1);  // timeToChangeMusic: two seconds
  // A negative time selects the manager's own two seconds, one for each half. With the step at the
  // call 0.95 seconds have run, just short of the change.
  RunFor(0.9f);
  EXPECT_EQ(music().clip.name, "stage");
  RunFor(0.2f);
  EXPECT_EQ(music().clip.name, "menu");
}

TEST_F(AudioManagerTest, NoClipFadesOutAndStopsKeepingTheClip) {
  manager_->ChangeMusic("", 1);
  // Without a new clip the whole second goes into fading out; with half of it the music would have
  // stopped by now.
  RunFor(0.5f);
  EXPECT_TRUE(music().isPlaying());
  RunFor(0.6f);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(music().clip.name, "menu");
  EXPECT_FLOAT_EQ(music().volume, 0.0f);
}

TEST_F(AudioManagerTest, OverlappingFadesEachRunToTheirEndAndPauseHoldsThem) {
  manager_->SetMusicVolume(0, 0);
  manager_->SetMusicVolume(1, 1);
  // The fade stands at about 0.55 here. Its next step computes the volume from its own start and
  // end, so the 0.2 set in between is lost.
  RunFor(0.5f);
  manager_->SetMusicVolume(0.2f, 0);
  world_.Frame(frame);
  EXPECT_GT(music().volume, 0.5f) << "the running fade overwrites the immediate set";

  world_.clock().SetTimeScale(0);
  manager_->SetMusicVolume(0, 0.8f);
  // Read after the new fade was started, whose first step moves nothing while time stands still.
  const float held = music().volume;
  RunFor(1);
  EXPECT_FLOAT_EQ(music().volume, held) << "a paused game holds every fade";
  world_.clock().SetTimeScale(1);
  RunFor(1.5f);
  // Two fades write the volume in turn. The older one reaches 1 after less than half a second, the
  // newer one runs 0.8 seconds and so has the last word.
  EXPECT_FLOAT_EQ(music().volume, 0.0f) << "the fade started last ends last";
}

TEST_F(AudioManagerTest, TheFirstManagerIsKeptAndALaterOneRemovesItsObject) {
  SceneObject& root = manager_->object();
  // The kept scene isn't emptied by a load, which is why the music can go on below.
  EXPECT_EQ(&root.scene(), &world_.keptScene());
  EXPECT_EQ(AudioManager::Instance(), manager_);
  AudioManager& later = MakeManager();
  // A handle, not a pointer, because it reads as empty once the object is gone.
  Handle<SceneObject> laterObject(&later.object());
  world_.Frame(frame);
  EXPECT_FALSE(laterObject) << "the newcomer's whole object is gone";
  EXPECT_EQ(AudioManager::Instance(), manager_);
  // The factory accepts any scene name and builds nothing, so the load only clears what isn't
  // kept.
  world_.SetSceneFactory([](std::string_view, std::string&) { return [](World&, Scene&) {}; });
  world_.LoadScene("Next");
  RunFor(0.2f);
  EXPECT_EQ(AudioManager::Instance(), manager_);
  EXPECT_TRUE(music().isPlaying()) << "the music plays on across loads";
}

TEST_F(AudioManagerTest, ALaterLibraryRemovesItsOwnComponent) {
  SceneObject& first = world_.CreateObject("Library");
  first.AddComponent<AudioLibrary>().library.win.name = "blip";
  SceneObject& later = world_.CreateObject("Overlay");
  later.AddComponent<AudioLibrary>().library.win.name = "boom";
  later.AddComponent<CoinSounds>();
  // The later library exists at this point, but the first one still answers: its blip, not the
  // boom.
  EXPECT_EQ(AudioLibrary::Instance()->Clip(Clips::win), "blip");
  world_.Frame(frame);
  EXPECT_EQ(later.GetComponent<AudioLibrary>(), nullptr);
  EXPECT_NE(later.GetComponent<CoinSounds>(), nullptr) << "only its own component goes";
  first.Destroy();
  world_.Frame(frame);
  // The later library was removed earlier and isn't brought back when the first one goes.
  EXPECT_EQ(AudioLibrary::Instance(), nullptr);
  later.Destroy();
  world_.Frame(frame);
}

// The manager and the library as a scene file writes them: references to sources below the manager, clip
// names checked against the manifest.
TEST(AudioContentTest, ManagerAndLibraryReadFromContent) {
  const auto root = std::filesystem::temp_directory_path() / "crankels_audio_content";
  // A run that stopped early may have left files here, which would otherwise be checked along with
  // the new ones.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "sound");
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "sound/sounds.jsonc") << R"({ "clips": { "tick": {"file": "tick.ogg"} },
                                                    "library": { "click": "tick" } })";
  std::ofstream(root / "templates/audio.jsonc") << R"({
    "components": { "AudioManager": { "lowPrioAudioSources": ["Low"], "mediumPrioAudioSources": ["Medium"],
                                      "highPrioAudioSources": ["High/A", "High/B"], "music": "Music",
                                      "timeToChangeMusic": 1.5 } },
    "children": {
      "Low": { "components": { "AudioSource": {} } },
      "Medium": { "components": { "AudioSource": {} } },
      "High": { "children": { "A": { "components": { "AudioSource": {} } },
                              "B": { "components": { "AudioSource": {} } } } },
      "Music": { "components": { "AudioSource": { "channel": "Music", "loop": true } } }
    } })";
  std::ofstream(root / "templates/library.jsonc") << R"({
    "components": { "AudioLibrary": { "library": { "win": "tick", "lose": "boo" } }, "CoinSounds": {} } })";
  ComponentTypes types;
  RegisterAudioComponents(types);
  RegisterShellComponents(types);
  ContentLibrary content(root, types);
  const std::vector<std::string> errors = content.Check();
  // Exactly one, so the source paths and the clip name "tick" passed; only the unknown "boo" is
  // reported, with the full path to the key.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("library.components.AudioLibrary.library.lose: no sound clip 'boo'"), std::string::npos)
      << errors[0];

  World world;
  world.SetService<ContentLibrary>(&content);
  SceneObject* object = content.Instantiate(world, "audio");
  ASSERT_NE(object, nullptr);
  auto* manager = object->GetComponent<AudioManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->highPrioAudioSources.size(), 2u);
  // The path leads through a child to a grandchild, and the list keeps the order in which the file
  // names the sources.
  EXPECT_EQ(manager->highPrioAudioSources[1].get(), object->FindChild("High/B")->GetComponent<AudioSource>());
  EXPECT_EQ(manager->music->channel, MixerChannel::Music);
  EXPECT_FLOAT_EQ(manager->timeToChangeMusic, 1.5f);
  world.Frame(0.016f);
  EXPECT_EQ(manager->pool(AudioManager::Prio::High).size(), 2u) << "the pools are built on the first frame";
  std::filesystem::remove_all(root);
}

// The game's own sounds: every library key has a clip, and every clip's file reads as Ogg Vorbis with a length.
TEST(GameSoundsTest, EveryLibraryKeyHasAClipAndEveryClipReads) {
  ComponentTypes types;
  // A relative path, so the test has to run from the folder that holds the game's content.
  ContentLibrary content("content", types);
  Audio audio(std::make_unique<SilentDevice>());
  // Starts before the manifest is read, so that errors logged while reading it count at the end.
  LogCapture capture;
  audio.UseManifest(content);
  // Goes through the enumerators as described to Boost, so a newly described key is checked
  // without touching this test.
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<Clips>>([&](auto key) {
    const std::string clip = audio.LibraryClip(key.name);
    EXPECT_FALSE(clip.empty()) << key.name;
    // A key without a clip is reported above and then skipped here, so the loop goes on to the
    // remaining keys.
    const AudioClip* loaded = clip.empty() ? nullptr : audio.Clip(clip);
    EXPECT_TRUE(loaded && loaded->length > 0) << clip;
  });
  const AudioClip* menu = audio.Clip("music/menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->loop);
  EXPECT_GT(menu->length, 45);
  EXPECT_EQ(capture.errors(), 0) << capture.text();
  EXPECT_EQ(CheckSounds(content), std::vector<std::string>{});
}

}  // namespace
}  // namespace crankels
