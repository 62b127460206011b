#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/scene/world.h"
#include "game/player/backend_service.h"
#include "game/player/fake_backend.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "support/temp_folder.h"

namespace crankels::testing {

constexpr float frameSeconds = 1.0f / 60.0f;

// A data folder whose writes fail while `failWrites` is set, as on a full disk, and that tells whether the
// last write of each file reached the disk.
class FlakyFolder : public DataFolder {
 public:
  using DataFolder::DataFolder;
  bool failWrites = false;
  std::function<void(std::string_view name, bool ok)> onWrite;

  bool Replace(std::string_view name, std::string_view bytes) override {
    const bool ok = !failWrites && DataFolder::Replace(name, bytes);
    if (onWrite) onWrite(name, ok);
    return ok;
  }
  bool Remove(std::string_view name) override {
    if (failWrites) {
      if (onWrite) onWrite(name, false);
      return false;
    }
    const bool removed = DataFolder::Remove(name);
    if (onWrite) onWrite(name, true);
    return removed;
  }
};

// One run of the game's player layer: a world with the persistent services object on a fake backend. The
// server and the data folder outlive it, so a test restarts the game by making a new one.
class GameRun {
 public:
  using MakeClient = std::function<std::unique_ptr<online::OnlineClient>(World&)>;

  GameRun(FakeServer& server, DataFolder& folder, bool backendOn = true, bool startOnline = true,
          bool holdStart = false)
      : GameRun(
            folder,
            [&server, startOnline, holdStart](World& world) {
              auto client = std::make_unique<FakeClient>(server, world);
              client->startOnline = startOnline;
              client->holdStart = holdStart;
              return client;
            },
            backendOn) {}

  GameRun(DataFolder& folder, const MakeClient& makeClient, bool backendOn = true)
      : world_(std::make_unique<World>()), client_(makeClient(*world_)) {
    SceneObject& object = world_->CreateObject("Services");
    backend_ = &object.AddComponent<BackendService>(backendOn ? client_.get() : nullptr, &folder);
    services_ = &object.AddComponent<ServicesManager>(backend_, nullptr);
    SceneObject& data = world_->CreateObject("PlayerData");
    manager_ = &data.AddComponent<PlayerDataManager>(*services_, folder);
  }
  // The client goes first: its worker may still hand answers to the world until it has ended.
  ~GameRun() {
    manager_ = nullptr;
    client_.reset();
    world_.reset();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world_->Frame(frameSeconds);
  }
  // Steps until the manager is ready and nothing is left to deliver, or gives up after a while.
  void Settle(int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      world_->Frame(frameSeconds);
      if (i > 2 && manager_->DataIsReady()) return;
    }
  }
  // Steps in real time, for a client whose answers come from another thread, until the condition holds.
  bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      world_->Frame(frameSeconds);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  World& world() { return *world_; }
  FakeClient& client() { return dynamic_cast<FakeClient&>(*client_); }
  online::OnlineClient& onlineClient() { return *client_; }
  BackendService& backend() { return *backend_; }
  ServicesManager& services() { return *services_; }
  PlayerDataManager& manager() { return *manager_; }

 private:
  std::unique_ptr<World> world_;
  std::unique_ptr<online::OnlineClient> client_;
  BackendService* backend_ = nullptr;
  ServicesManager* services_ = nullptr;
  PlayerDataManager* manager_ = nullptr;
};

}  // namespace crankels::testing
