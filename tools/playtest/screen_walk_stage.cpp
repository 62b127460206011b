#include <algorithm>
#include <string>

#include "game/battle/crankels/crankel.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/hazards/asteroid_manager.h"
#include "game/battle/hazards/sand_manager.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/player/player_data_manager.h"
#include "screen_checks.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

// Plays the level to its end, won or lost, and waits for the end screen's
// buttons.
bool EndStage(WalkContext& walk, bool lost, std::string& error) {
  if (!StartStage(walk, error)) return false;
  GameManager* stage = GameManager::Instance();
  if (lost) {
    stage->ReduceHealth(stage->currentHealth + 1);
  } else {
    stage->ReduceHealth(stage->currentHealth * 0.4f);
    stage->FinishLevel(false);
  }
  if (!walk.player.RunUntil([stage] { return stage->shown.pauseBackground; }, 4.0f)) {
    error = "the end screen did not come up";
    return false;
  }
  walk.player.Frame(40);
  return true;
}

// A stage's hazard at work, some seconds into a level.
bool StormBlowing(WalkContext& walk, std::string& error) {
  if (!StartStage(walk, error)) return false;
  const auto storms = walk.game.world().FindComponents<SandStorm>();
  if (storms.empty()) {
    error = "the stage has no sand storm";
    return false;
  }
  storms.front()->Play();
  walk.player.Frame(200);
  return true;
}

AsteroidManager* Thrower(WalkContext& walk, std::string& error) {
  if (!StartStage(walk, error)) return nullptr;
  const auto throwers = walk.game.world().FindComponents<AsteroidManager>();
  if (throwers.empty()) error = "the stage throws no asteroids";
  return throwers.empty() ? nullptr : throwers.front();
}

bool AsteroidsFalling(WalkContext& walk, std::string& error) {
  AsteroidManager* thrower = Thrower(walk, error);
  if (!thrower) return false;
  for (int i = 0; i < 4; ++i) thrower->Throw();
  walk.player.Frame(50);
  return true;
}

// Each kind's mark: fire, smoke and an ice wall on three rooms.
bool AsteroidMarks(WalkContext& walk, std::string& error) {
  AsteroidManager* thrower = Thrower(walk, error);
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
    if (!EndStage(walk, false, error)) return false;
    if (!walk.player.Tap("StageUI/EndButtons/Row/Menu")) {
      error = walk.player.error();
      return false;
    }
    walk.player.Frame(frames);
    return true;
  };
}

// Every slot filled: the player has bought the three extra slots and holds
// seven kinds of power-up, so the power-up screen fills each slot and the stage
// shows seven knobs.
bool FullKit(WalkContext& walk, std::string& error) {
  const auto ready = [] { return PlayerDataManager::Instance && PlayerDataManager::Instance->DataIsReady(); };
  if (!walk.player.RunUntil(ready, 5.0f)) {
    error = "there is no player data";
    return false;
  }
  PlayerDataManager* data = PlayerDataManager::Instance;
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

}  // namespace

// The stages: the pre-stage screens, the display, the pause and the cards, the
// ends, and the later stages' hazards.
void AddStageSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"Stage1", "level_info", LevelInfoOpen, LeaveLevelInfo});
  steps.push_back(
      {"Stage1", "power_ups",
       [](WalkContext& walk, std::string& error) { return LevelInfoOpen(walk, error) && LeaveLevelInfo(walk, error); },
       [](WalkContext& walk, std::string& error) {
         if (!walk.player.Tap("PowerUpSelect/Panel/Ready")) {
           error = walk.player.error();
           return false;
         }
         if (walk.player.RunUntil([] { return !Shown(PowerUpSelectManager::Instance->powerUpSelect); }, 2.0f))
           return true;
         error = "the power-up screen stayed after its ready button";
         return false;
       }});
  steps.push_back({"Stage1", "display", StartStage, {}});
  steps.push_back({"Stage1", "pause",
                   [](WalkContext& walk, std::string& error) {
                     if (!StartStage(walk, error)) return false;
                     if (walk.player.Tap("StageUI/Game/Pause")) return true;
                     error = walk.player.error();
                     return false;
                   },
                   [](WalkContext& walk, std::string& error) {
                     if (walk.player.Tap("StageUI/EndButtons/Row/Continue")) return true;
                     error = walk.player.error();
                     return false;
                   }});
  // The mutation cards as the Crankel selection gives them, open, and a tapped
  // visitor's card.
  steps.push_back(
      {"Stage1",
       "cards",
       [](WalkContext& walk, std::string& error) {
         if (!StartStage(walk, error)) return false;
         InGameCanvasHelper* display = GameManager::Instance()->canvas.get();
         if (!display || !display->transfPanel || !display->enemyOnTap) {
           error = "the display has no mutation panel or visitor card";
           return false;
         }
         display->transfPanel->SetTransfCards(
             {{true,
               "crankels/flame_thrower/portrait",
               5,
               CrankelTypeID::FlameThrower,
               WeaponType::Fire,
               {Restriction::Air}},
              {true, "crankels/electric_gun/portrait", 6, CrankelTypeID::ElectricGun, WeaponType::Electric, {}},
              {true, "crankels/ice_beam/portrait", 7, CrankelTypeID::IceBeam, WeaponType::Ice, {}}});
         walk.player.Frame(2);
         display->transfPanel->Open();
         display->transfPanel->ExcludeTransfCards(5);
         display->enemyOnTap->SetEnemyInfo({WeaponType::Poison}, {WeaponType::Fire, WeaponType::Ice}, EnemyTypeID::Goo);
         display->enemyOnTap->Show();
         walk.player.Frame(10);
         return true;
       },
       {}});
  steps.push_back(
      {"Stage1", "won", [](WalkContext& walk, std::string& error) { return EndStage(walk, false, error); }, {}});
  steps.push_back(
      {"Stage1", "lost", [](WalkContext& walk, std::string& error) { return EndStage(walk, true, error); }, {}});
  // The panic button's blast.
  steps.push_back({"Stage1",
                   "panic_blast",
                   [](WalkContext& walk, std::string& error) {
                     if (!HouseAt(walk, 0.25f, error)) return false;
                     if (!walk.player.Tap("StageUI/Game/Panic/Button")) {
                       error = walk.player.error();
                       return false;
                     }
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

}  // namespace crankels::walk
