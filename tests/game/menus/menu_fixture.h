/*
 * Builds a main menu world in a temporary folder, so that a test can work its account panel and
 * read what it shows. The constructor writes the content, registers the component types, picks a
 * client for the backend kind, and puts the service components into the world before it loads the
 * menu scene. Tests then type into fields, start an operation and step frames until the menu
 * reports an answer. Lookups go through scene paths, while the services and player data are
 * reached through pointers kept from construction.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "backend/embedded/embedded_transport.h"
#include "engine/content/library.h"
#include "engine/ui/touch_driver.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/menu_components.h"
#include "game/player/ads_service.h"
#include "game/player/backend_service.h"
#include "game/player/fake_backend.h"
#include "game/player/player_data_manager.h"
#include "game/player/player_fixture.h"
#include "game/player/services_manager.h"
#include "game/player/spot_ad_provider.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "game/shell/shell_components.h"
#include "game/shell/shell_interface.h"
#include "online/client.h"

namespace crankels::testing {

// A small main menu with its account panel and profile editor, its pop-ups and texts whose translation is the key
// itself (so a test reads which message came), on the services of a backend: the real one in this process, a
// fake one, or none.
class MenuWorld {
 public:
  // Decides what client_ holds: an online client on an in-process service, a FakeClient, or null
  // for Off.
  enum class Backend { Embedded, Fake, Off };

  // With Backend::Fake the fake pointer must not be null, since it is dereferenced, and the server
  // it points to belongs to the caller.
  explicit MenuWorld(Backend kind, FakeServer* fake = nullptr)
      : content_(temp_.path() / "content"), folder_(temp_.path() / "data") {
    // The content files and the component types come first, because the library is built from both
    // and the scene factory comes from the library.
    WriteContent();
    RegisterUiComponents(types_);
    RegisterShellComponents(types_);
    RegisterShellInterfaceComponents(types_);
    RegisterMenuComponents(types_);
    library_ = std::make_unique<ContentLibrary>(content_, types_);
    world_.SetService<ContentLibrary>(library_.get());
    world_.SetSceneFactory(library_->MakeSceneFactory());
    input_.screenSize = {1600, 900};
    ui_ = std::make_unique<UiSystem>(world_, input_, resources_);
    player_ = std::make_unique<Player>(world_, *ui_);
    if (kind == Backend::Embedded) {
      // The service works in the same temporary folder whose outbox LastCode() reads.
      service_ = backend::EmbeddedTransport::OpenFolder(temp_.path());
      online::ClientOptions options;
      options.sessionFile = temp_.path() / "session";
      // Answers are posted to the world instead of being run where the client produces them, which
      // is why waiting for one means stepping frames.
      options.deliver = [this](std::function<void()> task) { world_.Post(std::move(task)); };
      client_ = std::make_unique<online::Client>(std::make_unique<backend::EmbeddedTransport>(service_), options);
    } else if (kind == Backend::Fake) {
      client_ = std::make_unique<FakeClient>(*fake, world_);
    }
    // Each service takes pointers to those made before it: the ads service needs the provider, and
    // the manager needs the backend and ads services. With Backend::Off the backend service is
    // handed a null client.
    SceneObject& services = world_.CreateObject("Services");
    // Marked before LoadScene below, so that loading the menu does not take the services away with
    // the previous scene's objects.
    world_.KeepAcrossLoads(services);
    backend_ = &services.AddComponent<BackendService>(client_.get(), &folder_);
    spot_ = &services.AddComponent<SpotAdProvider>();
    ads_ = &services.AddComponent<AdsService>(spot_, "0123abcde");
    services_ = &services.AddComponent<ServicesManager>(backend_, ads_);
    SceneObject& data = world_.CreateObject("PlayerData");
    data_ = &data.AddComponent<PlayerDataManager>(*services_, folder_);
    world_.KeepAcrossLoads(data);
    world_.LoadScene("Menu");
    player_->Frame();
  }
  // The client goes first: its worker may still hand answers to the world until it has ended.
  ~MenuWorld() { client_.reset(); }
  MenuWorld(const MenuWorld&) = delete;
  MenuWorld& operator=(const MenuWorld&) = delete;

  // Steps in real time, since the embedded backend answers from its own thread.
  bool RunUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // A frame runs before the condition is looked at, so even a condition that already holds
      // costs one frame. With a limit of zero the loop may end without checking it at all.
      player_->Frame();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool Started() {
    return RunUntil([&] { return menu().startedUp() && data_->DataIsReady(); });
  }
  // Waits for the running account operation to answer.
  bool Answered() {
    // Start the operation first: with none running this returns true after a single frame.
    return RunUntil([&] { return !menu().operationRunning(); });
  }

  // Looked up anew on each call, so no pointer is kept over a scene load. The scene must hold the
  // menu, as the result is dereferenced unchecked.
  MainMenuManager& menu() { return *world_.Find("Menu")->GetComponent<MainMenuManager>(); }
  // The name must be that of an existing input under the account panel; a wrong one dereferences
  // null.
  TextField& Field(const char* name) {
    return *world_.Find(std::string("Menu/AccountPanel/Background/Inputs/") + name)->GetComponent<TextField>();
  }
  void Type(const char* name, const std::string& text) { Field(name).SetText(text); }
  // A missing object counts as inactive, so a false result does not prove that the path exists.
  bool Active(std::string_view path) {
    SceneObject* object = world_.Find(path);
    return object && object->activeInHierarchy();
  }
  // A missing object or label gives a marker text, which keeps it distinct from a label that is
  // empty.
  std::string Text(std::string_view path) {
    SceneObject* object = world_.Find(path);
    const Label* label = object ? object->GetComponent<Label>() : nullptr;
    return label ? label->text : "<no label>";
  }
  // The texts of the message pop-ups shown, oldest first; they are closed as they are read.
  std::vector<std::string> TakeMessages() {
    // Pop-ups already marked for destruction are skipped, so a message is not taken twice. The
    // text is copied before its pop-up is destroyed, and the frame afterwards lets the world act
    // on the closing. The PopUps canvas must exist.
    std::vector<std::string> texts;
    SceneObject* canvas = world_.Find("PopUps");
    for (const auto& child : canvas->children())
      if (Message* message = child->GetComponent<Message>(); message && !child->markedForDestroy()) {
        texts.push_back(message->text->text);
        child->Destroy();
      }
    player_->Frame();
    return texts;
  }
  std::size_t Overlays() const { return UIPopUpsManager::Instance()->loadingCount(); }
  // The code of the newest mail in the embedded backend's outbox.
  std::string LastCode() const {
    // Directory order is unspecified, so the greatest path counts as the newest mail; this relies
    // on file names that sort in the order they were written.
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path() / "outbox"))
      if (entry.path().extension() == ".eml" && entry.path() > newest) newest = entry.path();
    std::ifstream in(newest);
    const std::string mail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = mail.find(" is ");
    // The code lies between the first " is " and the next full stop. In "code is 4821." the match
    // is at 4 and the stop at 12, so 12 - 4 - 4 = 4 characters are taken from position 8. A mail
    // without " is ", or no mail at all, gives an empty string.
    return at == std::string::npos ? std::string() : mail.substr(at + 4, mail.find('.', at) - at - 4);
  }

  World& world() { return world_; }
  Player& player() { return *player_; }
  ServicesManager& services() { return *services_; }
  PlayerDataManager& data() { return *data_; }
  DataFolder& folder() { return folder_; }
  // Not to be called with Backend::Off, where there is no client to refer to.
  online::OnlineClient& client() { return *client_; }
  SpotAdProvider& spot() { return *spot_; }

 private:
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((content_ / path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the library reads the folder. A file already there is replaced.
    std::ofstream(content_ / path) << text;
  }
  void WriteContent() const;

  // Declared first because content_ and folder_ are initialised from its path, and so destroyed
  // last, after everything that uses the folder.
  TempFolder temp_;
  std::filesystem::path content_;
  DataFolder folder_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  // Declared after the library, so it is destroyed before it, while the UI and the player,
  // declared later, go before the world they refer to.
  World world_;
  Input input_;
  FixedUiResources resources_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Player> player_;
  std::shared_ptr<backend::Service> service_;
  std::unique_ptr<online::OnlineClient> client_;
  // This and the four pointers below are borrowed from components that the world owns.
  BackendService* backend_ = nullptr;
  SpotAdProvider* spot_ = nullptr;
  AdsService* ads_ = nullptr;
  ServicesManager* services_ = nullptr;
  PlayerDataManager* data_ = nullptr;
};

}  // namespace crankels::testing
