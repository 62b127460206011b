// The full mix in the first stage, on the headless host drawing off-screen at 1280 x 720: six Crankels of six
// kinds, one in each room, firing at 200 visitors of every kind the stage sends, spread along their lanes and too
// tough to fall (bench_battle measures the stage's own Crankels against visitors that fall and are replaced). It
// prints the update's cost per frame (median and 99th percentile), the drawing's CPU before the GL driver, the draw
// calls, how much dearer a frame is with 2,000 visitors than with 200, and what a frame in which nothing is created
// allocates.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "support/allocation_hook.h"
#include "support/bench_support.h"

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

using bench::AllocationCount;

// A frame that made no object and started no routine, and what it allocated in each step.
struct QuietFrame {
  int frame = 0;
  long long allocations = 0;
  std::array<long long, AllocationCount::steps> bySteps{};
};

struct Costs {
  std::vector<double> update, draw, frame;
  std::vector<QuietFrame> quiet;
  int made = 0;  // frames that made an object or started a routine
  int drawCalls = 0;
};

const char* const stepNames[AllocationCount::steps] = {"between frames",
                                                       "loads, posted tasks and deliveries",
                                                       "first frames",
                                                       "contacts",
                                                       "pointer",
                                                       "updates",
                                                       "routines",
                                                       "animation",
                                                       "destruction and drawing",
                                                       "other threads"};

// The frames that allocated most, with the steps they allocated in.
void PrintWorst(const char* run, std::vector<QuietFrame> quiet, std::size_t count) {
  std::sort(quiet.begin(), quiet.end(), [](const auto& a, const auto& b) { return a.allocations > b.allocations; });
  for (std::size_t i = 0; i < count && i < quiet.size() && quiet[i].allocations > 0; ++i) {
    std::fprintf(stderr, "bench_battle_mix: %s, frame %d allocated %lld times:", run, quiet[i].frame,
                 quiet[i].allocations);
    for (int step = 0; step < AllocationCount::steps; ++step)
      if (const long long n = quiet[i].bySteps[static_cast<std::size_t>(step)])
        std::fprintf(stderr, " %lld in %s,", n, stepNames[step]);
    std::fprintf(stderr, "\n");
  }
}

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

  // With CRANKELS_ALLOCATION_SITES set, where the quiet frames allocate is printed at the end.
  const bool sites = AllocationCount::Prepare(1 << 18);
  AllocationCount::StepsFrom([](const void* world) { return static_cast<const World*>(world)->step(); }, &game.world());
  const auto measure = [&](int frames) {
    Costs costs;
    costs.quiet.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      const World& world = game.world();
      const std::uint64_t made = world.objectsMade() + world.routinesStarted();
      std::array<long long, AllocationCount::steps> steps{};
      for (int step = 0; step < AllocationCount::steps; ++step)
        steps[static_cast<std::size_t>(step)] = AllocationCount::inStep(step);
      const long long allocated = AllocationCount::count();
      AllocationCount::Begin();
      const double start = ThreadSeconds();
      host.Frame(game.world(), frameSeconds);
      AllocationCount::End();
      const long long spent = AllocationCount::count() - allocated;
      if (world.objectsMade() + world.routinesStarted() == made) {
        QuietFrame quiet{i, spent, {}};
        for (int step = 0; step < AllocationCount::steps; ++step)
          quiet.bySteps[static_cast<std::size_t>(step)] =
              AllocationCount::inStep(step) - steps[static_cast<std::size_t>(step)];
        costs.quiet.push_back(quiet);
        AllocationCount::Keep();
      } else {
        ++costs.made;
      }
      const double submit = renderer.stats().submitSeconds;
      costs.update.push_back((drawStart - start) * 1000.0);
      costs.draw.push_back((drawEnd - drawStart - submit) * 1000.0);
      costs.frame.push_back((drawEnd - start - submit) * 1000.0);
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
  std::vector<long long> counts;
  for (const QuietFrame& each : few.quiet) {
    worst = std::max(worst, each.allocations);
    if (each.allocations > 0) ++allocating;
    counts.push_back(each.allocations);
  }
  std::sort(counts.begin(), counts.end());
  std::printf("battle_mix_quiet_frame_allocations %lld allocations\n", worst);
  std::fprintf(stderr,
               "bench_battle_mix: %d visitors sent first, %zu alive at the end; %zu of %zu frames that made nothing "
               "allocated (median %lld), %d made an object or started a routine\n",
               first, alive, allocating, few.quiet.size(), counts.empty() ? 0 : counts[counts.size() / 2], few.made);
  PrintWorst("with 200", few.quiet, 3);
  PrintWorst("with 2,000", many.quiet, 3);
  if (sites) AllocationCount::Report(60, stderr);
  return 0;
}
