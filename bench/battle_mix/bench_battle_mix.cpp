// The full mix in the first stage, on the headless host drawing off-screen at 1280 x 720: six Crankels of six
// kinds, one in each room, firing at 200 visitors of every kind the stage sends, spread along their lanes and too
// tough to fall (bench_battle measures the stage's own Crankels against visitors that fall and are replaced). It
// prints the update's cost per frame (median and 99th percentile), the drawing's CPU before the GL driver, the draw
// calls, how much dearer a frame is with 2,000 visitors than with 200, and what a frame in which nothing is created
// allocates.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"
#include "host/app/ui_drawing.h"
#include "host/headless/headless_host.h"
#include "support/bench_support.h"

// Every allocation of the process is counted, so that a frame's own can be told.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using namespace crankels;
using bench::frameSeconds;
using bench::RunUntil;
using bench::ThreadSeconds;

constexpr glm::ivec2 screenSize{1280, 720};
constexpr int measuredFrames = 600;

// A Crankel in every free room, then each of the six mutated into a kind of its own.
bool SixCrankels(GameApp& game, HeadlessHost& host) {
  GameManager* stage = GameManager::Instance();
  const House* house = stage->house.get();
  for (const Handle<Room>& room : house->rooms)
    if (room && !house->IsRoomOccupied(room->nodeNumber))
      stage->AddCrankel(room.get(), static_cast<int>(stage->crankels.size()));
  RunUntil(
      game, host, [] { return false; }, 3);
  const CrankelTypeID kinds[] = {CrankelTypeID::Laser,  CrankelTypeID::ElectricGun,   CrankelTypeID::IceBeam,
                                 CrankelTypeID::Golfer, CrankelTypeID::TeethLauncher, CrankelTypeID::DiaperSlingshot};
  const int count = static_cast<int>(stage->crankels.size());
  for (int i = 0; i < count && i < 6; ++i)
    if (HouseCrankel* crankel = stage->crankels[static_cast<std::size_t>(i)].get();
        crankel && kinds[i] != CrankelTypeID::Laser)
      stage->TransformCrankel(*crankel, kinds[i], 0, -1);
  RunUntil(
      game, host, [] { return false; }, 4);
  return count >= 6;
}

// Visitors of every kind the stage sends, each down a lane that kind may take, placed along it as the spawner
// places them, too tough to fall and with a house that does not fall either.
int SendVisitors(GameApp& game, int count) {
  GameManager* stage = GameManager::Instance();
  EnemyManager* spawner = EnemyManager::Instance();
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  if (!stage || !spawner || !levels || !levels->defaultSpawnCorrelation.asset || !stage->dataContainer) return 0;
  stage->currentHealth = 1e12f;
  std::vector<std::pair<EnemyTypeID, SpawnPoint*>> ways;
  for (const auto& [type, points] : levels->defaultSpawnCorrelation.asset->correlation)
    if (const CharacterData* data = stage->dataContainer->GetEnemyData(type); data && !data->objectTemplate.empty())
      for (SpawnPoint* point : spawner->FillLocations(points))
        if (point && point->pathToHouse) ways.emplace_back(type, point);
  if (ways.empty()) return 0;
  Random& random = game.world().random();
  int sent = 0;
  for (int i = 0; i < count; ++i) {
    const auto& [type, point] = ways[static_cast<std::size_t>(i) % ways.size()];
    SceneObject* made = stage->dataContainer->GetEnemyData(type)->objectTemplate.Instantiate(
        game.world(), spawner->enemyContainer.get(), &spawner->object().scene());
    auto* enemy = made ? made->GetComponent<LaneEnemy>() : nullptr;
    if (!enemy) continue;
    made->SetWorldPosition(point->position);
    enemy->OnPlaced(point->position);
    enemy->targetRoom = stage->house->rooms[static_cast<std::size_t>(point->targetRoomId)];
    enemy->SetUpMovement(point->goingRight, point->pathToHouse.get(),
                         glm::vec3(0, 0, random.Range(point->area.minZArea, point->area.maxZArea)));
    enemy->MoveAhead(random.Range(0.0f, 0.6f));
    if (float* health = enemy->LevelTunables().health) *health = 1e12f;
    spawner->AddExtraEnemy(enemy, point->targetRoomId);
    ++sent;
  }
  return sent;
}

struct Costs {
  std::vector<double> update, draw, frame;
  std::vector<long long> quietAllocations;  // in frames that created no object
  int drawCalls = 0;
};

double At(std::vector<double> samples, double share) {
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * static_cast<double>(samples.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  bench::BenchGame bench("bench_battle_mix", bench::ContentArgument(argc, argv), screenSize, "embedded",
                         "drawing is batched only");
  GameApp& game = bench.game();
  HeadlessHost& host = bench.host();
  // The drawing's share of a frame: from the start of the draw phase, before the renderer, to its end after it.
  double drawStart = 0;
  double drawEnd = 0;
  const Subscription before = game.world().OnPhase(FramePhase::Draw, [&] { drawStart = ThreadSeconds(); });
  Renderer& renderer = bench.Attach();
  const Subscription after = game.world().OnPhase(FramePhase::Draw, [&] { drawEnd = ThreadSeconds(); });
  if (!bench.Start()) return 1;
  Player player(game.world(), game.ui(), frameSeconds);
  if (!RunUntil(
          game, host, [] { return bench::NoLoading(); }, 20) ||
      !bench::LoadScene(game, host, "Stage1") || !bench::StartLevel(game, host, player)) {
    std::fprintf(stderr, "bench_battle_mix: the first level did not begin\n");
    return 1;
  }
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StopSpawning();
  if (!SixCrankels(game, host)) {
    std::fprintf(stderr, "bench_battle_mix: the house did not take six Crankels\n");
    return 1;
  }

  const auto measure = [&](int frames) {
    Costs costs;
    for (int i = 0; i < frames; ++i) {
      const std::size_t objects = game.world().objectCount();
      const long long allocated = allocations.load();
      const double start = ThreadSeconds();
      host.Frame(game.world(), frameSeconds);
      const double submit = renderer.stats().submitSeconds;
      costs.update.push_back((drawStart - start) * 1000.0);
      costs.draw.push_back((drawEnd - drawStart - submit) * 1000.0);
      costs.frame.push_back((drawEnd - start - submit) * 1000.0);
      if (game.world().objectCount() == objects) costs.quietAllocations.push_back(allocations.load() - allocated);
      costs.drawCalls = std::max(costs.drawCalls, renderer.stats().drawCalls);
    }
    return costs;
  };

  const int first = SendVisitors(game, 200);
  RunUntil(
      game, host, [] { return false; }, 2);
  const Costs few = measure(measuredFrames);
  SendVisitors(game, 1800);
  RunUntil(
      game, host, [] { return false; }, 2);
  const Costs many = measure(measuredFrames / 4);
  const std::size_t alive = EnemyManager::Instance() ? [&] {
    std::size_t total = 0;
    for (const auto& lane : EnemyManager::Instance()->enemiesPerRoom) total += lane.size();
    return total;
  }()
                                                      : 0;

  std::printf("battle_mix_update_ms %.3f ms\n", At(few.update, 0.5));
  std::printf("battle_mix_update_p99_ms %.3f ms\n", At(few.update, 0.99));
  std::printf("battle_mix_draw_ms %.3f ms\n", At(few.draw, 0.5));
  std::printf("battle_mix_draw_calls %d calls\n", few.drawCalls);
  std::printf("battle_mix_growth %.2f times\n", At(many.frame, 0.5) / At(few.frame, 0.5));
  long long worst = 0;
  std::size_t allocating = 0;
  for (const long long each : few.quietAllocations) {
    worst = std::max(worst, each);
    if (each > 0) ++allocating;
  }
  std::printf("battle_mix_quiet_frame_allocations %lld allocations\n", worst);
  std::fprintf(stderr,
               "bench_battle_mix: %d visitors sent first, %zu alive at the end; %zu of %zu frames that created nothing "
               "allocated\n",
               first, alive, allocating, few.quietAllocations.size());
  return 0;
}
