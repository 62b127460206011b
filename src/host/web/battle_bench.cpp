/*
 * Plays the game from its main menu into the first stage and measures what a frame of battle
 * costs. The caller puts BeforeFrame and AfterFrame around each game frame: the first moves a step
 * machine along, tops up the enemies and starts the clock, and the second turns the clock readings
 * into samples. A callback at the end of the animation phase separates update time from drawing
 * time. Failures along the way are left as text in error_.
 */
#include "host/web/battle_bench.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "game/battle/house/house.h"
#include "game/battle/house/stage_controller.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/game_info_data_container.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace crankels {

namespace {

// The page has no CPU clock of its own thread; there the wall clock stands in.
double ClockSeconds() {
#ifdef __EMSCRIPTEN__
  // Emscripten counts in milliseconds, and callers expect seconds.
  return emscripten_get_now() / 1000.0;
#else
  timespec now{};
  // CPU time of this thread leaves out time spent blocked or waiting for a turn on a core, so
  // other programs disturb the figures less.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

// Taken by value because sorting would otherwise reorder the recorded samples. An even count gives
// the upper of the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Also false while there is no pop-up manager, so nothing counts as reachable that early.
bool NoLoading() { return UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0; }

}  // namespace

BattleBench::BattleBench(GameApp& game) : game_(game) {}

BattleBench::~BattleBench() = default;

bool BattleBench::Reachable(const char* path) const {
  const SceneObject* object = game_.world().Find(path);
  return object && object->activeInHierarchy() && NoLoading() && game_.ui().Reachable(*object);
}

// Only presses the finger; the next BeforeFrame lifts it at the stored position, so the game gets
// a frame with the finger down. Each tap takes a new finger number. False means nothing was
// pressed and the caller may try again next frame.
bool BattleBench::Tap(const char* path) {
  if (!Reachable(path)) return false;
  const glm::vec2 at = *game_.ui().ScreenCenter(*game_.world().Find(path));
  liftFinger_ = ++finger_;
  liftX_ = at.x;
  liftY_ = at.y;
  game_.ui().input().Push({liftFinger_, PointerInput::Kind::Down, at});
  return true;
}

int BattleBench::LiveEnemies() const {
  const EnemyManager* enemies = EnemyManager::Instance();
  if (!enemies) return 0;
  int live = 0;
  for (const auto& lane : enemies->enemiesPerRoom)
    for (const Handle<LaneEnemy>& enemy : lane)
      if (enemy) ++live;
  return live;
}

// Places one visitor as the spawner would, on one of its type's own spawn points, a share of the way along its
// path. The types take turns, and each type's points too.
bool BattleBench::PlaceEnemy(float progress) {
  EnemyManager* enemies = EnemyManager::Instance();
  const InGameLevelManager* level = InGameLevelManager::Instance();
  const StageController* stage = StageController::Instance();
  if (!enemies || !level || !stage || !stage->dataContainer || !enemies->spawnPointsManager) return false;
  struct Kind {
    EnemyTypeID type;
    const CharacterData* data;
    const std::vector<int>* points;
  };
  std::vector<Kind> kinds;
  for (const auto& [type, points] : level->currentSpawnCorrelation) {
    const CharacterData* data = stage->dataContainer->GetEnemyData(type);
    // Types without spawn points must be left out, because the point is picked below by a
    // remainder of their number. The entries point into the level's own map, which must stay
    // unchanged until then.
    if (data && !data->objectTemplate.empty() && !points.empty()) kinds.push_back({type, data, &points});
  }
  if (kinds.empty()) return false;
  const auto turn = static_cast<std::size_t>(placed_);
  const Kind& kind = kinds[turn % kinds.size()];
  const CharacterData* data = kind.data;
  const std::vector<int>* points = kind.points;
  // With three types, placements 0 to 2 use each type's first point and 3 to 5 its second.
  // Placement 7 takes type 1 and turn 2, which is the first point again if that type has two.
  SpawnPoint* point = enemies->spawnPointsManager->At((*points)[(turn / kinds.size()) % points->size()]);
  if (!point) return false;
  World& world = game_.world();
  SceneObject* made =
      data->objectTemplate.Instantiate(world, enemies->enemyContainer.get(), &enemies->object().scene());
  LaneEnemy* enemy = made ? made->GetComponent<LaneEnemy>() : nullptr;
  if (!enemy) {
    // An object without a LaneEnemy is removed, so a failed placement leaves nothing behind in the
    // scene.
    if (made) made->Destroy();
    return false;
  }
  made->SetWorldPosition(point->position);
  made->transform().rotation = glm::quat(1, 0, 0, 0);
  // One random depth inside the point's area goes to both OnPlaced and SetUpMovement, so the enemy
  // and its path get the same shift.
  const glm::vec3 offset(0, 0, world.random().Range(point->area.minZArea, point->area.maxZArea));
  enemy->OnPlaced(point->position + offset);
  const int lane = point->targetRoomId;
  const House* house = enemies->house.get();
  if (house && lane >= 0 && static_cast<std::size_t>(lane) < house->rooms.size())
    enemy->targetRoom = house->rooms[static_cast<std::size_t>(lane)];
  enemy->SetUpMovement(point->goingRight, point->pathToHouse.get(), offset);
  enemy->type = kind.type;
  // Moving ahead comes after SetUpMovement, which hands over the path to move along.
  if (progress > 0) enemy->MoveAhead(progress);
  enemies->AddExtraEnemy(enemy, lane);
  // Counted only on success, so a failed placement does not use up a turn.
  ++placed_;
  return true;
}

void BattleBench::BeforeFrame() {
  if (done()) return;
  // The finger pressed by Tap in an earlier frame is lifted before any step can press another.
  if (liftFinger_ != 0) {
    game_.ui().input().Push({liftFinger_, PointerInput::Kind::Up, {liftX_, liftY_}});
    liftFinger_ = 0;
  }
  // The count covers the whole way from the menu to the battle, not each step alone. The names are
  // indexed by step, so they must keep the order of Step's values.
  if (++frames_ > framesToBattle && step_ != Step::Battle) {
    const char* names[] = {"the main menu", "the first stage", "the level panel", "the power-up panel", "the level"};
    error_ = std::string(names[static_cast<int>(step_)]) + " did not come within " + std::to_string(framesToBattle) +
             " frames";
    return;
  }
  switch (step_) {
    case Step::Menu:
      // Once the menu takes touches, the stage is loaded as the level menu's start would.
      if (Reachable("Menu/Main/Play")) {
        load_ = game_.world().LoadScene("Stage1");
        step_ = Step::Loading;
      }
      break;
    case Step::Loading:
      // A failed load is also done, so failure is checked separately.
      if (load_->isDone) {
        if (load_->failed) error_ = "the first stage did not load: " + load_->error;
        step_ = Step::Continue;
      }
      break;
    case Step::Continue:
      // Tap refuses until the panel can be touched, so trying every frame is also the wait for it.
      if (Tap("CharSelect/Panel/Continue")) step_ = Step::Ready;
      break;
    case Step::Ready:
      if (Tap("PowerUpSelect/Panel/Ready")) step_ = Step::Starting;
      break;
    case Step::Starting:
      if (const GameManager* stage = GameManager::Instance(); stage && stage->IsGameRunning()) {
        for (int i = LiveEnemies(); i < enemyCount; ++i) {
          // The first enemies are spread over the path instead of starting in one clump: if
          // enemyCount were 10, number 5 would start at 0.3, and none reaches 0.6.
          if (!PlaceEnemy(0.6f * static_cast<float>(i) / enemyCount)) {
            error_ = "the first stage has no visitors to place";
            return;
          }
        }
        step_ = Step::Battle;
      }
      break;
    case Step::Battle: {
      const GameManager* stage = GameManager::Instance();
      if (!stage || !stage->IsGameRunning()) {
        error_ = "the level ended while it was measured";
        return;
      }
      const int live = LiveEnemies();
      // Read before the losses are replaced, so the lowest count shows how far the crowd thinned
      // out during a frame.
      if (warmedUp_ >= warmUpFrames) fewestEnemies_ = std::min(fewestEnemies_, live);
      // Replacements start at the beginning of their path.
      for (int i = live; i < enemyCount; ++i) PlaceEnemy(0);
      break;
    }
    case Step::Done:
      break;
  }
  if (step_ == Step::Battle && warmedUp_ >= warmUpFrames) {
    // The end of the animation step marks the update's end. Systems that came into play since the last frame
    // joined that step after the mark, so it is put last again.
    updateMark_ = game_.world().OnPhase(FramePhase::Animation, [this] { updateEnd_ = ClockSeconds(); });
    // Zero means the mark has not been reached in this frame; AfterFrame drops the sample if it is
    // still zero.
    updateEnd_ = 0;
    // Started last, so the taps and placements above are not measured.
    frameStart_ = ClockSeconds();
  }
}

void BattleBench::AfterFrame(const RenderStats& stats) {
  if (done() || step_ != Step::Battle) return;
  if (warmedUp_ < warmUpFrames) {
    ++warmedUp_;
    return;
  }
  const double end = ClockSeconds();
  // BeforeFrame registers the mark anew for each measured frame, so the old one has to go.
  updateMark_.Cancel();
  if (updateEnd_ == 0) return;
  updates_.push_back((updateEnd_ - frameStart_) * 1000.0);
  // Submission is taken out of the drawing time and kept by itself. A start at 0, a mark at 0.004,
  // an end at 0.010 and 0.002 of submission give 4, 4 and 2 ms.
  draws_.push_back((end - updateEnd_ - stats.submitSeconds) * 1000.0);
  submits_.push_back(stats.submitSeconds * 1000.0);
  // Draw calls keep their peak, while the times are reported as medians.
  drawCalls_ = std::max(drawCalls_, stats.drawCalls);
  if (static_cast<int>(updates_.size()) >= measuredFrames) step_ = Step::Done;
}

BattleBench::Figures BattleBench::figures() const {
  return {Median(updates_), Median(draws_), Median(submits_), drawCalls_, fewestEnemies_};
}

std::string BattleBench::Lines(const std::string& prefix) const {
  const Figures shown = figures();
  std::string lines;
  // Every value passes as a double, so counts use %.0f to print without decimals. Each format must
  // take the prefix, the name and the value in that order.
  const auto line = [&](const char* name, double value, const char* format) {
    char text[128];
    std::snprintf(text, sizeof text, format, prefix.c_str(), name, value);
    lines += text;
  };
  line("update_ms", shown.updateMs, "%s%s %.3f ms\n");
  line("draw_ms", shown.drawMs, "%s%s %.3f ms\n");
#ifndef __EMSCRIPTEN__
  // The page's clock cannot tell the GL's share from the drawing.
  line("submit_ms", shown.submitMs, "%s%s %.3f ms\n");
#endif
  line("draw_calls", shown.drawCalls, "%s%s %.0f calls\n");
  line("fewest_enemies", shown.fewestEnemies, "%s%s %.0f enemies\n");
  return lines;
}

}  // namespace crankels
