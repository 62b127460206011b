#include <algorithm>
#include <string>

#include "engine/content/template_ref.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_projectile.h"
#include "game/battle/hazards/asteroid_manager.h"
#include "game/battle/hazards/sand_manager.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/powerups/power_up_projectiles.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/camera_particle_effects.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/player/player_data_manager.h"
#include "screen_checks.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

constexpr const char* noAsteroids = "the stage throws no asteroids";

// Plays the level to its end, won or lost, and waits for the end screen's buttons.
bool EndStage(WalkContext& walk, bool lost, std::string& error) {
  return StartStage(walk, error) && EndLevel(walk, *GameManager::Instance(), lost, 0.4f, error);
}

// A stage's hazard at work, some seconds into a level.
bool StormBlowing(WalkContext& walk, std::string& error) {
  SandStorm* storm = FirstInStage<SandStorm>(walk, "the stage has no sand storm", error);
  if (!storm) return false;
  storm->Play();
  walk.player.Frame(200);
  return true;
}

bool AsteroidsFalling(WalkContext& walk, std::string& error) {
  AsteroidManager* thrower = FirstInStage<AsteroidManager>(walk, noAsteroids, error);
  if (!thrower) return false;
  for (int i = 0; i < 4; ++i) thrower->Throw();
  walk.player.Frame(50);
  return true;
}

// Each kind's mark: fire, smoke and an ice wall on three rooms.
bool AsteroidMarks(WalkContext& walk, std::string& error) {
  AsteroidManager* thrower = FirstInStage<AsteroidManager>(walk, noAsteroids, error);
  if (!thrower) return false;
  const House* house = GameManager::Instance()->house.get();
  if (!house || house->rooms.size() < 4) {
    error = "the stage's house has too few rooms";
    return false;
  }
  thrower->CreateHazard(house->rooms[0].get(), AsteroidType::Fire);
  thrower->CreateHazard(house->rooms[1].get(), AsteroidType::Smoke);
  thrower->CreateHazard(house->rooms[3].get(), AsteroidType::Ice);
  walk.player.Frame(30);
  return true;
}

// The mutation cards as the Crankel selection gives them, open, and a tapped visitor's card.
bool CardsOpen(WalkContext& walk, std::string& error) {
  if (!StartStage(walk, error)) return false;
  InGameCanvasHelper* display = GameManager::Instance()->canvas.get();
  if (!display || !display->transfPanel || !display->enemyOnTap) {
    error = "the display has no mutation panel or visitor card";
    return false;
  }
  display->transfPanel->SetTransfCards(
      {{true, "crankels/flame_thrower/portrait", 5, CrankelTypeID::FlameThrower, WeaponType::Fire, {Restriction::Air}},
       {true, "crankels/electric_gun/portrait", 6, CrankelTypeID::ElectricGun, WeaponType::Electric, {}},
       {true, "crankels/ice_beam/portrait", 7, CrankelTypeID::IceBeam, WeaponType::Ice, {}}});
  walk.player.Frame(2);
  display->transfPanel->Open();
  display->transfPanel->ExcludeTransfCards(5);
  display->enemyOnTap->SetEnemyInfo({WeaponType::Poison}, {WeaponType::Fire, WeaponType::Ice}, EnemyTypeID::Goo);
  display->enemyOnTap->Show();
  walk.player.Frame(10);
  return true;
}

// Wins the stage's last level and leaves by the menu button: the house lifts
// off, then the stage's picture shows.
std::function<bool(WalkContext&, std::string&)> Leaving(int frames) {
  return [frames](WalkContext& walk, std::string& error) {
    // The walk plays the stage's first level; counted as the last one, its win ends the stage.
    InGameLevelManager* levels = InGameLevelManager::Instance();
    if (!levels || !levels->stageSetup || levels->stageSetup->sequence.empty()) {
      error = "the stage has no levels";
      return false;
    }
    levels->currentLevel = static_cast<int>(levels->stageSetup->sequence.size()) - 1;
    if (!EndStage(walk, false, error) || !Tap(walk, "StageUI/EndButtons/Row/Menu", error)) return false;
    walk.player.Frame(frames);
    return true;
  };
}

// The player's record, once it is read.
PlayerDataManager* ReadPlayerData(WalkContext& walk, std::string& error) {
  const auto ready = [] { return PlayerDataManager::Instance && PlayerDataManager::Instance->DataIsReady(); };
  if (walk.player.RunUntil(ready, 5.0f)) return PlayerDataManager::Instance;
  error = "there is no player data";
  return nullptr;
}

// Every slot filled: the player has bought the three extra slots and holds
// seven kinds of power-up, so the power-up screen fills each slot and the stage
// shows seven knobs.
bool FullKit(WalkContext& walk, std::string& error) {
  PlayerDataManager* data = ReadPlayerData(walk, error);
  if (!data) return false;
  for (int i = 0; i < 3; ++i) data->UpdateSlotsQuantity();
  for (const PowerUpTypeID type : {PowerUpTypeID::PutOutFire, PowerUpTypeID::ClearSmoke, PowerUpTypeID::MeltFrozenWall,
                                   PowerUpTypeID::IncreaseCrankelAttackSpeed, PowerUpTypeID::PowerUpMissile,
                                   PowerUpTypeID::FixRoom, PowerUpTypeID::ShieldRoom})
    data->UpdatePowerUpsQuantity(type, 2);
  data->UpdateLastSelectedPowerUps({});
  data->SavePlayerData();
  return true;
}

// The stage under way with seven knobs, and a Crankel picked as a tap picks it,
// which opens the knobs and the cards.
bool KnobsOpen(WalkContext& walk, std::string& error) {
  if (!FullKit(walk, error) || !StartStage(walk, error)) return false;
  Crankel* crankel = GameManager::Instance()->CrankelAt(0);
  if (!crankel) {
    error = "the stage has no Crankel";
    return false;
  }
  crankel->Clicked();
  walk.player.Frame(20);
  return true;
}

// The house worn down to a share of its health by blows on its rooms in turn, with no visitor in the way.
bool HouseAt(WalkContext& walk, float share, std::string& error) {
  if (!StartStage(walk, error)) return false;
  GameManager* stage = GameManager::Instance();
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StopSpawning();
  const float whole = stage->currentHealth;  // the level starts with a whole house
  for (std::size_t hit = 0; stage->currentHealth > whole * share + 0.5f && hit < 400; ++hit) {
    Room* room = stage->house->rooms[(hit * 5) % stage->house->rooms.size()].get();
    room->TakeDamage(std::min(whole * 0.04f, stage->currentHealth - whole * share));
    walk.player.Frame();
  }
  walk.player.Frame(60);
  return true;
}

// What a power-up works on, put in the selected Crankel's room or lane before its knob is used.
enum class Target { Room, Fire, Smoke, IceWall, Visitor, Damage, Mutation };

struct PowerUpShot {
  PowerUpTypeID type;
  const char* scene;  // the third stage's asteroids bring the fire, smoke and ice of a room
  Target target;
  int frames;  // from the knob's touch to the effect's height, less the half second the walk settles
};

// Each power-up on the target that shows it best, photographed while its effect is at its height.
constexpr PowerUpShot powerUpShots[] = {
    {PowerUpTypeID::PutOutFire, "Stage3", Target::Fire, 10},
    {PowerUpTypeID::ClearSmoke, "Stage3", Target::Smoke, 10},
    {PowerUpTypeID::MeltFrozenWall, "Stage3", Target::IceWall, 40},
    {PowerUpTypeID::IncreaseCrankelAttackSpeed, "Stage1", Target::Visitor, 20},
    {PowerUpTypeID::PowerUpMissile, "Stage1", Target::Visitor, 18},
    {PowerUpTypeID::FixRoom, "Stage1", Target::Damage, 4},
    {PowerUpTypeID::ShieldRoom, "Stage1", Target::Room, 10},
    {PowerUpTypeID::IncreaseCrankelTransformation, "Stage1", Target::Mutation, 4},
    {PowerUpTypeID::RevertCrankel, "Stage1", Target::Mutation, 20},
    {PowerUpTypeID::CloneCrankel, "Stage1", Target::Room, 4},
    {PowerUpTypeID::SlowASMov, "Stage1", Target::Visitor, 0},
    {PowerUpTypeID::TransformToFlameThrower, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToElectricGun, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToTeethLauncher, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToGolfer, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToWaveImpact, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToDiaperSlingshot, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToCatMachine, "Stage1", Target::Visitor, 100},
    {PowerUpTypeID::TransformToIceBeam, "Stage1", Target::Visitor, 100},
};

Room* RoomOf(const Crankel& crankel) {
  const GameManager* stage = GameManager::Instance();
  return stage && stage->house ? stage->house->RoomAtNode(crankel.info.currentNode) : nullptr;
}

// Where a point of the world shows on the screen, in touch coordinates (from the top left).
glm::vec2 OnScreen(WalkContext& walk, const glm::vec3& world) {
  const Camera* camera = Camera::Main(walk.game.world());
  const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0);
  return {screen.x, static_cast<float>(Screen::size().y) - screen.y};
}

// A tap on a Crankel's body, as a player picks it; false when the tap did not select it.
bool TapCrankel(WalkContext& walk, const Crankel& crankel, std::string& error) {
  walk.player.TapAt(OnScreen(walk, crankel.object().WorldPosition() + glm::vec3(0, 1.8f, 0)));
  walk.player.Frame(2);
  if (GameManager::Instance()->selectedCrankel == crankel.info.crankelNum) return true;
  error = "a tap on the Crankel did not select it";
  return false;
}

// A visitor of the lane well inside the screen, where a strike on it shows.
bool VisitorInSight(WalkContext& walk, const Room& room) {
  const EnemyManager* spawner = EnemyManager::Instance();
  if (!spawner) return false;
  const float width = static_cast<float>(Screen::size().x);
  for (const Handle<LaneEnemy>& enemy : spawner->GetEnemiesInLane(room.roomId)) {
    if (!enemy) continue;
    const float x = OnScreen(walk, enemy->object().WorldPosition()).x;
    if (x > width * 0.1f && x < width * 0.9f) return true;
  }
  return false;
}

// A visitor that walks (or digs, or flies) to the room, sent down its lane as the spawner sends one, part of the
// way to the house.
LaneEnemy* SendVisitor(WalkContext& walk, Room& room, const char* visitor) {
  EnemyManager* spawner = EnemyManager::Instance();
  SpawnPoint* point = nullptr;
  for (SpawnPoint* each : walk.game.world().FindComponents<SpawnPoint>())
    if (each->targetRoomId == room.roomId && each->pathToHouse) point = each;
  if (!spawner || !point) return nullptr;
  SceneObject* made = TemplateRef{visitor}.Instantiate(walk.game.world(), spawner->enemyContainer.get());
  auto* enemy = made ? made->GetComponent<LaneEnemy>() : nullptr;
  if (!enemy) return nullptr;
  enemy->OnPlaced(point->position);
  enemy->targetRoom = &room;
  enemy->SetUpMovement(point->goingRight, point->pathToHouse.get(), glm::vec3(0.0f));
  enemy->MoveAhead(0.6f);
  spawner->AddExtraEnemy(enemy, room.roomId);
  return enemy;
}

// The visitor that walks (or digs, or flies) to a room of its kind.
LaneEnemy* SendVisitor(WalkContext& walk, Room& room) {
  return SendVisitor(walk, room,
                     room.roomType.Has(Room::RoomType::Aerial)        ? "enemies/bee"
                     : room.roomType.Has(Room::RoomType::Underground) ? "enemies/mole"
                                                                      : "enemies/goo");
}

// The Crankel that shows the power-up: one standing in a room and ready to mutate, the highest first (the open
// mutation cards cover the lowest floor). For a visitor target, one whose lane has a visitor in sight: the level's
// first waves are awaited, and when they come to none of the Crankels' rooms a visitor is sent down the lane of
// one on the ground floor, where the level's own visitors walk, or else of the highest.
Crankel* Subject(WalkContext& walk, Target target, std::string& error) {
  GameManager* stage = GameManager::Instance();
  Crankel* found = nullptr;
  const auto pick = [&](bool inSight, bool ground) {
    found = nullptr;
    for (int i = 0; i < static_cast<int>(stage->GetCrankels().size()); ++i) {
      Crankel* crankel = stage->CrankelAt(i);
      const Room* room = crankel ? RoomOf(*crankel) : nullptr;
      if (!room || !crankel->canTransform || (inSight && !VisitorInSight(walk, *room)) ||
          (ground && !room->roomType.Has(Room::RoomType::Ground)))
        continue;
      if (!found || crankel->object().WorldPosition().y > found->object().WorldPosition().y) found = crankel;
    }
    return found != nullptr;
  };
  if (target == Target::Visitor && walk.player.RunUntil([&] { return pick(true, false); }, 15.0f)) return found;
  if (!walk.player.RunUntil([&] { return pick(false, false); }, 4.0f)) {
    error = "no Crankel stands ready in a room";
    return nullptr;
  }
  if (target != Target::Visitor) return found;
  if (!pick(false, true)) pick(false, false);
  Room* room = RoomOf(*found);
  if (!SendVisitor(walk, *room) || !walk.player.RunUntil([&] { return VisitorInSight(walk, *room); }, 15.0f)) {
    error = "no visitor comes in sight down the Crankel's lane";
    return nullptr;
  }
  return found;
}

// A mutation bought as a player buys it: the Crankel tapped, then the first mutation card; it waits for the new
// form to be ready.
Crankel* Mutated(WalkContext& walk, Crankel& crankel, std::string& error) {
  if (!TapCrankel(walk, crankel, error)) return nullptr;
  GameManager* stage = GameManager::Instance();
  TransfPanel* cards = stage->canvas ? stage->canvas->transfPanel.get() : nullptr;
  if (!cards || cards->GetTransfCards().empty() || !cards->GetTransfCards().front()) {
    error = "the stage offers no mutation card";
    return nullptr;
  }
  const int number = crankel.info.crankelNum;
  const CrankelTypeID before = crankel.crankelType;
  if (!Tap(walk, ObjectPath(cards->GetTransfCards().front()->object()), error)) return nullptr;
  const auto ready = [stage, number, before] {
    const Crankel* now = stage->CrankelAt(number);
    return now && now->crankelType != before && now->canTransform;
  };
  if (!walk.player.RunUntil(ready, 6.0f)) {
    error = "the mutation card did not mutate the Crankel";
    return nullptr;
  }
  stage->ClosePanels();
  walk.player.Frame(2);
  return stage->CrankelAt(number);
}

// A power-up at work: the player brought only this one into the stage; what it works on is put in the Crankel's
// room or lane, then the Crankel is tapped, which opens the knobs, and the power-up's knob is tapped.
bool PowerUpAtWork(WalkContext& walk, const PowerUpShot& shot, std::string& error) {
  PlayerDataManager* data = ReadPlayerData(walk, error);
  if (!data) return false;
  if (data->CheckPowerUpQuantity(shot.type) < 2) data->UpdatePowerUpsQuantity(shot.type, 2);
  data->UpdateLastSelectedPowerUps({shot.type});
  data->SavePlayerData();
  if (!StartStage(walk, error)) return false;
  GameManager* stage = GameManager::Instance();
  Crankel* crankel = Subject(walk, shot.target, error);
  if (!crankel) return false;
  if (shot.target == Target::Mutation && !(crankel = Mutated(walk, *crankel, error))) return false;
  Room* room = RoomOf(*crankel);
  if (shot.target == Target::Damage)
    for (int hit = 0; hit < 8; ++hit) {
      room->TakeDamage(stage->currentHealth * 0.06f);
      walk.player.Frame();
    }
  if (shot.target == Target::Fire || shot.target == Target::Smoke || shot.target == Target::IceWall) {
    AsteroidManager* thrower = First<AsteroidManager>(walk, noAsteroids, error);
    if (!thrower) return false;
    thrower->CreateHazard(room, shot.target == Target::Fire    ? AsteroidType::Fire
                                : shot.target == Target::Smoke ? AsteroidType::Smoke
                                                               : AsteroidType::Ice);
    walk.player.Frame(40);
  }
  auto* knobs = dynamic_cast<PowerUpPanel*>(stage->canvas ? stage->canvas->powerUpPanel.get() : nullptr);
  if (!knobs || knobs->GetPowerUpKnobs().size() != 1 || !knobs->GetPowerUpKnobs().front()) {
    error = "the stage did not make the power-up's knob";
    return false;
  }
  if (!TapCrankel(walk, *crankel, error)) return false;
  if (!knobs->Opened()) {
    error = "a tap on the Crankel did not open the power-up panel";
    return false;
  }
  PowerUpKnob& knob = *knobs->GetPowerUpKnobs().front();
  const int before = knob.currentAmount;
  if (!Tap(walk, ObjectPath(knob.object()), error)) return false;
  if (knob.currentAmount != before - 1) {
    error = "the knob's touch did not use the power-up";
    return false;
  }
  walk.player.Frame(shot.frames);
  return true;
}

// Holds the picture where it is: game time stops, so the half second the walk settles changes nothing. The next
// step's fresh scene sets the time going again.
void Freeze(WalkContext& walk) { walk.game.world().clock().SetTimeScale(0); }

// A thrower of the type sent down the lane of a ground-floor room of the stage under way, which it stays to pelt:
// nothing the room's Crankel does can beat it.
bool Pelting(WalkContext& walk, const char* thrower, std::string& error) {
  GameManager* stage = GameManager::Instance();
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StopSpawning();
  for (const Handle<Room>& held : stage->house->rooms) {
    Room* room = held.get();
    if (!room || !room->roomType.Has(Room::RoomType::Ground)) continue;
    LaneEnemy* sent = SendVisitor(walk, *room, thrower);
    if (!sent) continue;
    if (auto* enemy = sent->object().GetComponent<Enemy>()) enemy->health = 1e6f;
    return true;
  }
  error = std::string(thrower) + " has no lane to a ground-floor room";
  return false;
}

// The girl's cookie bursting on a wall, its crumbs flying.
bool CookieBurst(WalkContext& walk, std::string& error) {
  if (!StartStage(walk, error) || !Pelting(walk, "enemies/girl", error)) return false;
  const bool burst = UntilAny<CookieBullet>(
      walk, [](const CookieBullet& cookie) { return cookie.object().activeSelf() && cookie.explosionTimer > 0.08f; },
      30.0f);
  if (!burst) {
    error = "no cookie burst on the house";
    return false;
  }
  Freeze(walk);
  return true;
}

// The Nose's mucus on the screen's glass. Every hit splashes the glass here, where a player sees it on a share of
// them.
bool MucusOnScreen(WalkContext& walk, std::string& error) {
  CameraParticleEffects* splashes =
      FirstInStage<CameraParticleEffects>(walk, "the stage's camera has no splashes", error);
  if (!splashes) return false;
  splashes->displayChance = 100;
  if (!Pelting(walk, "enemies/nose", error)) return false;
  if (!walk.player.RunUntil([splashes] { return splashes->showing(); }, 30.0f)) {
    error = "no mucus reached the screen";
    return false;
  }
  walk.player.RunUntil([] { return false; }, splashes->popTime + 0.1f);
  Freeze(walk);
  return true;
}

// The missile bursting on the visitor it was sent at.
bool MissileBurst(WalkContext& walk, std::string& error) {
  static constexpr PowerUpShot missile{PowerUpTypeID::PowerUpMissile, "Stage1", Target::Visitor, 0};
  if (!PowerUpAtWork(walk, missile, error)) return false;
  const bool burst = UntilAny<PowerUpMissile>(
      walk,
      [](const PowerUpMissile& shot) {
        return shot.object().activeSelf() && (shot.reachedTarget || shot.hitEnemy) && shot.timer > 0.1f;
      },
      10.0f);
  if (!burst) {
    error = "the missile did not burst";
    return false;
  }
  Freeze(walk);
  return true;
}

}  // namespace

// The stages: the pre-stage screens, the display, the pause and the cards, the
// ends, and the later stages' hazards.
void AddStageSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"Stage1", "level_info", LevelInfoOpen, LeaveLevelInfo});
  steps.push_back(
      {"Stage1", "power_ups",
       [](WalkContext& walk, std::string& error) { return LevelInfoOpen(walk, error) && LeaveLevelInfo(walk, error); },
       [](WalkContext& walk, std::string& error) {
         if (!Tap(walk, "PowerUpSelect/Panel/Ready", error)) return false;
         if (walk.player.RunUntil([] { return !Shown(PowerUpSelectManager::Instance->powerUpSelect); }, 2.0f))
           return true;
         error = "the power-up screen stayed after its ready button";
         return false;
       }});
  steps.push_back({"Stage1", "display", StartStage, {}});
  steps.push_back(
      {"Stage1", "pause",
       [](WalkContext& walk, std::string& error) {
         return StartStage(walk, error) && Tap(walk, "StageUI/Game/Pause", error);
       },
       [](WalkContext& walk, std::string& error) { return Tap(walk, "StageUI/EndButtons/Row/Continue", error); }});
  steps.push_back({"Stage1", "cards", CardsOpen, {}});
  steps.push_back(
      {"Stage1", "won", [](WalkContext& walk, std::string& error) { return EndStage(walk, false, error); }, {}});
  steps.push_back(
      {"Stage1", "lost", [](WalkContext& walk, std::string& error) { return EndStage(walk, true, error); }, {}});
  // The panic button's blast.
  steps.push_back({"Stage1",
                   "panic_blast",
                   [](WalkContext& walk, std::string& error) {
                     if (!HouseAt(walk, 0.25f, error) || !Tap(walk, "StageUI/Game/Panic/Button", error)) return false;
                     walk.player.Frame(12);
                     return true;
                   },
                   {}});
  // Each stage's house whole, half broken and nearly gone.
  for (const char* stageScene : {"Stage1", "Stage2", "Stage3"})
    for (int percent : {100, 50, 10})
      steps.push_back({stageScene,
                       "house_" + std::to_string(percent),
                       [percent](WalkContext& walk, std::string& error) {
                         return HouseAt(walk, static_cast<float>(percent) / 100, error);
                       },
                       {}});
  // The later stages in battle, their hazards, and their ends.
  steps.push_back({"Stage2", "display", StartStage, {}});
  steps.push_back({"Stage2", "sand_storm", StormBlowing, {}});
  steps.push_back({"Stage2", "lift_off", Leaving(170), {}});
  steps.push_back({"Stage2", "ending", Leaving(400), {}});
  steps.push_back({"Stage3", "display", StartStage, {}});
  steps.push_back({"Stage3", "asteroids", AsteroidsFalling, {}});
  steps.push_back({"Stage3", "asteroid_marks", AsteroidMarks, {}});
  steps.push_back({"Stage3", "lift_off", Leaving(170), {}});
  steps.push_back({"Stage3", "ending", Leaving(400), {}});
  // A cookie's burst and a sneeze on the glass, too short to be caught in passing, each held at its height.
  steps.push_back({"Stage1", "effect_cookie_burst", CookieBurst, {}});
  steps.push_back({"Stage1", "effect_mucus_screen", MucusOnScreen, {}});
}

// A player with every slot and seven kinds of power-up. The data stays for the
// rest of the walk, so these screens come after those of a plain player.
void AddFullKitSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"Stage1",
                   "power_ups_full",
                   [](WalkContext& walk, std::string& error) {
                     return FullKit(walk, error) && LevelInfoOpen(walk, error) && LeaveLevelInfo(walk, error);
                   },
                   {}});
  steps.push_back(
      {"Stage1",
       "knobs",
       [](WalkContext& walk, std::string& error) { return FullKit(walk, error) && StartStage(walk, error); },
       {}});
  steps.push_back({"Stage1", "knobs_open", KnobsOpen, {}});
}

// Each power-up used through its knob. The player brings one kind at a time, so these come after the full kit.
void AddPowerUpSteps(std::vector<WalkStep>& steps) {
  for (const PowerUpShot& shot : powerUpShots)
    steps.push_back({shot.scene,
                     "powerup_" + std::string(PowerUpName(shot.type)),
                     [&shot](WalkContext& walk, std::string& error) { return PowerUpAtWork(walk, shot, error); },
                     {}});
  // The missile's burst, too short to be caught in passing, held at its height.
  steps.push_back({"Stage1", "effect_missile_burst", MissileBurst, {}});
}

}  // namespace crankels::walk
