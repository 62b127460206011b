#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace crankels {

class GameApp;
struct RenderStats;
struct SceneLoad;

// The battle that the benchmarks measure, the same in the browser (the page's bench mode) and natively
// (bench_battle): from the main menu the first stage is loaded and its first level begun by touch, and the lanes
// are filled with 200 visitors of every type the stage sends, spread along their paths, while the Crankels fight
// them; one that dies is replaced at the start of its path between two frames.
//
// The host calls BeforeFrame and AfterFrame around each frame of the game. Of a measured frame it times the update
// (the frame up to the end of its animation step) and the drawing (the rest: the interface's layout, the sorting
// and batching and what the GL device is handed, less the device's own share where the renderer's clock can tell
// it), each on the calling thread's CPU clock where the platform has one and on the wall clock where not.
class BattleBench {
 public:
  static constexpr int enemyCount = 200;
  static constexpr int warmUpFrames = 60;
  static constexpr int measuredFrames = 240;
  // Frames for reaching the battle before the bench gives up: a minute at 60 frames a second.
  static constexpr int framesToBattle = 3600;

  struct Figures {
    double updateMs = 0;  // medians
    double drawMs = 0;
    double submitMs = 0;
    int drawCalls = 0;  // the most in a measured frame
    int fewestEnemies = 0;
  };

  explicit BattleBench(GameApp& game);
  BattleBench(const BattleBench&) = delete;
  BattleBench& operator=(const BattleBench&) = delete;
  ~BattleBench();

  void BeforeFrame();
  void AfterFrame(const RenderStats& stats);
  bool done() const { return step_ == Step::Done || !error_.empty(); }
  // Why the battle could not be reached or kept; empty while all is well.
  const std::string& error() const { return error_; }
  Figures figures() const;
  // The figures as "name value unit" lines, each name after the prefix ("battle_", "web_battle_").
  std::string Lines(const std::string& prefix) const;

 private:
  enum class Step { Menu, Loading, Continue, Ready, Starting, Battle, Done };

  bool Reachable(const char* path) const;
  bool Tap(const char* path);
  int LiveEnemies() const;
  bool PlaceEnemy(float progress);

  GameApp& game_;
  Step step_ = Step::Menu;
  int frames_ = 0;
  int finger_ = 1000;
  int liftFinger_ = 0;  // a finger pressed last frame, lifted at the next
  float liftX_ = 0;
  float liftY_ = 0;
  std::shared_ptr<SceneLoad> load_;
  int placed_ = 0;
  int warmedUp_ = 0;
  double frameStart_ = 0;
  double updateEnd_ = 0;
  Subscription updateMark_;
  std::vector<double> updates_;
  std::vector<double> draws_;
  std::vector<double> submits_;
  int drawCalls_ = 0;
  int fewestEnemies_ = enemyCount;
  std::string error_;
};

}  // namespace crankels
