#include "balance_bots.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/selection/selection_cards.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"
#include "screen_checks.h"

namespace crankels {

std::string_view BotName(BotKind kind) {
  switch (kind) {
    case BotKind::Steady:
      return "steady";
    case BotKind::ReadyOnly:
      return "ready";
    case BotKind::DragOnly:
      return "drag";
    case BotKind::Tap4:
      return "tap4";
    case BotKind::Tap1:
      return "tap1";
  }
  return "?";
}

bool BotForTapLevels(BotKind kind) { return kind == BotKind::Tap4 || kind == BotKind::Tap1; }

int EndlessStage(GameMode mode, int level, int stageAmount) {
  if (level <= 0 || stageAmount <= 0) return 0;
  if (mode == GameMode::Survival) {
    // The survival's stages by the last digit of the level won, as the stage controller sets them.
    static constexpr int stages[10] = {0, 1, 1, 2, 2, 0, 1, 2, 2, 2};
    return std::min(stages[(level + 1) % 10], stageAmount - 1);
  }
  // Infinite and tap-infinite move on a stage every fifth level.
  return (level / 5) % stageAmount;
}

namespace {

constexpr glm::vec2 screenSize{1280, 720};
// The longest a level may take before the run counts as stuck.
constexpr float levelLimitSeconds = 420;
constexpr float stuckSeconds = 60;
// The steady bot's pace.
constexpr float gestureSeconds = 1.5f;

// What the gallery tells a player of each visitor: the damage types that hurt it more and less.
struct Weakness {
  std::vector<WeaponType> weak;
  std::vector<WeaponType> strong;
};

const std::map<EnemyTypeID, Weakness>& Gallery() {
  using W = WeaponType;
  static const std::map<EnemyTypeID, Weakness> known{
      {EnemyTypeID::Girl, {{W::Poison}, {}}},          {EnemyTypeID::Goo, {{W::Fire}, {W::Poison}}},
      {EnemyTypeID::Mole, {{W::Electric}, {W::Fire}}}, {EnemyTypeID::Bee, {{W::Electric, W::Ice}, {}}},
      {EnemyTypeID::Nose, {{W::Ice}, {W::Poison}}},    {EnemyTypeID::Hooligan, {{W::Ice}, {W::Fire}}},
      {EnemyTypeID::Rat, {{W::Fire}, {W::Poison}}},    {EnemyTypeID::Lemur, {{W::Poison}, {W::Electric}}},
      {EnemyTypeID::IceCart, {{W::Fire}, {W::Ice}}},   {EnemyTypeID::Avocado, {{W::Poison}, {W::Normal}}},
      {EnemyTypeID::Clock, {{W::Electric}, {W::Ice}}},
  };
  return known;
}

// How far each type reaches, as the gallery tells it; the Golfer's ball runs the whole lane.
float Reach(CrankelTypeID type) {
  switch (type) {
    case CrankelTypeID::FlameThrower:
      return 5;
    case CrankelTypeID::ElectricGun:
      return 11;
    case CrankelTypeID::Golfer:
      return 40;
    case CrankelTypeID::WaveImpact:
      return 6;
    case CrankelTypeID::DiaperSlingshot:
      return 13;
    case CrankelTypeID::IceBeam:
      return 10;
    default:
      return 9;
  }
}

bool Has(const std::vector<WeaponType>& list, WeaponType type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

float Multiplier(const std::vector<WeaponType>& weak, const std::vector<WeaponType>& strong, WeaponType type) {
  if (Has(weak, type)) return 2.0f;
  if (Has(strong, type)) return 0.4f;
  return 1.0f;
}

bool Shown(const Handle<SceneObject>& object) { return object && object->activeInHierarchy(); }

// CRANKELS_BALANCE_TRACE=1 prints every gesture of every run, for following a bot's play.
bool Tracing() {
  static const bool on = std::getenv("CRANKELS_BALANCE_TRACE") != nullptr;
  return on;
}
template <typename... Args>
void Trace(const char* format, Args... args) {
  if (!Tracing()) return;
  std::printf(format, args...);
  std::printf("\n");
  std::fflush(stdout);
}

// One run of the game on the headless host, in a data folder of its own.
class Run {
 public:
  Run(const BalanceJob& job, const std::filesystem::path& contentDir)
      : job_(job), frame_(1.0f / static_cast<float>(std::max(1, job.framesPerSecond))) {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() /
              ("crankels-balance-" + std::to_string(entropy()) + "-" + std::to_string(job.seed));
    DataBetweenScenes::Reset();
    DataBetweenScenes::Mode = job.endless != GameMode::None ? job.endless
                              : job.tapLevel                ? GameMode::Tap
                                                            : GameMode::Story;
    DataBetweenScenes::StageNumber = job.stage;
    DataBetweenScenes::LevelNumber = job.endless != GameMode::None ? job.endlessLevel : job.level;
    Screen::Set(glm::ivec2(screenSize));
    GameOptions options;
    options.contentDir = contentDir;
    options.dataDir = folder_;
    options.backend = "off";
    options.language = "English";
    options.seed = job.seed;
    options.scene = job.tapLevel ? scenes::TapStage(job.stage) : scenes::Stage(job.stage);
    ownedApp_ = std::make_unique<GameApp>(options, resources_);
    ownedApp_->Feed({}, screenSize);
    ownedPlayer_ = std::make_unique<Player>(ownedApp_->world(), ownedApp_->ui(), frame_);
    app_ = ownedApp_.get();
    player_ = ownedPlayer_.get();
  }
  // A run on a game that is already going, with the stage of the level to play open: its frames are the player's.
  Run(const BalanceJob& job, GameApp& app, Player& player)
      : job_(job), frame_(1.0f / static_cast<float>(std::max(1, job.framesPerSecond))), app_(&app), player_(&player) {}
  ~Run() {
    if (!ownedApp_) return;
    ownedPlayer_.reset();
    ownedApp_.reset();
    DataBetweenScenes::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  BalanceResult Play() {
    BalanceResult result;
    std::string error;
    if (!app_->Start(error)) {
      result.error = error;
      return result;
    }
    if (job_.endless != GameMode::None && !ToEndlessLevel(result.error)) return result;
    return PlayOpenLevel();
  }

  // The open stage's level, from its level-information panel (or a tap level's start panel) to its end.
  BalanceResult PlayOpenLevel() {
    BalanceResult result;
    if (!ThroughSelection(result.error)) return result;
    GameManager* stage = GameManager::Instance();
    float clock = 0;
    int kills = 0;
    float lastKill = now_;
    float nextHealthTrace = now_;
    if (job_.onlyType)
      Trace("%s alone (seed %llu)", std::string(boost::describe::enum_to_string(*job_.onlyType, "?")).c_str(),
            static_cast<unsigned long long>(job_.seed));
    while (stage->IsGameRunning()) {
      if (now_ >= nextHealthTrace) {
        Trace("%.1f health %.0f, DNA %d, kills %d", now_ - begun_, stage->currentHealth, stage->currentCurrency,
              stage->currentLevelKillCount);
        nextHealthTrace = now_ + 10;
      }
      // A minute without a kill while the house still stands: nobody is left who can reach the visitors.
      if (stage->currentLevelKillCount != kills) {
        kills = stage->currentLevelKillCount;
        lastKill = now_;
      }
      if (clock > levelLimitSeconds || now_ - lastKill > stuckSeconds) {
        Trace("%.1f stalled (seed %llu)", now_ - begun_, static_cast<unsigned long long>(job_.seed));
        Dump();
        result.stalled = true;
        result.seconds = clock;
        return result;
      }
      const float before = now_;
      Act();
      if (now_ == before) Step();
      clock = now_ - begun_;
      stage = GameManager::Instance();
      if (!stage) {
        result.error = "the stage went away";
        return result;
      }
    }
    result.won = stage->won;
    if (result.won) {
      Trace("%.1f won with health %.0f", now_ - begun_, stage->currentHealth);
      Dump();
    }
    if (!result.won) {
      Trace("%.1f lost (seed %llu)", now_ - begun_, static_cast<unsigned long long>(job_.seed));
      Dump();
    }
    const float maxHealth = std::max(1.0f, stage->shown.maxHealth);
    result.healthLeft = result.won ? std::clamp(stage->currentHealth / maxHealth, 0.0f, 1.0f) : 0.0f;
    result.seconds = now_ - begun_;
    return result;
  }

 private:
  World& world() { return app_->world(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      app_->Frame(frame_);
      now_ += frame_;
      if (Tracing()) CountRoomDamage();
    }
  }
  // Each room's damage over the run, for the trace (a room's own count starts again when it shatters).
  void CountRoomDamage() {
    GameManager* stage = GameManager::Instance();
    if (!stage || !stage->house) return;
    for (const Handle<Room>& handle : stage->house->rooms) {
      const Room* room = handle.get();
      if (!room) continue;
      float& seen = roomDamageSeen_[room->nodeNumber];
      roomDamage_[room->nodeNumber] +=
          room->receivedDamage >= seen ? room->receivedDamage - seen : room->receivedDamage;
      seen = room->receivedDamage;
    }
  }
  bool Until(const std::function<bool()>& condition, float seconds) {
    for (float waited = 0; !condition(); waited += frame_) {
      if (waited > seconds) return false;
      Step();
    }
    return true;
  }
  bool Tap(std::string_view path, std::string& error) {
    if (player_->Tap(path)) {
      now_ += 2 * frame_;
      return true;
    }
    error = player_->error();
    return false;
  }
  // A tap on an interface object itself: several cards and picks share one name, so a path would not do.
  bool TapObject(SceneObject& object, std::string& error) {
    if (!object.activeInHierarchy() || !app_->ui().Reachable(object)) {
      error = "'" + ObjectPath(object) + "' is hidden, covered or off the screen";
      return false;
    }
    player_->TapAt(*app_->ui().ScreenCenter(object));
    now_ += 2 * frame_;
    return true;
  }
  bool NotLoading() const {
    const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
    return popUps && popUps->loadingCount() == 0;
  }

  // An endless level past the first: the save is put where a player who won the levels before would have it, and
  // the scene opened again on it, as the tower's button opens it.
  bool ToEndlessLevel(std::string& error) {
    if (job_.endlessLevel == 0) return true;
    Step(2);
    PlayerDataManager* data = PlayerDataManager::Instance;
    if (!data) {
      error = "no player data to put the endless level in";
      return false;
    }
    const PlayerData::InfiniteData saved{job_.endlessLevel, job_.stage};
    if (job_.endless == GameMode::Survival) data->UpdateSurvivalData(saved);
    if (job_.endless == GameMode::Infinite) data->UpdateInfiniteData(saved);
    if (job_.endless == GameMode::TapInfinite) data->UpdateTapInfiniteData(saved);
    data->ApplyDataCartToPlayerData();
    world().LoadScene(job_.tapLevel ? scenes::TapStage(job_.stage) : scenes::Stage(job_.stage));
    Step(3);
    return true;
  }

  // The level-information panel (with the roster chosen when the level leaves it open), then the power-up
  // screen's ready button, and on through the countdown.
  bool ThroughSelection(std::string& error) {
    if (!Until([this] { return GameManager::Instance() && NotLoading(); }, 10)) {
      error = "the stage did not open";
      return false;
    }
    if (job_.tapLevel) return ThroughTapStart(error);
    if (!Until([] { return CharSelectManager::Instance && Shown(CharSelectManager::Instance->charSelect); }, 5)) {
      error = "the level-information panel did not open";
      return false;
    }
    Step(10);
    const InGameLevelManager* levels = InGameLevelManager::Instance();
    if (levels && !levels->currentLevelSetup.disableCrankelSelection && !PickRoster(error)) return false;
    if (!Tap("CharSelect/Panel/Continue", error)) return false;
    if (!Until([this] { return !Shown(CharSelectManager::Instance->charSelect) && NotLoading(); }, 3)) {
      error = "the level-information panel stayed";
      return false;
    }
    Step(5);
    if (!Tap("PowerUpSelect/Panel/Ready", error)) return false;
    if (!Until([] { return GameManager::Instance()->IsGameRunning(); }, 8)) {
      error = "the level did not begin";
      return false;
    }
    begun_ = now_;
    return true;
  }

  // A tap level begins from the ready button of its start panel.
  bool ThroughTapStart(std::string& error) {
    for (float waited = 0; waited < 10; waited += frame_) {
      GameManager* stage = GameManager::Instance();
      if (stage && stage->IsGameRunning()) {
        begun_ = now_;
        return true;
      }
      for (const char* ready : {"StageUI/Start/Board/Ready"}) {
        std::string ignored;
        if (world().Find(ready) && world().Find(ready)->activeInHierarchy() && Tap(ready, ignored)) break;
      }
      Step();
    }
    error = "the tap level did not begin";
    return false;
  }

  // The steady bot fills the slots with the types that the level's visitors are weakest to; the others take the
  // first picks, as a player in a hurry would.
  bool PickRoster(std::string& error) {
    CharSelectManager* select = CharSelectManager::Instance;
    std::map<CrankelTypeID, float> score;
    for (const auto& [type, pick] : select->crankelPicks) {
      if (!pick) continue;
      float value = 0.01f * static_cast<float>(10 - std::min(pick->cost, 10));
      if (job_.bot == BotKind::Steady) {
        for (const auto& [enemy, count] : EnemyCounts()) {
          const auto known = Gallery().find(enemy);
          if (known == Gallery().end()) continue;
          value += static_cast<float>(count) * Multiplier(known->second.weak, known->second.strong, pick->weaponType);
        }
      }
      score[type] = value;
    }
    std::vector<CrankelTypeID> order;
    for (const auto& [type, value] : score) order.push_back(type);
    std::stable_sort(order.begin(), order.end(), [&](CrankelTypeID a, CrankelTypeID b) { return score[a] > score[b]; });
    const int slots =
        static_cast<int>(std::count_if(select->slots.begin(), select->slots.end(), [](const Handle<CrankelSlot>& slot) {
          return Shown(slot ? Handle<SceneObject>(&slot->object()) : Handle<SceneObject>());
        }));
    // A retry keeps the roster chosen before.
    const auto kept = std::count_if(select->crankelPicks.begin(), select->crankelPicks.end(),
                                    [](const auto& entry) { return entry.second && entry.second->selected; });
    if (kept > 0 && kept >= std::max(1, slots)) return true;
    int taken = 0;
    if (job_.onlyType) order = {*job_.onlyType};
    for (CrankelTypeID type : order) {
      if (taken >= std::max(1, slots)) break;
      CrankelPick* pick = select->crankelPicks[type].get();
      if (!pick || pick->selected || pick->greyed()) continue;
      if (!TapObject(pick->object(), error)) return false;
      Step(3);
      if (pick->selected) ++taken;
    }
    if (taken == 0) {
      error = "no Crankel type could be picked (" + error + ")";
      return false;
    }
    return true;
  }

  std::map<EnemyTypeID, int> EnemyCounts() const {
    std::map<EnemyTypeID, int> counts;
    if (const InGameLevelManager* levels = InGameLevelManager::Instance())
      for (const EnemyWave& wave : levels->currentLevelSetup.enemyWaves)
        for (EnemyTypeID type : wave.enemies) ++counts[type];
    return counts;
  }

  // Where a point of the world shows on the screen, in touch coordinates (from the top left); none when it is
  // out of sight.
  std::optional<glm::vec2> OnScreen(const glm::vec3& point) {
    const Camera* camera = Camera::Main(world());
    if (!camera) return std::nullopt;
    const glm::vec3 at = camera->WorldToScreenPoint(point);
    if (at.z <= 0 || at.x < 0 || at.x > screenSize.x || at.y < 0 || at.y > screenSize.y) return std::nullopt;
    return glm::vec2(at.x, screenSize.y - at.y);
  }

  struct RoomView {
    Room* room = nullptr;
    int node = 0;
    bool aerial = false;
    float threat = 0;  // what walks toward it in sight: health, more the nearer
    std::vector<Enemy*> enemies;
    Crankel* crankel = nullptr;
  };

  std::vector<RoomView> Look() {
    std::vector<RoomView> rooms;
    GameManager* stage = GameManager::Instance();
    EnemyManager* spawner = EnemyManager::Instance();
    if (!stage || !stage->house || !spawner) return rooms;
    for (const Handle<Room>& handle : stage->house->rooms) {
      RoomView view;
      view.room = handle.get();
      if (!view.room) continue;
      view.node = view.room->nodeNumber;
      view.aerial = view.room->roomType.Has(Room::RoomType::Aerial);
      view.crankel = dynamic_cast<Crankel*>(stage->house->GetCrankelInRoom(view.node));
      const glm::vec3 door = view.room->object().WorldPosition();
      for (const Handle<LaneEnemy>& lane : spawner->GetEnemiesInLane(view.room->roomId)) {
        auto* enemy = dynamic_cast<Enemy*>(lane.get());
        if (!enemy || enemy->CheckIfDead()) continue;
        const glm::vec3 at = enemy->object().WorldPosition();
        if (!OnScreen(at + glm::vec3(0, 1, 0))) continue;
        const float distance = std::fabs(at.x - door.x);
        view.threat += std::max(1.0f, enemy->health) * (1.0f + 2.0f * std::max(0.0f, 1.0f - distance / 22.0f));
        view.enemies.push_back(enemy);
      }
      rooms.push_back(view);
    }
    // Crankels on their way to a room are counted there.
    for (const Handle<HouseCrankel>& handle : stage->GetCrankels()) {
      auto* crankel = dynamic_cast<Crankel*>(handle.get());
      if (!crankel) continue;
      for (RoomView& view : rooms)
        if (!view.crankel && view.node == crankel->nextNode) view.crankel = crankel;
    }
    return rooms;
  }

  static bool CanFight(CrankelTypeID type, const std::vector<Restriction>& restrictions, const RoomView& room) {
    (void)type;
    return !(room.aerial &&
             std::find(restrictions.begin(), restrictions.end(), Restriction::Air) != restrictions.end());
  }
  static bool CrankelCanFight(const Crankel& crankel, const RoomView& room) {
    return crankel.roomType.Has(room.aerial                                            ? Room::RoomType::Aerial
                                : room.room->roomType.Has(Room::RoomType::Underground) ? Room::RoomType::Underground
                                                                                       : Room::RoomType::Ground);
  }

  // Whether a Crankel reaches the visitors of the room that stand off and throw: none outranges it.
  static bool Reaches(const Crankel& crankel, const RoomView& room) { return TypeReaches(crankel.crankelType, room); }
  static bool TypeReaches(CrankelTypeID type, const RoomView& room) {
    for (const Enemy* enemy : room.enemies)
      if (enemy->AttackRange() > Reach(type) + 0.01f) return false;
    return true;
  }
  // What a type would do to a room's visitors: their health weighed by their weaknesses, for those in its reach.
  static float Score(CrankelTypeID type, const RoomView& room) {
    float score = 0;
    for (const Enemy* enemy : room.enemies) {
      if (enemy->AttackRange() > Reach(type) + 0.01f) continue;
      score += std::max(1.0f, enemy->health) * Multiplier(enemy->weaknesses, enemy->strengths, WeaponOf(type));
    }
    return score;
  }

  // The card the steady bot would use against a room's visitors: the most damage for them by their weaknesses.
  TransfCard* BestCard(const RoomView& room, int currency, bool affordableOnly) {
    InGameCanvasHelper* display = InGameCanvasHelper::Instance();
    if (!display || !display->transfPanel) return nullptr;
    TransfCard* best = nullptr;
    float bestScore = 0;
    for (const Handle<TransfCard>& handle : display->transfPanel->GetTransfCards()) {
      TransfCard* card = handle.get();
      if (!card || (affordableOnly && card->cost > currency)) continue;
      const CharacterData* data = GameManager::Instance()->dataContainer
                                      ? GameManager::Instance()->dataContainer->GetCrankelData(card->crankelType)
                                      : nullptr;
      if (data && !CanFight(card->crankelType, data->restrictions, room)) continue;
      // A card that would leave visitors the room's Crankel reaches now out of reach: the room would count as
      // uncovered at once, and another Crankel be dragged in in its place.
      if (room.crankel && Reaches(*room.crankel, room) && !TypeReaches(card->crankelType, room)) continue;
      const float score = Score(card->crankelType, room) * (1.0f + 0.05f * static_cast<float>(card->originalCost));
      if (!best || score > bestScore) {
        best = card;
        bestScore = score;
      }
    }
    return best;
  }

  static WeaponType WeaponOf(CrankelTypeID type) {
    switch (type) {
      case CrankelTypeID::FlameThrower:
        return WeaponType::Fire;
      case CrankelTypeID::ElectricGun:
        return WeaponType::Electric;
      case CrankelTypeID::DiaperSlingshot:
        return WeaponType::Poison;
      case CrankelTypeID::IceBeam:
        return WeaponType::Ice;
      default:
        return WeaponType::Normal;
    }
  }

  static int EnemyState(const Enemy& enemy) {
    const auto* machine = enemy.object().GetComponent<EnemyStateMachine>();
    return machine ? static_cast<int>(machine->currentState) : -1;
  }

  // What the bot sees, for the trace.
  void Dump() {
    if (!Tracing()) return;
    for (const RoomView& view : Look()) {
      Trace("  node %d (%s): %s state %d timer %.1f, %zu visitors in sight, threat %.0f, damage taken %.0f", view.node,
            view.aerial                                            ? "roof"
            : view.room->roomType.Has(Room::RoomType::Underground) ? "tunnel"
                                                                   : "ground",
            view.crankel ? std::string(boost::describe::enum_to_string(view.crankel->crankelType, "?")).c_str()
                         : "nobody",
            view.crankel ? view.crankel->State() : -1, view.crankel ? view.crankel->transformationDurationTimer : 0.0f,
            view.enemies.size(), view.threat, roomDamage_[view.node]);
      if (view.crankel && view.crankel->currentEnemy)
        Trace("    aiming at '%s' at x %.1f, can attack %d", view.crankel->currentEnemy->object().name().c_str(),
              view.crankel->currentEnemy->object().WorldPosition().x, view.crankel->canAttack ? 1 : 0);
      else if (view.crankel)
        Trace("    aiming at nothing, can attack %d", view.crankel->canAttack ? 1 : 0);
      for (const Enemy* enemy : view.enemies)
        Trace("    %s at x %.1f health %.0f, state %d",
              std::string(boost::describe::enum_to_string(enemy->type, "?")).c_str(), enemy->object().WorldPosition().x,
              enemy->health, EnemyState(*enemy));
    }
  }

  // A question over the stage (the offer of health for a film) is answered no: the bots watch no advertisement.
  bool DeclineOffer() {
    UIPopUpsManager* popUps = UIPopUpsManager::Instance();
    SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
    if (!canvas) return false;
    for (auto it = canvas->children().rbegin(); it != canvas->children().rend(); ++it) {
      if ((*it)->markedForDestroy() || !(*it)->activeInHierarchy()) continue;
      SceneObject* no = (*it)->FindChild("Panel/No");
      std::string error;
      if (no && TapObject(*no, error)) {
        Trace("%.1f declined an offer", now_ - begun_);
        return true;
      }
    }
    return false;
  }

  void Act() {
    if (DeclineOffer()) return;
    if (job_.tapLevel) {
      ActTap();
      return;
    }
    if (job_.bot == BotKind::ReadyOnly) return;
    if (now_ < nextGesture_) return;
    GameManager* stage = GameManager::Instance();
    if (!stage || !stage->IsGameRunning()) return;
    // A card chosen last gesture: use it on the selected Crankel if it still helps.
    if (pendingCard_) {
      pendingCard_ = false;
      if (stage->selectedCrankel >= 0 && UseCard()) {
        nextGesture_ = now_ + gestureSeconds;
        return;
      }
    }
    std::vector<RoomView> rooms = Look();
    if (rooms.empty()) return;
    if (Move(rooms)) {
      nextGesture_ = now_ + gestureSeconds;
      return;
    }
    if (job_.bot == BotKind::Steady && SelectForMutation(rooms)) nextGesture_ = now_ + gestureSeconds;
  }

  // Sends the Crankel of a quiet room to the most threatened room without a fighter.
  bool Move(std::vector<RoomView>& rooms) {
    RoomView* target = nullptr;
    for (RoomView& view : rooms) {
      const bool covered = view.crankel && CrankelCanFight(*view.crankel, view) && Reaches(*view.crankel, view);
      if (covered || view.threat <= 0) continue;
      if (!target || view.threat > target->threat) target = &view;
    }
    if (!target) return false;
    RoomView* from = nullptr;
    float best = 0;
    // A Crankel that reaches the room's visitors; failing that, one for an empty room that can at least be mutated
    // there into something that does.
    for (const bool mustReach : {true, false}) {
      if (!mustReach && (from || target->crankel)) break;
      for (RoomView& view : rooms) {
        Crankel* crankel = view.crankel;
        if (!crankel || &view == target || crankel->info.currentNode != view.node) continue;
        if (crankel->State() == static_cast<int>(CrankelStateMachine::State::Moving) ||
            crankel->State() == static_cast<int>(CrankelStateMachine::State::Transforming) || !crankel->canBeDragged)
          continue;
        if (!CrankelCanFight(*crankel, *target) || (mustReach && !Reaches(*crankel, *target))) continue;
        const bool useless = !CrankelCanFight(*crankel, view);
        if (view.threat > 0.3f * target->threat && !useless) continue;
        const glm::vec3 a = view.room->object().WorldPosition();
        const glm::vec3 b = target->room->object().WorldPosition();
        const float value = target->threat - view.threat - 0.5f * glm::length(a - b);
        if (!from || value > best) {
          from = &view;
          best = value;
        }
      }
    }
    if (!from) return false;
    const auto start = OnScreen(from->crankel->object().WorldPosition() + glm::vec3(0, 1.6f, 0));
    const auto end = OnScreen(target->room->object().WorldPosition() + glm::vec3(0, 1.6f, 0));
    if (!start || !end) return false;
    Trace("%.1f drag %s from node %d to node %d (threat %.0f)", now_ - begun_,
          std::string(boost::describe::enum_to_string(from->crankel->crankelType, "?")).c_str(), from->node,
          target->node, target->threat);
    player_->DragAt(*start, *end, 10);
    now_ += 12 * frame_;
    return true;
  }

  // Taps the Crankel of the most threatened room when the DNA buys a card that hurts its visitors more.
  bool SelectForMutation(std::vector<RoomView>& rooms) {
    GameManager* stage = GameManager::Instance();
    std::sort(rooms.begin(), rooms.end(), [](const RoomView& a, const RoomView& b) { return a.threat > b.threat; });
    for (RoomView& view : rooms) {
      if (!view.crankel || view.crankel->info.currentNode != view.node) continue;
      Crankel* crankel = view.crankel;
      // A quiet room is left as it is, unless its visitors stand out of its Crankel's reach: they go on hitting
      // the room however little health they have left.
      if (view.threat < 20 && Reaches(*crankel, view)) continue;
      if (!crankel->canTransform || crankel->crankelType != CrankelTypeID::Laser) continue;
      TransfCard* card = BestCard(view, stage->currentCurrency, true);
      if (!card || card->crankelType == CrankelTypeID::Laser) continue;
      // Worth its DNA only when it does clearly more than the Laser there: the margin keeps the DNA for a better
      // card. With one type alone in the roster there is no better card to wait for, so the bot plays that type
      // wherever it does no less than the Laser by weakness and reach; otherwise a type that deals the Laser's
      // kind of damage would never be played, and its runs would measure Lasers.
      const float laser = Score(CrankelTypeID::Laser, view);
      if (Score(card->crankelType, view) < (job_.onlyType ? 1.0f : 1.3f) * laser) continue;
      const auto at = OnScreen(crankel->object().WorldPosition() + glm::vec3(0, 1.6f, 0));
      if (!at) continue;
      Trace("%.1f select the Crankel of node %d for %s (DNA %d)", now_ - begun_, view.node,
            std::string(boost::describe::enum_to_string(card->crankelType, "?")).c_str(), stage->currentCurrency);
      player_->TapAt(*at);
      now_ += 2 * frame_;
      pendingCard_ = true;
      pendingRoom_ = view.node;
      return true;
    }
    return false;
  }

  bool UseCard() {
    GameManager* stage = GameManager::Instance();
    for (RoomView& view : Look()) {
      if (view.node != pendingRoom_ || !view.crankel) continue;
      TransfCard* card = BestCard(view, stage->currentCurrency, true);
      if (!card) return false;
      std::string error;
      const bool tapped = TapObject(card->object(), error);
      Trace("%.1f card %s: %s (selected %d)", now_ - begun_,
            std::string(boost::describe::enum_to_string(card->crankelType, "?")).c_str(),
            tapped ? "tapped" : error.c_str(), stage->selectedCrankel);
      return tapped;
    }
    return false;
  }

  // Where a finger lands on a visitor: the middle of its body as drawn (which its collider follows), or another
  // part of it when a control covers the middle. None when no part of it in sight can be touched.
  std::optional<glm::vec2> TapPoint(const Enemy& enemy) {
    const Collider* body = enemy.object().GetComponent<Collider>();
    const glm::vec3 middle = body ? body->WorldShape().Centre() : enemy.object().WorldPosition() + glm::vec3(0, 1, 0);
    for (const glm::vec3 offset :
         {glm::vec3(0), glm::vec3(-0.5f, 0, 0), glm::vec3(0.5f, 0, 0), glm::vec3(0, -0.5f, 0), glm::vec3(0, 0.5f, 0)}) {
      const auto at = OnScreen(middle + offset);
      if (!at || app_->ui().Raycast(*at)) continue;
      if (!body) return at;
      const SceneObject* hit = app_->ui().worldPicker ? app_->ui().worldPicker(*at) : nullptr;
      if (hit && hit->GetComponentInParent<Enemy>() == &enemy) return at;
    }
    return std::nullopt;
  }

  // Taps the visitor nearest the house, at the bot's rate. A visitor wholly behind a control (the knobs, the
  // pause button) is left alone: a finger there would press the control.
  void ActTap() {
    const float rate = job_.bot == BotKind::Tap4 ? 4.0f : 1.0f;
    if (now_ < nextGesture_) return;
    EnemyManager* spawner = EnemyManager::Instance();
    if (!spawner) return;
    Enemy* nearest = nullptr;
    float nearestDistance = 0;
    for (Enemy* enemy : world().FindComponents<Enemy>()) {
      if (enemy->CheckIfDead()) continue;
      if (!TapPoint(*enemy)) continue;
      const float distance = std::fabs(enemy->object().WorldPosition().x);
      if (!nearest || distance < nearestDistance) {
        nearest = enemy;
        nearestDistance = distance;
      }
    }
    if (!nearest) return;
    const auto at = TapPoint(*nearest);
    if (!at) return;
    player_->TapAt(*at);
    now_ += 2 * frame_;
    nextGesture_ = now_ + 1.0f / rate - 2 * frame_;
  }

  BalanceJob job_;
  float frame_;
  std::filesystem::path folder_;
  FixedUiResources resources_;
  std::unique_ptr<GameApp> ownedApp_;
  std::unique_ptr<Player> ownedPlayer_;
  GameApp* app_ = nullptr;
  Player* player_ = nullptr;
  float now_ = 0;
  float begun_ = 0;
  float nextGesture_ = 0;
  bool pendingCard_ = false;
  int pendingRoom_ = -1;
  std::map<int, float> roomDamage_;
  std::map<int, float> roomDamageSeen_;
};

}  // namespace

BalanceResult PlayBalanceJob(const BalanceJob& job, const std::filesystem::path& contentDir) {
  Log::SetQuiet(true);
  try {
    Run run(job, contentDir);
    return run.Play();
  } catch (const std::exception& failure) {
    BalanceResult result;
    result.error = failure.what();
    return result;
  }
}

BalanceResult PlayOpenLevel(GameApp& app, Player& player, const BalanceJob& job) {
  try {
    Run run(job, app, player);
    return run.PlayOpenLevel();
  } catch (const std::exception& failure) {
    BalanceResult result;
    result.error = failure.what();
    return result;
  }
}

}  // namespace crankels
