/*
 * Plays the opening film and the credits through the whole game, with simulated taps on a 1280 by
 * 720 screen. The fixture starts the game on a new data folder and waits for the main menu, so
 * each test begins with the film not yet seen. From there a test taps objects by path, runs frames
 * until the scene reaches a state, and looks at the music, the stored seen mark and what is left
 * in the world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/audio/audio_source.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_driver.h"
#include "engine/video/video_player.h"
#include "game/data/data_between_scenes.h"
#include "game/film/cinematic_manager.h"
#include "game/film/credit_line_instance.h"
#include "game/menus/main_menu_manager.h"
#include "game/shell/audio_manager.h"
#include "host/app/game_app.h"

// The opening film and the credits as a player meets them: the real content and film, the whole game with the
// backend off, and touches on the screen.

namespace crankels {
namespace {

class FilmJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    // A random name keeps runs from sharing preferences, above all the mark that the film was
    // seen.
    data_ = std::filesystem::temp_directory_path() / ("crankels-film-journey-" + std::to_string(device()));
    // These values are static and outlive a game, so an earlier test could leave its own behind.
    DataBetweenScenes::Reset();
    GameOptions options;
    const char* content = std::getenv("CRANKELS_CONTENT");
    options.contentDir = content ? content : "content";
    options.dataDir = data_;
    options.backend = "off";
    options.language = "English";
    std::string error;
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, {1280, 720});
    ASSERT_TRUE(app_->Start(error)) << error;
    player_ = std::make_unique<Player>(app_->world(), app_->ui());
    app_->Frame(1.0f / 60.0f);
    // Waits at most 120 frames. menu() is asked anew each time because it is null until the menu
    // exists.
    for (int i = 0; i < 120 && !(menu() && menu()->startedUp()); ++i) player_->Frame();
    ASSERT_TRUE(menu() && menu()->startedUp());
    player_->Frame(90);  // the menu's music has faded in
  }
  void TearDown() override {
    // The player was built on the app's world and UI, so it goes first; the app in turn goes
    // before its data folder is deleted.
    player_.reset();
    app_.reset();
    std::error_code error;
    // With an error code the call reports a failure instead of throwing, so a file that can't be
    // deleted doesn't fail the test.
    std::filesystem::remove_all(data_, error);
  }

  MainMenuManager* menu() const {
    SceneObject* object = app_->world().Find("Menu");
    return object ? object->GetComponent<MainMenuManager>() : nullptr;
  }
  bool Active(std::string_view path) const {
    SceneObject* object = app_->world().Find(path);
    return object && object->activeInHierarchy();
  }
  // Needs a running game: neither the manager nor its music source is checked for null.
  const AudioSource& music() const { return *AudioManager::Instance()->music; }
  // -1 stands for no stored mark, so it can't be taken for the 1 that a seen film leaves.
  int Seen() const { return app_->preferences().GetInt(CinematicManager::seenCinematicKey, -1); }
  // Runs frames until the condition holds, at most the given seconds of game time.
  bool RunUntil(const std::function<bool()>& condition, float seconds) {
    // 2 seconds are 120 frames. The condition is tested before each frame and once more after the
    // last, so one that already holds costs no frame.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (condition()) return true;
      player_->Frame();
    }
    return condition();
  }

  std::filesystem::path data_;
  // Declared before the app that is built with it, so it is destroyed after it.
  FixedUiResources resources_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<Player> player_;
};

TEST_F(FilmJourney, FirstPlayShowsTheFilmWhichCanBeSkippedAndIsNotShownAgain) {
  const std::string menuMusic = music().clip.name;
  // An empty name would make the comparison at the end prove nothing.
  ASSERT_FALSE(menuMusic.empty());
  ASSERT_TRUE(player_->Tap("Menu/Main/Play")) << player_->error();
  ASSERT_TRUE(RunUntil([&] { return Active("Cinematic/Video"); }, 2)) << "the screen fades and the film shows";
  EXPECT_LT(music().volume, 0.05f) << "the menu's music faded out";
  // The component belongs to the Cinematic object and must not be used once that object is gone.
  const VideoPlayer* film = app_->world().Find("Cinematic")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(RunUntil([&] { return film->isPlaying(); }, 1)) << film->error();
  EXPECT_NEAR(film->info().duration, 38.4, 0.1);
  EXPECT_FALSE(Active("Cinematic/Skip"));
  // Tap fails when something else lies over its target.
  EXPECT_FALSE(player_->Tap("Menu/Main/Options")) << "the film covers the menu";

  ASSERT_TRUE(RunUntil([&] { return Active("Cinematic/Skip"); }, 7)) << "skip is offered a few seconds in";
  EXPECT_GT(film->framesShown(), 100) << "the film moves on";
  EXPECT_EQ(app_->world().Find("Cinematic/Video/Subtitles/Text")->GetComponent<Label>()->text,
            "At the end of the street live the Crankels: retired, and cranky.");
  ASSERT_TRUE(player_->Tap("Cinematic/Skip")) << player_->error();
  player_->Frame(2);
  EXPECT_EQ(app_->world().Find("Cinematic"), nullptr) << "the cinematic is gone";
  EXPECT_EQ(Seen(), 1);
  EXPECT_FALSE(DataBetweenScenes::LoadMenuAfterCinematic) << "and it went on to the level menu";
  EXPECT_TRUE(RunUntil([&] { return Active("Menu/Modes/Story"); }, 3)) << "the level menu is up";
  player_->Frame(60);
  EXPECT_NEAR(music().volume, 1, 1e-3) << "the music is back";
  EXPECT_EQ(music().clip.name, menuMusic);
}

TEST_F(FilmJourney, FirstPlayReachesTheLevelMenuWhenTheFilmEnds) {
  ASSERT_TRUE(player_->Tap("Menu/Main/Play")) << player_->error();
  ASSERT_TRUE(RunUntil([&] { return Active("Cinematic/Video"); }, 2));
  const VideoPlayer* film = app_->world().Find("Cinematic")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(RunUntil([&] { return film->isPlaying(); }, 1)) << film->error();
  // Copied now, since the film's component goes away with the cinematic.
  const int pictures = film->info().frameCount;
  // Nobody touches the screen: the film plays to its last picture and the level menu follows. Coarser frames
  // keep the wait short; the film still shows every picture, a few a frame.
  Player coarse(app_->world(), app_->ui(), 1.0f / 12.0f);
  // 540 frames of 1/12 s are 45 s, a margin over the film's 38.4 s; the loop stops early once the
  // cinematic is gone.
  for (int i = 0; i < 45 * 12 && app_->world().Find("Cinematic"); ++i) coarse.Frame();
  ASSERT_EQ(app_->world().Find("Cinematic"), nullptr) << "the film ends";
  EXPECT_EQ(Seen(), 1);
  EXPECT_TRUE(RunUntil([&] { return Active("Menu/Modes/Story"); }, 3)) << "the level menu is up";
  EXPECT_GT(pictures, 900);
  player_->Frame(60);
  EXPECT_NEAR(music().volume, 1, 1e-3) << "the music is back";
}

TEST_F(FilmJourney, TheOptionsReplayTheFilmAndOpenTheCreditsAndBothLeadBack) {
  const std::string menuMusic = music().clip.name;
  ASSERT_TRUE(player_->Tap("Menu/Main/Options")) << player_->error();
  player_->Frame(2);
  ASSERT_TRUE(player_->Tap("PopUps/options/Panel/Film")) << player_->error();
  ASSERT_TRUE(RunUntil([&] { return Active("Cinematic/Skip"); }, 8));
  ASSERT_TRUE(player_->Tap("Cinematic/Skip")) << player_->error();
  player_->Frame(60);
  EXPECT_EQ(app_->world().Find("Cinematic"), nullptr);
  EXPECT_TRUE(Active("PopUps/options")) << "a replay goes back to where it was asked for";
  EXPECT_NEAR(music().volume, 1, 1e-3);

  ASSERT_TRUE(player_->Tap("PopUps/options/Panel/Credits")) << player_->error();
  // Time for the credits to open, their music to take over and at least two lines to start
  // rolling.
  player_->Frame(150);
  ASSERT_TRUE(Active("Credits"));
  EXPECT_EQ(music().clip.name, "music/credits");
  std::vector<CreditLineInstance*> lines;
  app_->world().Find("Credits/Glass/Roll")->GetComponentsInChildren(lines);
  EXPECT_GE(lines.size(), 2u) << "the lines roll one after another";
  ASSERT_TRUE(player_->Tap("Credits/Back")) << player_->error();
  player_->Frame(120);
  EXPECT_EQ(app_->world().Find("Credits"), nullptr);
  EXPECT_EQ(music().clip.name, menuMusic) << "the earlier music is back";
  EXPECT_TRUE(player_->Tap("PopUps/options/Panel/Close")) << player_->error();
}

}  // namespace
}  // namespace crankels
