/*
 * Plays the game with random touches until the game time is used up or a first fault is found.
 * RunMonkey checks the arguments, loads the sprites and picks the data folder, then hands over to
 * Monkey, whose loop alternates one random action with one check. Actions push input into the app
 * and advance it frame by frame through Step, which also keeps the game clock. Checks and the log
 * listener write to one shared fault text, and a text there ends the loop. All choices draw from
 * one seeded generator, so adding, removing or reordering a draw changes everything a given seed
 * plays afterwards.
 */
#include "monkey.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "backend/embedded/embedded_transport.h"
#include "backend/server/http_server.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"
#include "game/battle/house/house_crankel.h"
#include "game/data/data_between_scenes.h"
#include "game/data/power_up_type.h"
#include "game/player/player_data_manager.h"
#include "host/app/game_app.h"
#include "screen_checks.h"

namespace crankels {

namespace {

// The screens a phone or tablet may have, from 4:3 to 21:9, switched between now and then.
constexpr std::array<glm::vec2, 5> screenSizes{{{1280, 720}, {1024, 768}, {2400, 1080}, {2560, 1080}, {960, 540}}};
constexpr float frameSeconds = 1.0f / 30.0f;
// How long a screen may offer no control that a touch can reach before the run calls it a trap. A loading
// overlay or a film may hold the screen for a while; none holds it this long.
constexpr double trappedGameSeconds = 120;
// Both limits must be passed before a screen counts as a trap. Step does not wait for the clock,
// so 120 seconds of game time can go by in far less real time, too soon for anything that runs on
// the real clock.
constexpr auto trappedRealTime = std::chrono::seconds(20);
// Texts typed into whatever field has the focus: plain, accented, long, and odd.
constexpr std::array<const char*, 7> typedTexts{
    "abuela", "ñandú@correo.es", "12345678", "x", "  ", "Großvater\"'<>;--", "a very long alias that goes on and on"};

// The backend the game talks to over loopback, which the run can take down and bring back on the same port.
class LoopbackBackend {
 public:
  explicit LoopbackBackend(const std::filesystem::path& folder)
      : service_(backend::EmbeddedTransport::OpenFolder(folder)) {
    Up();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool up() const { return server_ != nullptr; }
  // Only the server goes. The service stays, so what it holds is there again after the next Up.
  void Down() { server_.reset(); }
  // The first call passes port 0 and keeps the port the server reports. Later calls ask for that
  // same port, so the url the game was given stays right. Call it only while the backend is down.
  void Up() {
    backend::ServerOptions options;
    options.port = port_;
    options.threads = 2;
    server_ = std::make_unique<backend::HttpServer>(*service_, options);
    server_->Start();
    port_ = server_->port();
  }

 private:
  std::shared_ptr<backend::Service> service_;
  // Declared after the service it refers to, so it is destroyed first.
  std::unique_ptr<backend::HttpServer> server_;
  unsigned short port_ = 0;
};

// Names a scratch folder and removes it with all its contents at the end. Copying is off because
// two owners would delete the same folder.
class ScratchData {
 public:
  explicit ScratchData(std::uint64_t seed) {
    // The random part keeps two runs of the same seed out of each other's folder. It has no part
    // in the touches, which come from the seed alone.
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() /
            ("crankels-monkey-" + std::to_string(seed) + "-" + std::to_string(entropy()));
  }
  ~ScratchData() {
    // An exception leaving a destructor would end the program, so a failed removal is reported
    // here and dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchData(const ScratchData&) = delete;
  ScratchData& operator=(const ScratchData&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool Finite(const glm::vec3& value) {
  return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// Searches depth first and tests a parent before its children, so a bad position is reported at
// the highest object that has it. Returns null when the whole tree is finite.
const SceneObject* FirstNotFinite(const SceneObject& object) {
  if (!Finite(object.WorldPosition())) return &object;
  for (const auto& child : object.children())
    if (const SceneObject* found = FirstNotFinite(*child)) return found;
  return nullptr;
}

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, std::filesystem::path dataDir)
      : options_(options), dataDir_(std::move(dataDir)), random_(options.seed) {}

  int Run() {
    const int listener = Log::AddListener([this](LogLevel level, std::string_view line) {
      // Only the first error is kept, since later ones are often its consequences.
      if (level == LogLevel::Error && fault_.empty()) fault_ = "a logged error: " + std::string(line);
    });
    // The backend has to exist before StartGame, which reads its url.
    if (options_.online) backend_ = std::make_unique<LoopbackBackend>(dataDir_ / "server");
    const bool started = StartGame();
    if (started && options_.save == "advanced") Advance();
    while (started && fault_.empty() && gameSeconds_ < options_.minutes * 60) {
      Act();
      Check();
    }
    // The report names the active scene, so it comes before the app is destroyed.
    Report(started);
    Log::RemoveListener(listener);
    app_.reset();
    DataBetweenScenes::Reset();
    return fault_.empty() && started ? 0 : 1;
  }

 private:
  // Also used for restarts. The old app goes before the shared state is reset and the new app is
  // built, so two never overlap. The data folder stays the same, so a restart continues from the
  // saved progress. The seed moves on by one each time: seed 7 plays as 9 after two restarts.
  bool StartGame() {
    app_.reset();
    DataBetweenScenes::Reset();
    GameOptions options;
    options.contentDir = options_.contentDir;
    options.dataDir = dataDir_ / "game";
    options.seed = options_.seed + restarts_;
    options.backend = backend_ ? backend_->url() : "off";
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, screen_);
    std::string error;
    if (!app_->Start(error)) {
      fault_ = "the game does not start: " + error;
      return false;
    }
    Step(frameSeconds);
    return true;
  }

  // Gives the player coins, the first stage's levels and some of every power-up, as a player who has played a
  // while has them.
  void Advance() {
    // Waits at most 300 frames, 10 seconds of game time, for the player data. Instance may be null
    // in the first frames, so it is tested before use.
    for (int i = 0; i < 300 && !(PlayerDataManager::Instance && PlayerDataManager::Instance->DataIsReady()); ++i)
      Step(frameSeconds);
    PlayerDataManager* data = PlayerDataManager::Instance;
    if (!data) return;
    data->UpdateMoneyQuantity(900);
    data->UpdateStoryLevel({.level = 3, .stage = 1});
    for (const PowerUpTypeID powerUp : allPowerUps) data->UpdatePowerUpsQuantity(powerUp, 3);
    data->SavePlayerData();
  }

  void Step(float seconds) {
    app_->Frame(seconds);
    gameSeconds_ += seconds;
    reached_.insert(app_->world().activeScene().name());
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Step(frameSeconds);
  }

  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  // Gives 0 to count - 1, so Below(3) is 0, 1 or 2. The count must be at least 1, which is why
  // callers test a list for empty first.
  int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  glm::vec2 AnyPoint() { return {Uniform(0, screen_.x), Uniform(0, screen_.y)}; }

  // The controls a touch can reach now: usable selectables, and whatever else takes a tap (a selection screen's
  // slots and cards, for one).
  std::vector<const SceneObject*> LiveControls() {
    std::vector<const SceneObject*> live;
    for (const Component* component : app_->world().FindComponents<Component>()) {
      const auto* handler = dynamic_cast<const PointerHandler*>(component);
      if (!handler || (handler->pointerEvents() & (kPointerClick | kPointerDown)) == 0) continue;
      if (const auto* control = dynamic_cast<const Selectable*>(component); control && !control->interactable) continue;
      if (app_->ui().Reachable(component->object())) live.push_back(&component->object());
    }
    return live;
  }

  // The limits add up, so each share is the gap to the one before: 60% control taps, 10% taps
  // anywhere, 12% drags, down to 0.3% restarts. A roll of 951 restarts the game, and 953 or more
  // just waits.
  void Act() {
    const int roll = Below(1000);
    if (roll < 600) return TapControl();
    if (roll < 700) return Tap(AnyPoint());
    if (roll < 820) return DragSomething();
    if (roll < 860) return TwoFingers();
    if (roll < 900) return TypeText();
    if (roll < 920) return Resize();
    if (roll < 940) return Step(Uniform(0.2f, 2.0f));  // a long frame, as after a stall
    if (roll < 950) return ToggleBackend();
    if (roll < 953) return Restart();
    Frames(1 + Below(90));  // waits, watching
  }

  void TapControl() {
    const std::vector<const SceneObject*> live = LiveControls();
    // Waiting still moves the game clock, which lets a loading screen finish and a real trap run
    // out its time.
    if (live.empty()) return Frames(10);
    const auto centre = app_->ui().ScreenCenter(*live[static_cast<std::size_t>(Below(static_cast<int>(live.size())))]);
    if (centre) Tap(*centre);
    Frames(Below(20));
  }

  void Tap(glm::vec2 at) {
    // Every touch gets a new finger number, and down and up fall in different frames.
    const int finger = nextFinger_++;
    app_->input().Push({finger, PointerInput::Kind::Down, at});
    Frames(1 + Below(3));
    app_->input().Push({finger, PointerInput::Kind::Up, at});
    Step(frameSeconds);
  }

  // From a Crankel when there is one on screen (to a room, or anywhere), from a control (a slider, a list),
  // or from anywhere; now and then the touch is cancelled half way, as when a call comes in.
  void DragSomething() {
    glm::vec2 from = AnyPoint();
    const std::vector<HouseCrankel*> crankels = app_->world().FindComponents<HouseCrankel>();
    const Camera* camera = Camera::Main(app_->world());
    if (!crankels.empty() && camera && Below(2) == 0) {
      const glm::vec3 screen = camera->WorldToScreenPoint(
          crankels[static_cast<std::size_t>(Below(static_cast<int>(crankels.size())))]->object().WorldPosition() +
          glm::vec3(0, 1.5f, 0));
      // The camera counts y from the bottom and touches count from the top: on a screen 720 high,
      // 200 becomes 520.
      from = {screen.x, screen_.y - screen.y};
    } else if (const auto live = LiveControls(); !live.empty() && Below(2) == 0) {
      if (const auto centre =
              app_->ui().ScreenCenter(*live[static_cast<std::size_t>(Below(static_cast<int>(live.size())))]))
        from = *centre;
    }
    const glm::vec2 to = AnyPoint();
    const int steps = 2 + Below(30);
    const int finger = nextFinger_++;
    app_->input().Push({finger, PointerInput::Kind::Down, from});
    Step(frameSeconds);
    for (int i = 1; i <= steps; ++i) {
      // With 4 steps the first move lies a quarter of the way along and the last exactly on the
      // target.
      app_->input().Push({finger, PointerInput::Kind::Move, from + (to - from) * (static_cast<float>(i) / steps)});
      Step(frameSeconds);
    }
    const bool cancelled = Below(8) == 0;
    app_->input().Push({finger, cancelled ? PointerInput::Kind::Cancel : PointerInput::Kind::Up, to});
    Step(frameSeconds);
  }

  // Two fingers at once: a pinch or a spread, or two taps together.
  void TwoFingers() {
    const glm::vec2 centre = AnyPoint();
    const glm::vec2 apart{Uniform(20, 300), Uniform(-100, 100)};
    const float grow = Uniform(0.3f, 2.5f);
    const int a = nextFinger_++, b = nextFinger_++;
    app_->input().Push({a, PointerInput::Kind::Down, centre - apart});
    app_->input().Push({b, PointerInput::Kind::Down, centre + apart});
    Step(frameSeconds);
    for (int i = 1; i <= 10; ++i) {
      // Goes evenly from 1 to grow: for 2.5 it is 1.75 at step 5 and 2.5 at step 10, where the
      // fingers then lift. The pinch amounts, 0.15 each, add up to the same 1.5.
      const float scale = 1.0f + (grow - 1.0f) * static_cast<float>(i) / 10.0f;
      app_->input().Push({a, PointerInput::Kind::Move, centre - apart * scale});
      app_->input().Push({b, PointerInput::Kind::Move, centre + apart * scale});
      app_->input().PushPinch((grow - 1.0f) / 10.0f);
      Step(frameSeconds);
    }
    app_->input().Push({a, PointerInput::Kind::Up, centre - apart * grow});
    app_->input().Push({b, PointerInput::Kind::Up, centre + apart * grow});
    Step(frameSeconds);
  }

  void TypeText() {
    app_->input().PushText(typedTexts[static_cast<std::size_t>(Below(static_cast<int>(typedTexts.size())))]);
    if (Below(3) == 0) app_->input().PushKey({Key::Backspace});
    if (Below(4) == 0) app_->input().PushKey({Key::Enter});
    if (Below(10) == 0) app_->input().PushKey({Key::Escape});  // the phone's back key
    Step(frameSeconds);
  }

  void Resize() {
    screen_ = screenSizes[static_cast<std::size_t>(Below(static_cast<int>(screenSizes.size())))];
    // A notch on one side now and then.
    const glm::vec4 insets = Below(3) == 0 ? glm::vec4(Uniform(0, 90), 0, 0, 0) : glm::vec4(0.0f);
    app_->Feed({}, screen_, insets);
    Step(frameSeconds);
  }

  void ToggleBackend() {
    if (!backend_) return;
    backend_->up() ? backend_->Down() : backend_->Up();
    Step(frameSeconds);
  }

  void Restart() {
    ++restarts_;
    // A restart always finds the backend up. If the start fails, the fault text it leaves ends the
    // run.
    if (backend_ && !backend_->up()) backend_->Up();
    StartGame();
  }

  void Check() {
    if (!fault_.empty()) return;
    World& world = app_->world();
    // The walks over every object are the costly checks; a few frames apart is soon enough.
    if (++checks_ % 8 != 0) return;
    for (const auto& scene : world.scenes())
      for (const auto& root : scene->roots())
        if (const SceneObject* bad = FirstNotFinite(*root)) {
          fault_ = "the position of " + ObjectPath(*bad) + " is not a number";
          return;
        }
    if (const PlayerDataManager* data = PlayerDataManager::Instance) {
      const PlayerData& record = data->playerData();
      if (record.money < 0) fault_ = "the coins are " + std::to_string(record.money);
      for (const auto& [powerUp, count] : record.powerUpsQuantity)
        if (count < 0)
          fault_ =
              "the stock of power-up " + std::to_string(static_cast<int>(powerUp)) + " is " + std::to_string(count);
    }
    CheckTrapped();
  }

  void CheckTrapped() {
    const auto now = std::chrono::steady_clock::now();
    const std::string scene = app_->world().activeScene().name();
    // Any live control or a change of scene starts both clocks again. The stored scene is empty at
    // first, so the first call sets them.
    if (!LiveControls().empty() || scene != trappedScene_) {
      trappedScene_ = scene;
      trappedSince_ = gameSeconds_;
      trappedSinceReal_ = now;
      return;
    }
    if (gameSeconds_ - trappedSince_ > trappedGameSeconds && now - trappedSinceReal_ > trappedRealTime) {
      // What takes a touch in the middle of the screen says what stands in the way.
      const Graphic* top = app_->ui().Raycast(screen_ * 0.5f);
      fault_ = "no touch can leave this screen of " + scene +
               " (in the middle of the screen: " + (top ? ObjectPath(top->object()) : std::string("nothing")) + ")";
    }
  }

  void Report(bool started) {
    std::string scenes;
    for (const std::string& scene : reached_) scenes += (scenes.empty() ? "" : ", ") + scene;
    std::printf("playtest monkey: seed %llu, %s save, %.1f minutes of game time, %d restarts\n",
                static_cast<unsigned long long>(options_.seed), options_.save.c_str(), gameSeconds_ / 60, restarts_);
    std::printf("scenes reached: %s\n", scenes.c_str());
    if (!started || !fault_.empty()) {
      const std::string where = app_ ? app_->world().activeScene().name() : std::string("start");
      std::fprintf(stderr, "playtest monkey: FAULT in %s after %.1f s: %s\n", where.c_str(), gameSeconds_,
                   fault_.c_str());
      std::fprintf(stderr, "replay: playtest monkey --seed %llu --minutes %g --save %s%s\n",
                   static_cast<unsigned long long>(options_.seed), options_.minutes, options_.save.c_str(),
                   options_.online ? "" : " --offline");
    }
  }

  const MonkeyOptions& options_;
  std::filesystem::path dataDir_;
  std::mt19937_64 random_;
  FixedUiResources resources_;
  std::unique_ptr<LoopbackBackend> backend_;
  std::unique_ptr<GameApp> app_;
  glm::vec2 screen_ = screenSizes[0];
  double gameSeconds_ = 0;
  int nextFinger_ = 1;
  int restarts_ = 0;
  long checks_ = 0;
  std::string fault_;
  std::set<std::string> reached_;
  std::string trappedScene_;
  double trappedSince_ = 0;
  std::chrono::steady_clock::time_point trappedSinceReal_ = std::chrono::steady_clock::now();
};

}  // namespace

int RunMonkey(const MonkeyOptions& options) {
  if (options.save != "fresh" && options.save != "advanced") {
    std::fprintf(stderr, "playtest monkey: --save must be fresh or advanced, not '%s'\n", options.save.c_str());
    return 2;
  }
  // Written as a negation so that a value that is not a number is refused too.
  if (!(options.minutes > 0)) {
    std::fprintf(stderr, "playtest monkey: --minutes must be more than 0\n");
    return 2;
  }
  std::error_code code;
  if (!std::filesystem::is_directory(options.contentDir / "scenes", code)) {
    std::fprintf(stderr, "playtest monkey: no content folder at %s\n", options.contentDir.string().c_str());
    return 2;
  }
  if (!std::filesystem::is_directory(options.bakedDir, code)) {
    std::fprintf(stderr, "playtest monkey: no baked atlases at %s\n", options.bakedDir.string().c_str());
    return 2;
  }
  std::vector<std::string> problems;
  SpriteCatalog::LoadFolder(options.bakedDir.string(), problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "playtest monkey: %s\n", problem.c_str());
  if (!problems.empty()) return 2;
  Log::SetQuiet(true);
  // Declared before the monkey, so the folder is removed only after the game and the backend using
  // it are gone. A folder given by the caller is left in place.
  std::unique_ptr<ScratchData> scratch;
  std::filesystem::path dataDir = options.dataDir;
  if (dataDir.empty()) {
    scratch = std::make_unique<ScratchData>(options.seed);
    dataDir = scratch->path();
  }
  Monkey monkey(options, dataDir);
  return monkey.Run();
}

}  // namespace crankels
