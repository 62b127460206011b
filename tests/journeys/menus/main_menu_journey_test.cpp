/*
 * Plays the main menu, its options, account forms, profile and boards through the whole game. A
 * Game is one run on a data folder, so a test can end one run and start another on the same folder
 * to see what lasts. The backend is off, runs in this process, or is a DyingServer on loopback;
 * since answers come from another thread, Game::RunUntil steps frames against the real clock.
 * Helpers tap, type and read messages by object path, and two of them reach into the embedded
 * backend's folder for a mailed code or to age the scores.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "backend/embedded/embedded_transport.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_driver.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/leaderboard_panel.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/options_manager.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"

// The main menu and its options as a player meets them: the real content, the whole game, touches on the
// screen, and the backend switched off or running in this process.

namespace crankels {
namespace {

// Names a data folder and deletes it at the end of the scope. Declare it before the Game that uses
// it, so that the game is gone by the time the folder is removed.
class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    // Only the name is made here; the folder itself is not created.
    path_ = std::filesystem::temp_directory_path() / ("crankels-journey-" + std::to_string(device()));
  }
  ~TempFolder() {
    // A destructor must not throw, so the error is taken as a code and dropped.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  // A copy would delete the folder while the first owner still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run of the game on a data folder, started in the main menu.
class Game {
 public:
  // The order matters: static values left by an earlier run are cleared, the screen size is fed
  // in, and then the game starts. A failed start is an EXPECT, because a fatal check can't be used
  // in a constructor.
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
    // Each turn runs a frame and then tests the condition, so a condition that already holds still
    // costs one frame. A turn adds 1/60 s of game time however short it was in real time, so the
    // game can run ahead of the clock; the 2 ms sleep leaves the backend's thread room to work.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      app_->Frame(1.0f / 60.0f);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Looked up on each call, and null while no menu is in the world, so that no pointer is kept
  // across a scene change.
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
    // A missing object or label gives a text of its own, so it can't pass for a label that is
    // merely empty.
    return label ? std::string(label->GetText()) : std::string("<no label>");
  }

  GameApp& app() { return *app_; }
  Player& player() { return *player_; }

 private:
  // Declared before the app that is built with it, and so destroyed after it.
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
  for (const char* hidden : {"Menu/Main/UserInfo", "Menu/Main/Announcements", "Menu/RewardPanel", "Menu/Main/Exit"})
    EXPECT_FALSE(game.Active(hidden)) << hidden;
  EXPECT_TRUE(game.Active("Menu/Main/Play"));
  EXPECT_EQ(game.Text("Menu/Main/Play/Label"), "Play");
  ASSERT_NE(PlayerDataManager::Instance, nullptr);
  EXPECT_TRUE(PlayerDataManager::Instance->DataIsReady());

  EXPECT_TRUE(game.player().Tap("Menu/Main/Options")) << game.player().error();
  game.player().Frame(2);
  ASSERT_TRUE(game.player().Tap("PopUps/options/Panel/Close")) << game.player().error();
  game.player().Frame(2);

  // Play the first time shows the opening film over the menu (its journey has a file of its own).
  ASSERT_TRUE(game.player().Tap("Menu/Main/Play")) << game.player().error();
  game.player().Frame(5);
  // Play from the menu sets this flag, which takes the player on to the level menu once the film
  // is over.
  EXPECT_TRUE(DataBetweenScenes::LoadMenuAfterCinematic);
  EXPECT_TRUE(game.Active("Cinematic"));
  ASSERT_NE(game.menu(), nullptr);
}

TEST(MainMenuJourney, OptionsChangeTheVolumeAndTheLanguageAndKeepThem) {
  TempFolder data;
  {
    // The block ends the first run before the second one opens the same folder; only what was
    // stored can reach it.
    Game game(data.path(), "off");
    ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp(); }, std::chrono::seconds(2)));
    ASSERT_TRUE(game.player().Tap("Menu/Main/Options")) << game.player().error();
    game.player().Frame(2);
    ASSERT_TRUE(game.Active("PopUps/options"));
    OptionsManager* options = OptionsManager::Instance();
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->musicVolume, 1.0f) << "the mixer's 0 dB reads as full volume";

    // The music slider dragged to its left end mutes the music and stores the choice.
    const SceneObject* slider = game.app().world().Find("PopUps/options/Panel/Music/Slider");
    ASSERT_NE(slider, nullptr);
    // x 0 is the left edge of the screen, so the finger passes the slider's end and the value must
    // stop at 0.
    ASSERT_TRUE(game.player().Drag("PopUps/options/Panel/Music/Slider", {0, 360})) << game.player().error();
    EXPECT_FLOAT_EQ(options->musicVolume, 0.0f);
    // -1 is the answer when nothing is stored, so a 0 here proves that the choice was written.
    EXPECT_FLOAT_EQ(game.app().preferences().GetFloat(OptionsManager::MUSIC_VOLUME, -1), 0.0f);

    // The language list offers both languages; Spanish turns the menu's texts at once.
    ASSERT_TRUE(game.player().Tap("PopUps/options/Panel/Language/List")) << game.player().error();
    game.player().Frame(2);
    const SceneObject* items = game.app().world().Find("PopUps/options/Panel/Language/List/Items");
    ASSERT_TRUE(items && items->activeInHierarchy());
    ASSERT_EQ(items->children().size(), 2u);
    // The entries are tapped by position: the second child of the list is Spanish, which matches
    // the language index 1 checked below.
    const std::optional<glm::vec2> spanish = game.app().ui().ScreenCenter(*items->children()[1]);
    ASSERT_TRUE(spanish.has_value());
    ASSERT_TRUE(game.player().TapAt(*spanish)) << game.player().error();
    game.player().Frame(2);
    EXPECT_EQ(options->language, 1);
    EXPECT_EQ(game.Text("Menu/Main/Play/Label"), "Jugar");
    const auto* quality = game.app().world().Find("PopUps/options/Panel/Quality/List");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->GetComponent<Dropdown>()->options.back(), "Alta") << "the open panel's quality names follow";

    ASSERT_TRUE(game.player().Tap("PopUps/options/Panel/Close")) << game.player().error();
    game.player().Frame(2);
    EXPECT_FALSE(game.Active("PopUps/options"));
  }
  // Started with English as the device's language, so a Spanish label can only come from the
  // stored choice.
  Game again(data.path(), "off", "English");
  ASSERT_TRUE(again.RunUntil([&] { return again.menu()->startedUp(); }, std::chrono::seconds(2)));
  EXPECT_EQ(again.Text("Menu/Main/Play/Label"), "Jugar") << "the chosen language outlasts the device's";
}

TEST(MainMenuJourney, WithTheEmbeddedBackendAGuestGetsADefaultProfileThatLasts) {
  TempFolder data;
  std::string id;
  std::string alias;
  {
    Game game(data.path(), "embedded");
    // The sign-in goes on after the menu has started up, so the player's details are waited for as
    // well.
    ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp() && game.Active("Menu/Main/UserInfo"); }));
    EXPECT_FALSE(game.Active("PopUps/loading"));
    id = game.Text("Menu/Main/UserInfo/UserId");
    alias = game.Text("Menu/Main/UserInfo/Username");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(alias, MainMenuManager::DefaultAlias(id));
    // rfind with position 0 looks only at the start of the text, which makes this a test for the
    // prefix.
    EXPECT_EQ(alias.rfind("Dottler", 0), 0u);
    // The player's data must have arrived before the run ends, as its file is looked for below.
    ASSERT_TRUE(
        game.RunUntil([] { return PlayerDataManager::Instance && PlayerDataManager::Instance->DataIsReady(); }));
  }
  // The sign-in and the saves of each backend have their own folder; the embedded backend's database sits in
  // the data folder.
  EXPECT_TRUE(std::filesystem::exists(data.path() / "online" / "embedded" / "playerdata.dat"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "online" / "embedded" / "session.json"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "off"));

  // A second run on the same folder: a new guest would get another id, so an equal one shows that
  // the session was resumed.
  Game again(data.path(), "embedded");
  ASSERT_TRUE(again.RunUntil([&] { return again.menu()->startedUp() && again.Active("Menu/Main/UserInfo"); }));
  EXPECT_EQ(again.Text("Menu/Main/UserInfo/UserId"), id) << "the stored sign-in is resumed";
  EXPECT_EQ(again.Text("Menu/Main/UserInfo/Username"), alias) << "the default alias was stored with the backend";
}

// Taps a field and types into it, after erasing what it held.
void TypeInto(Game& game, const std::string& path, const std::string& text) {
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(game.player().Tap(path)) << game.player().error();
  // Clears at most 40 characters; a longer text would keep its beginning and the new text would be
  // added to it.
  for (int i = 0; i < 40; ++i) game.player().Press(Key::Backspace);
  game.player().Type(text);
  game.player().Frame(2);
}

void TapOn(Game& game, const std::string& path) {
  ASSERT_TRUE(game.player().Tap(path)) << game.player().error();
  // Three frames let the menu react, so that what the tap opens can be tapped next.
  game.player().Frame(3);
}

// The newest message's text, which is then closed by its button.
std::string ReadMessage(Game& game) {
  // Needs the PopUps object to exist. Children are read from the last to the first, since the
  // newest comes last, and a message that is already closing is passed over so that it isn't read
  // twice.
  SceneObject* popUps = game.app().world().Find("PopUps");
  for (auto child = popUps->children().rbegin(); child != popUps->children().rend(); ++child)
    if (Message* message = (*child)->GetComponent<Message>(); message && !(*child)->markedForDestroy()) {
      // Copied before the tap, because closing the message destroys the object that holds the
      // text.
      const std::string text = message->text->text;
      EXPECT_TRUE(game.player().Tap("PopUps/" + (*child)->name() + "/Panel/Ok")) << game.player().error();
      game.player().Frame(3);
      return text;
    }
  // A marker instead of an empty text, so that callers can tell a missing message from a blank
  // one.
  return "<no message>";
}

TEST(MainMenuJourney, AGuestSignsUpLogsOutLogsInChangesTheProfileAndReadsABoard) {
  TempFolder data;
  Game game(data.path(), "embedded");
  ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp() && game.Active("Menu/Main/UserInfo"); }));
  // The reward panel may or may not be up, and it would lie over the buttons of the menu.
  if (game.Active("Menu/RewardPanel")) TapOn(game, "Menu/RewardPanel/Panel/Close");
  const std::string id = game.Text("Menu/Main/UserInfo/UserId");
  const std::string form = "Menu/AccountPanel/Background/";
  // Waits until the menu has no account operation under way, which says nothing about success; the
  // checks after it do that.
  const auto answered = [&] { return game.RunUntil([&] { return !game.menu()->operationRunning(); }); };

  // Sign up: the profile editor follows; closing it unchanged sends nothing.
  TapOn(game, "Menu/Main/Account");
  TapOn(game, form + "Controls/SignUp");
  TypeInto(game, form + "Inputs/Email", "gus@example.org");
  TypeInto(game, form + "Inputs/Password", "porch and pipe");
  TypeInto(game, form + "Inputs/ConfirmPassword", "porch and pipe");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  ASSERT_TRUE(game.Active("Menu/Profile"));
  TapOn(game, "Menu/Profile/Panel/Close");
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserEmail"), "gus@example.org");

  // Log out, then log in again with the new account.
  TapOn(game, "Menu/Main/Account");
  TapOn(game, form + "Controls/LogOut");
  ASSERT_TRUE(answered());
  TapOn(game, form + "Close");
  EXPECT_FALSE(game.Active("Menu/Main/UserInfo"));
  TapOn(game, "Menu/Main/Account");
  EXPECT_EQ(game.Text(form + "Controls/LogIn/Label"), "Change player");
  TapOn(game, form + "Controls/LogIn");
  TypeInto(game, form + "Inputs/Email", "gus@example.org");
  // A wrong password first, made of the same words in another order.
  TypeInto(game, form + "Inputs/Password", "pipe and porch");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  // Compared with the translation of the key, so the test doesn't depend on the wording.
  EXPECT_EQ(ReadMessage(game), LocalizationManager::Instance()->GetTranslation("Error_IncorrectCredentials"));
  // Only the password is typed again: the form keeps the address after a refusal.
  TypeInto(game, form + "Inputs/Password", "porch and pipe");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  ASSERT_TRUE(game.RunUntil([&] { return game.Active("Menu/Main/UserInfo"); }));
  // The id the guest began with has lasted through signing up, logging out and logging in.
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserId"), id);

  // A new alias and the grumpy cat.
  TapOn(game, "Menu/Main/UserInfo");
  TypeInto(game, "Menu/Profile/Panel/Alias", "Gus the Grump");
  TapOn(game, "Menu/Profile/Panel/ChooseAvatar");
  TapOn(game, "Menu/Profile/AvatarSelect/Panel/List/Avatar11");
  TapOn(game, "Menu/Profile/Panel/Close");
  // Closing the profile with changes sends them, unlike the unchanged close after the sign-up, so
  // here there is an answer to wait for.
  ASSERT_TRUE(answered());
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/Username"), "Gus the Grump");
  const SceneObject* avatar = game.app().world().Find("Menu/Main/UserInfo/Avatar");
  EXPECT_EQ(avatar->GetComponent<Image>()->sprite, "avatars/portraits/grumpy_cat");

  // The boards: the tap board of the running event, with nobody on it yet.
  TapOn(game, "Menu/Main/Boards");
  // The panel is looked up on every try, as the boards may not be there in the first frames. Both
  // its own loading state and the shared overlay must be over before anything is read or tapped.
  ASSERT_TRUE(game.RunUntil([&] {
    SceneObject* panel = game.app().world().Find("Menu/Leaderboards/Panel");
    const LeaderboardPanel* boards = panel ? panel->GetComponent<LeaderboardPanel>() : nullptr;
    return boards && !boards->loading() && UIPopUpsManager::Instance()->loadingCount() == 0;
  }));
  EXPECT_TRUE(game.Active("Menu/Leaderboards/Panel/Competition"));
  EXPECT_EQ(game.Text("Menu/Leaderboards/Panel/Competition"), "Play an endless mode to compete.");
  // Only the beginning is compared, because the time left differs from run to run.
  EXPECT_EQ(game.Text("Menu/Leaderboards/Panel/Own/TimeLeft").rfind("Time left\n", 0), 0u);
  TapOn(game, "Menu/Leaderboards/Panel/Tabs/Survival");
  ASSERT_TRUE(game.RunUntil([&] { return !game.Active("Menu/Leaderboards/Panel/Loading"); }));
  TapOn(game, "Menu/Leaderboards/Panel/Close");
  // Closing removes the boards from the world and doesn't just hide them.
  EXPECT_EQ(game.app().world().Find("Menu/Leaderboards"), nullptr);
  EXPECT_EQ(UIPopUpsManager::Instance()->loadingCount(), 0u);
}

// The code in the newest mail of the embedded backend's outbox.
std::string CodeFromOutbox(const std::filesystem::path& data) {
  // The greatest path counts as the newest, which relies on file names that sort by time. An empty
  // path is less than any other, so the first mail found always replaces it.
  std::filesystem::path newest;
  for (const auto& entry : std::filesystem::directory_iterator(data / "online" / "embedded" / "backend" / "outbox"))
    if (entry.path().extension() == ".eml" && entry.path() > newest) newest = entry.path();
  std::ifstream in(newest);
  const std::string mail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The code stands between the first " is " and the next full stop. In "Your code is 123456." the
  // match is at 9, the code starts at 13 and the stop is at 19, so 19 - 9 - 4 = 6 characters are
  // taken. Without a match the answer is empty, and the caller's check for six characters fails.
  const auto at = mail.find(" is ");
  return at == std::string::npos ? std::string() : mail.substr(at + 4, mail.find('.', at) - at - 4);
}

TEST(MainMenuJourney, AForgottenPasswordIsResetWithTheCodeFromTheOutbox) {
  TempFolder data;
  Game game(data.path(), "embedded");
  ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp() && game.Active("Menu/Main/UserInfo"); }));
  if (game.Active("Menu/RewardPanel")) TapOn(game, "Menu/RewardPanel/Panel/Close");
  const std::string id = game.Text("Menu/Main/UserInfo/UserId");
  const std::string form = "Menu/AccountPanel/Background/";
  const auto answered = [&] { return game.RunUntil([&] { return !game.menu()->operationRunning(); }); };
  const auto text = [](const char* key) { return LocalizationManager::Instance()->GetTranslation(key); };

  TapOn(game, "Menu/Main/Account");
  TapOn(game, form + "Controls/SignUp");
  TypeInto(game, form + "Inputs/Email", "hortensia@example.org");
  TypeInto(game, form + "Inputs/Password", "roses by the porch");
  TypeInto(game, form + "Inputs/ConfirmPassword", "roses by the porch");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  TapOn(game, "Menu/Profile/Panel/Close");
  TapOn(game, "Menu/Main/Account");
  // The account panel stays open after logging out, so the forgotten password is tapped without
  // opening it again.
  TapOn(game, form + "Controls/LogOut");
  ASSERT_TRUE(answered());

  // The forgotten password: the backend mails a code, and the form for it follows.
  TapOn(game, form + "Controls/ForgotPassword");
  TypeInto(game, form + "Inputs/Email", "hortensia@example.org");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  EXPECT_EQ(ReadMessage(game), text("Message_CheckEmail"));
  // The code field shows that the form has moved on to its second step.
  ASSERT_TRUE(game.Active(form + "Inputs/Code"));
  // Read only after the message was shown, when the backend has answered and the mail is in the
  // outbox.
  const std::string code = CodeFromOutbox(data.path());
  ASSERT_EQ(code.size(), 6u) << code;
  TypeInto(game, form + "Inputs/Code", code);
  TypeInto(game, form + "Inputs/Password", "tulips by the gate");
  TypeInto(game, form + "Inputs/ConfirmPassword", "tulips by the gate");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  EXPECT_EQ(ReadMessage(game), text("Message_PwdUpdated"));
  EXPECT_EQ(UIPopUpsManager::Instance()->loadingCount(), 0u);

  // The old password is refused and the new one brings the same player back.
  TapOn(game, "Menu/Main/Account");
  TapOn(game, form + "Controls/LogIn");
  TypeInto(game, form + "Inputs/Email", "hortensia@example.org");
  TypeInto(game, form + "Inputs/Password", "roses by the porch");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  EXPECT_EQ(ReadMessage(game), text("Error_IncorrectCredentials"));
  TypeInto(game, form + "Inputs/Password", "tulips by the gate");
  TapOn(game, form + "StartControls/Submit");
  ASSERT_TRUE(answered());
  ASSERT_TRUE(game.RunUntil([&] { return game.Active("Menu/Main/UserInfo"); }));
  // The reset changes the password of the same account and doesn't make a new player.
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserId"), id);
}

// A server on loopback that takes every request and drops the connection before it answers, as a server
// does that dies in the middle of each request. Without `Accept` the port is closed: the server is down.
class DyingServer {
 public:
  // The system picks a free port, and its number is read back before anything else. When not
  // accepting, the socket is closed again at once: the address stays well-formed but nobody
  // listens there, so connections are refused.
  explicit DyingServer(bool accept) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for any free port, so tests don't compete for a fixed one.
    address.sin_port = 0;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (!accept) {
      ::close(socket_);
      // Tells the destructor that there is nothing left to close.
      socket_ = -1;
      return;
    }
    ::listen(socket_, 16);
    // Started after listen, so that accept has a listening socket from its first call. The thread
    // uses the members of this object, and the destructor must join it before they go.
    worker_ = std::thread([this] {
      while (!stop_) {
        const int connection = ::accept(socket_, nullptr, nullptr);
        // accept also fails when the destructor shuts the socket down; going back to the loop's
        // condition then ends the thread.
        if (connection < 0) continue;
        char request[512];
        // Counts only connections that really sent something. One read is enough, since the
        // request is never answered.
        if (::recv(connection, request, sizeof request, 0) > 0) ++requests_;
        ::close(connection);
      }
    });
  }
  ~DyingServer() {
    // Set before the shutdown, so that a worker woken from accept finds it and leaves its loop;
    // otherwise the join below could wait for a thread that goes on.
    stop_ = true;
    if (socket_ >= 0) {
      ::shutdown(socket_, SHUT_RDWR);
      ::close(socket_);
    }
    // Without a worker, as when the port was closed from the start, there is nothing to join.
    if (worker_.joinable()) worker_.join();
  }
  DyingServer(const DyingServer&) = delete;
  DyingServer& operator=(const DyingServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  int socket_ = -1;
  int port_ = 0;
  // This flag and the counter are shared between the worker and the test's thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread worker_;
};

TEST(MainMenuJourney, WithTheServerDownOrDyingInEveryRequestEachMenuSaysSoAndNoOverlayStays) {
  for (const bool dying : {false, true}) {
    SCOPED_TRACE(dying ? "the server dies in each request" : "the server is down");
    // Declared before the game, so it outlives it: the game still has a server to talk to while it
    // shuts down.
    DyingServer server(dying);
    TempFolder data;
    Game game(data.path(), server.url());
    ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp(); }, std::chrono::seconds(15)));
    const auto overlays = [] { return UIPopUpsManager::Instance()->loadingCount(); };
    // An operation may end before its overlay is taken down, or the other way round, so both must
    // hold in the same frame.
    const auto settled = [&] {
      return game.RunUntil([&] { return !game.menu()->operationRunning() && overlays() == 0; },
                           std::chrono::seconds(15));
    };
    EXPECT_EQ(overlays(), 0u);
    EXPECT_TRUE(game.RunUntil([&] { return game.Active("Menu/Main/Offline"); }, std::chrono::seconds(15)))
        << "the cloud says the menu shows the device's copy";
    // Whatever the start-up left to say is read first.
    for (int i = 0; i < 5 && game.app().world().Find("PopUps/message"); ++i) ReadMessage(game);

    // An account operation: a message, the form as typed, and no overlay.
    const std::string form = "Menu/AccountPanel/Background/";
    TapOn(game, "Menu/Main/Account");
    TapOn(game, form + "Controls/LogIn");
    TypeInto(game, form + "Inputs/Email", "pip@example.org");
    TypeInto(game, form + "Inputs/Password", "a garden gnome");
    TapOn(game, form + "StartControls/Submit");
    ASSERT_TRUE(settled());
    // Which message it is depends on how the connection failed, so only its presence is checked.
    EXPECT_NE(ReadMessage(game), "<no message>");
    // A failed request must leave what the player typed in the form.
    EXPECT_EQ(game.Text(form + "Inputs/Email/Text"), "pip@example.org");
    TapOn(game, form + "Close");

    // The boards: the look of no connection, and no overlay.
    TapOn(game, "Menu/Main/Boards");
    ASSERT_TRUE(game.RunUntil(
        [&] {
          SceneObject* panel = game.app().world().Find("Menu/Leaderboards/Panel");
          const LeaderboardPanel* boards = panel ? panel->GetComponent<LeaderboardPanel>() : nullptr;
          return boards && !boards->loading() && overlays() == 0;
        },
        std::chrono::seconds(15)));
    // Messages about the failed boards would lie over the close button.
    for (int i = 0; i < 5 && game.app().world().Find("PopUps/message"); ++i) ReadMessage(game);
    TapOn(game, "Menu/Leaderboards/Panel/Close");

    // Play still leads on, with the device's saves.
    ASSERT_NE(PlayerDataManager::Instance, nullptr);
    EXPECT_TRUE(game.RunUntil([] { return PlayerDataManager::Instance->DataIsReady(); }, std::chrono::seconds(15)));
    EXPECT_EQ(overlays(), 0u);
    // A closed port takes no requests, so the counter means something only for the server that
    // accepts.
    if (dying) {
      EXPECT_GT(server.requests(), 0) << "the requests reached the server before it failed them";
    }
  }
}

// Builds the path that Tap and Find take by walking up the parents and putting each name in front:
// Ok under Panel under message gives message/Panel/Ok.
std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

// Moves the backend's calendar on by a week for the scores already made, as if the week had passed: each event
// a player scored in is then the finished one.
void FinishTheRunningEvents(const std::filesystem::path& data) {
  // Opens the backend's folder directly, so the game that used it must have ended first. All the
  // moves are made in one transaction.
  const auto service = backend::EmbeddedTransport::OpenFolder(data / "online" / "embedded" / "backend");
  service->database().InTransaction([&] {
    SQLite::Statement ids(service->database().sql(), "SELECT DISTINCT event_id FROM scores");
    // The ids are read to the end before the first update, so the query isn't stepping through
    // rows that are being changed.
    std::vector<std::string> events;
    while (ids.executeStep()) events.push_back(ids.getColumn(0).getString());
    for (const std::string& id : events) {
      // An id must end in -w and the number of its week. The last -w is the one that counts:
      // "tap-w120" is cut into "tap" and 120, and becomes "tap-w119". std::stoll throws when no
      // number follows.
      const auto dash = id.rfind("-w");
      const std::string earlier = id.substr(0, dash) + "-w" + std::to_string(std::stoll(id.substr(dash + 2)) - 1);
      SQLite::Statement move(service->database().sql(), "UPDATE scores SET event_id = ? WHERE event_id = ?");
      // SQLite counts parameters from 1: the earlier id is the new value, the present one selects
      // the rows.
      move.bind(1, earlier);
      move.bind(2, id);
      move.exec();
    }
  });
}

TEST(MainMenuJourney, AFinishedEventsRankRewardIsClaimedFromTheBoards) {
  TempFolder data;
  {
    // This run makes the score, and the block ends it before the backend's folder is changed
    // below.
    Game game(data.path(), "embedded");
    ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp() && game.Active("Menu/Main/UserInfo"); }));
    PlayerDataManager* player = PlayerDataManager::Instance;
    ASSERT_TRUE(game.RunUntil([&] { return player->DataIsReady(); }));
    // An endless level reached: the save scores the endless board of the running week.
    player->UpdateStoryLevel({2, 0});
    player->UpdateInfiniteData({6, 0});
    player->SavePlayerData();
    ASSERT_TRUE(game.RunUntil([&] { return player->DataIsReady(); }));
    // Two real seconds for the score to reach the backend. The condition never holds, so the false
    // answer is expected and ignored.
    game.RunUntil([] { return false; }, std::chrono::seconds(2));
  }
  FinishTheRunningEvents(data.path());

  Game game(data.path(), "embedded");
  ASSERT_TRUE(game.RunUntil([&] { return game.menu()->startedUp() && game.Active("Menu/Main/UserInfo"); }));
  if (game.Active("Menu/RewardPanel")) TapOn(game, "Menu/RewardPanel/Panel/Close");
  PlayerDataManager* player = PlayerDataManager::Instance;
  ASSERT_TRUE(game.RunUntil([&] { return player->DataIsReady(); }));
  // Read once the data is ready and the reward panel is closed, so the difference at the end is
  // the claim alone.
  const int before = player->GetMoneyQuantity();
  TapOn(game, "Menu/Main/Boards");
  // Set by the condition below on every try and used after it, so it points to the panel that was
  // found last.
  LeaderboardPanel* boards = nullptr;
  ASSERT_TRUE(game.RunUntil([&] {
    SceneObject* panel = game.app().world().Find("Menu/Leaderboards/Panel");
    boards = panel ? panel->GetComponent<LeaderboardPanel>() : nullptr;
    return boards && !boards->loading() && boards->claimRewards && boards->claimRewards->activeInHierarchy();
  })) << "the finished event offers its reward";
  // Open messages would lie over the claim button.
  for (int i = 0; i < 5 && game.app().world().Find("PopUps/message"); ++i) ReadMessage(game);
  // The button is reached through the panel's own field, and its path is worked out from there for
  // the tap.
  ASSERT_TRUE(game.player().Tap(PathOf(boards->claimButton->object()))) << game.player().error();
  ASSERT_TRUE(game.RunUntil([&] {
    return boards->leaderboardRewardPanel->activeInHierarchy() && UIPopUpsManager::Instance()->loadingCount() == 0;
  }));
  // The only player in the group takes the first place.
  EXPECT_EQ(game.Text(PathOf(boards->leaderboardRewards->infinite.rankPosition->object())), "# 1");
  EXPECT_EQ(player->GetMoneyQuantity(), before + 500) << "the first place of a group earns 500 coins";
  EXPECT_FALSE(boards->claimRewards->activeInHierarchy()) << "a claimed reward is not offered again";
}

// The app is built by hand because Game expects its start to succeed. An address with a scheme the
// client can't use must be refused by Start, with an error that names the option to correct.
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
  // Only the last five characters of a long id are used: 123456789 gives 56789, while 1234 is used
  // whole.
  EXPECT_EQ(MainMenuManager::DefaultAlias("123456789"), "Dottler56789");
  const struct {
    const char* text;
    int parsed;
  } avatars[] = {{"", -1}, {"abc", -1}, {"3", 3}, {"25", 25}, {"-2", -2}, {"4x", -1}};
  for (const auto& avatar : avatars) EXPECT_EQ(MainMenuManager::ParseAvatar(avatar.text), avatar.parsed) << avatar.text;
}

}  // namespace
}  // namespace crankels
