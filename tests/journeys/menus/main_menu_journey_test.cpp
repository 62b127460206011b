#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_driver.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/options_manager.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "host/app/game_app.h"

// The main menu and its options as a player meets them: the real content, the whole game, touches on the
// screen, and the backend switched off or running in this process.

namespace crankels {
namespace {

class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("crankels-journey-" + std::to_string(device()));
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run of the game on a data folder, started in the main menu.
class Game {
 public:
  Game(const std::filesystem::path& dataDir, const std::string& backend, const std::string& language = "English") {
    DataBetweenScenes::Reset();
    GameOptions options;
    const char* content = std::getenv("CRANKELS_CONTENT");
    options.contentDir = content ? content : "content";
    options.dataDir = dataDir;
    options.backend = backend;
    options.language = language;
    std::string error;
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, {1280, 720});
    EXPECT_TRUE(app_->Start(error)) << error;
    player_ = std::make_unique<Player>(app_->world(), app_->ui());
    app_->Frame(1.0f / 60.0f);  // the first scene is built in the first frame
  }

  // Steps in real time, since the backend answers from its own thread.
  bool RunUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      app_->Frame(1.0f / 60.0f);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  MainMenuManager* menu() const {
    SceneObject* object = app_->world().Find("Menu");
    return object ? object->GetComponent<MainMenuManager>() : nullptr;
  }
  bool Active(std::string_view path) const {
    SceneObject* object = app_->world().Find(path);
    return object && object->activeInHierarchy();
  }
  std::string Text(std::string_view path) const {
    SceneObject* object = app_->world().Find(path);
    const Label* label = object ? object->GetComponent<Label>() : nullptr;
    return label ? std::string(label->GetText()) : std::string("<no label>");
  }

  GameApp& app() { return *app_; }
  Player& player() { return *player_; }

 private:
  FixedUiResources resources_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<Player> player_;
};

TEST(MainMenuJourney, WithTheBackendOffTheMenuOpensAtOnceAndShowsNoOnlineParts) {
  TempFolder data;
  Game game(data.path(), "off");
  ASSERT_NE(game.menu(), nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp(); }, std::chrono::seconds(2)));
  EXPECT_FALSE(game.Active("PopUps/loading")) << "the loading overlay is gone";
  for (const char* hidden : {"Menu/UserInfo", "Menu/Announcements", "Menu/RewardPanel", "Menu/Exit"})
    EXPECT_FALSE(game.Active(hidden)) << hidden;
  EXPECT_TRUE(game.Active("Menu/Play"));
  EXPECT_EQ(game.Text("Menu/Play/Label"), "Play");
  ASSERT_NE(PlayerDataManager::Instance, nullptr);
  EXPECT_TRUE(PlayerDataManager::Instance->DataIsReady());

  EXPECT_TRUE(game.player().Tap("Menu/Options")) << game.player().error();
  game.player().Frame(2);
  ASSERT_TRUE(game.player().Tap("PopUps/options/Panel/Close")) << game.player().error();
  game.player().Frame(2);

  // Play the first time shows the opening film over the menu (its journey has a file of its own).
  ASSERT_TRUE(game.player().Tap("Menu/Play")) << game.player().error();
  game.player().Frame(5);
  EXPECT_TRUE(DataBetweenScenes::LoadMenuAfterCinematic);
  EXPECT_TRUE(game.Active("Cinematic"));
  ASSERT_NE(game.menu(), nullptr);
}

TEST(MainMenuJourney, OptionsChangeTheVolumeAndTheLanguageAndKeepThem) {
  TempFolder data;
  {
    Game game(data.path(), "off");
    ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp(); }, std::chrono::seconds(2)));
    ASSERT_TRUE(game.player().Tap("Menu/Options")) << game.player().error();
    game.player().Frame(2);
    ASSERT_TRUE(game.Active("PopUps/options"));
    OptionsManager* options = OptionsManager::Instance();
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->musicVolume, 1.0f) << "the mixer's 0 dB reads as full volume";

    // The music slider dragged to its left end mutes the music and stores the choice.
    const SceneObject* slider = game.app().world().Find("PopUps/options/Panel/Music/Slider");
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(game.player().Drag("PopUps/options/Panel/Music/Slider", {0, 360})) << game.player().error();
    EXPECT_FLOAT_EQ(options->musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(game.app().preferences().GetFloat(OptionsManager::MUSIC_VOLUME, -1), 0.0f);

    // The language list offers both languages; Spanish turns the menu's texts at once.
    ASSERT_TRUE(game.player().Tap("PopUps/options/Panel/Language/List")) << game.player().error();
    game.player().Frame(2);
    const SceneObject* items = game.app().world().Find("PopUps/options/Panel/Language/List/Items");
    ASSERT_TRUE(items && items->activeInHierarchy());
    ASSERT_EQ(items->children().size(), 2u);
    const std::optional<glm::vec2> spanish = game.app().ui().ScreenCenter(*items->children()[1]);
    ASSERT_TRUE(spanish.has_value());
    ASSERT_TRUE(game.player().TapAt(*spanish)) << game.player().error();
    game.player().Frame(2);
    EXPECT_EQ(options->language, 1);
    EXPECT_EQ(game.Text("Menu/Play/Label"), "Jugar");
    const auto* quality = game.app().world().Find("PopUps/options/Panel/Quality/List");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->GetComponent<Dropdown>()->options.back(), "Alta") << "the open panel's quality names follow";

    ASSERT_TRUE(game.player().Tap("PopUps/options/Panel/Close")) << game.player().error();
    game.player().Frame(2);
    EXPECT_FALSE(game.Active("PopUps/options"));
  }
  Game again(data.path(), "off", "English");
  ASSERT_TRUE(again.RunUntil([&] { return again.menu()->startedUp(); }, std::chrono::seconds(2)));
  EXPECT_EQ(again.Text("Menu/Play/Label"), "Jugar") << "the chosen language outlasts the device's";
}

TEST(MainMenuJourney, WithTheEmbeddedBackendAGuestGetsADefaultProfileThatLasts) {
  TempFolder data;
  std::string id;
  std::string alias;
  {
    Game game(data.path(), "embedded");
    ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp() && game.Active("Menu/UserInfo"); }));
    EXPECT_FALSE(game.Active("PopUps/loading"));
    id = game.Text("Menu/UserInfo/UserId");
    alias = game.Text("Menu/UserInfo/Username");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(alias, MainMenuManager::DefaultAlias(id));
    EXPECT_EQ(alias.rfind("Dottler", 0), 0u);
    ASSERT_TRUE(
        game.RunUntil([] { return PlayerDataManager::Instance && PlayerDataManager::Instance->DataIsReady(); }));
  }
  // The sign-in and the saves of each backend have their own folder; the embedded backend's database sits in
  // the data folder.
  EXPECT_TRUE(std::filesystem::exists(data.path() / "online" / "embedded" / "playerdata.dat"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "online" / "embedded" / "session.json"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "off"));

  Game again(data.path(), "embedded");
  ASSERT_TRUE(again.RunUntil([&] { return again.menu()->startedUp() && again.Active("Menu/UserInfo"); }));
  EXPECT_EQ(again.Text("Menu/UserInfo/UserId"), id) << "the stored sign-in is resumed";
  EXPECT_EQ(again.Text("Menu/UserInfo/Username"), alias) << "the default alias was stored with the backend";
}

TEST(MainMenuJourney, ABackendAddressTheClientCannotUseStopsTheStart) {
  TempFolder data;
  GameOptions options;
  const char* content = std::getenv("CRANKELS_CONTENT");
  options.contentDir = content ? content : "content";
  options.dataDir = data.path();
  options.backend = "ftp://example.org";
  FixedUiResources resources;
  GameApp app(options, resources);
  std::string error;
  EXPECT_FALSE(app.Start(error));
  EXPECT_NE(error.find("--backend"), std::string::npos) << error;
}

TEST(MainMenuJourney, DefaultAliasesAndAvatarTexts) {
  EXPECT_EQ(MainMenuManager::DefaultAlias("1234"), "Dottler1234");
  EXPECT_EQ(MainMenuManager::DefaultAlias("123456789"), "Dottler56789");
  const struct {
    const char* text;
    int parsed;
  } avatars[] = {{"", -1}, {"abc", -1}, {"3", 3}, {"25", 25}, {"-2", -2}, {"4x", -1}};
  for (const auto& avatar : avatars) EXPECT_EQ(MainMenuManager::ParseAvatar(avatar.text), avatar.parsed) << avatar.text;
}

}  // namespace
}  // namespace crankels
