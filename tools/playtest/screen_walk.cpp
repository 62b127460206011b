#include "screen_walk.h"

#include <boost/describe/enum_to_string.hpp>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/hazards/asteroid_manager.h"
#include "game/battle/hazards/sand_manager.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/tap/tap_game_manager.h"
#include "game/menus/ad_spot_view.h"
#include "game/menus/leaderboard_panel.h"
#include "game/menus/main_menu_manager.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "game/sudoku/sudoku_board.h"
#include "game/sudoku/sudoku_play_manager.h"
#include "screen_checks.h"

namespace crankels {

namespace {

std::string Text(std::string_view key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string(key);
}

UIPopUpsManager* PopUps(std::string& error) {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) error = "the scene has no UIPopUpsManager";
  return popUps;
}

// Taps a button of the newest pop-up and waits for the pop-up to go.
bool TapAndWaitGone(WalkContext& walk, std::string_view button, std::string& error) {
  UIPopUpsManager* popUps = PopUps(error);
  if (!popUps) return false;
  SceneObject* canvas = popUps->canvas.get();
  if (!canvas || canvas->children().empty()) {
    error = "no pop-up is shown";
    return false;
  }
  const Handle<SceneObject> shown(canvas->children().back().get());
  SceneObject* target = shown->FindChild(button);
  if (!target) {
    error = "the pop-up has no '" + std::string(button) + "'";
    return false;
  }
  if (!walk.player.Tap(ObjectPath(*target))) {
    error = walk.player.error();
    return false;
  }
  if (!walk.player.RunUntil([&] { return !shown.get(); }, 2.0f)) {
    error = "the pop-up stayed after a tap on '" + std::string(button) + "'";
    return false;
  }
  return true;
}

bool Nothing(WalkContext&, std::string&) { return true; }

bool Shown(const Handle<SceneObject>& screen) { return screen && screen->activeInHierarchy(); }

// The stage's level-information panel, open once the player data is ready.
bool LevelInfoOpen(WalkContext& walk, std::string& error) {
  if (walk.player.RunUntil(
          [] {
            return CharSelectManager::Instance && Shown(CharSelectManager::Instance->charSelect) &&
                   UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0;
          },
          5.0f))
    return true;
  error = "the level-information panel did not open";
  return false;
}

// Closes the level-information panel by its button, which leaves the power-up screen.
bool LeaveLevelInfo(WalkContext& walk, std::string& error) {
  if (!walk.player.Tap("CharSelect/Panel/Continue")) {
    error = walk.player.error();
    return false;
  }
  // The power-up screen refreshes its counts behind a loading overlay as the panel closes.
  if (walk.player.RunUntil(
          [] {
            return !Shown(CharSelectManager::Instance->charSelect) && UIPopUpsManager::Instance() &&
                   UIPopUpsManager::Instance()->loadingCount() == 0;
          },
          2.0f))
    return true;
  error = "the level-information panel stayed after its button";
  return false;
}

// Taps the objects in order, as a finger would.
std::function<bool(WalkContext&, std::string&)> Taps(std::vector<std::string> paths) {
  return [paths = std::move(paths)](WalkContext& walk, std::string& error) {
    for (const std::string& path : paths) {
      if (!walk.player.Tap(path)) {
        error = walk.player.error();
        return false;
      }
      walk.player.Frame(2);
    }
    return true;
  };
}

// Taps a button and waits for a panel to be hidden.
std::function<bool(WalkContext&, std::string&)> TapUntilHidden(std::string button, std::string panel) {
  return [button = std::move(button), panel = std::move(panel)](WalkContext& walk, std::string& error) {
    if (!walk.player.Tap(button)) {
      error = walk.player.error();
      return false;
    }
    if (walk.player.RunUntil(
            [&] {
              const SceneObject* shown = walk.game.world().Find(panel);
              return !shown || !shown->activeInHierarchy();
            },
            2.0f))
      return true;
    error = "'" + panel + "' stayed after a tap on '" + button + "'";
    return false;
  };
}

// Gives the player some story progress, so that the endless modes open.
bool SomeStory(WalkContext&, std::string& error) {
  PlayerDataManager* data = PlayerDataManager::Instance;
  if (!data) {
    error = "there is no player data";
    return false;
  }
  data->UpdateStoryLevel({2, 0});
  data->UpdateInfiniteData({6, 0});
  data->SavePlayerData();
  return true;
}

// Waits for the main menu to come up, then taps each path in turn, letting each screen settle a little.
bool MenuTaps(WalkContext& walk, std::initializer_list<std::string_view> paths, std::string& error) {
  const auto started = [&] {
    SceneObject* menu = walk.game.world().Find("Menu");
    const MainMenuManager* manager = menu ? menu->GetComponent<MainMenuManager>() : nullptr;
    return manager && manager->startedUp();
  };
  if (!walk.player.RunUntil(started, 20.0f)) {
    error = "the main menu did not come up";
    return false;
  }
  for (std::string_view path : paths) {
    if (!walk.player.Tap(path)) {
      error = walk.player.error();
      return false;
    }
    walk.player.Frame(3);
  }
  return true;
}

MainMenuManager* Menu(WalkContext& walk) {
  SceneObject* menu = walk.game.world().Find("Menu");
  return menu ? menu->GetComponent<MainMenuManager>() : nullptr;
}

bool Tap(WalkContext& walk, std::string_view path, std::string& error) {
  if (walk.player.Tap(path)) return true;
  error = walk.player.error();
  return false;
}

// The profile editor, opened as the player's panel opens it once the backend has said who is playing.
bool OpenProfile(WalkContext& walk, std::string& error) {
  if (!MenuTaps(walk, {}, error)) return false;
  MainMenuManager* menu = Menu(walk);
  menu->userBasicInfo = {9, "Dottler40213"};
  menu->OpenProfileCustomization();
  return true;
}

LeaderboardPanel* Boards(WalkContext& walk) {
  SceneObject* panel = walk.game.world().Find("Menu/Leaderboards/Panel");
  return panel ? panel->GetComponent<LeaderboardPanel>() : nullptr;
}

// The boards opened and settled, with no overlay left; with no connection, the message that says so is read and
// closed.
bool OpenBoards(WalkContext& walk, std::string& error) {
  if (!MenuTaps(walk, {"Menu/Main/Boards"}, error)) return false;
  const bool loaded = walk.player.RunUntil(
      [&] {
        const LeaderboardPanel* boards = Boards(walk);
        const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
        return boards && !boards->loading() && popUps && popUps->loadingCount() == 0;
      },
      20.0f);
  if (!loaded) {
    error = "the boards did not load";
    return false;
  }
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
  if (canvas && !canvas->children().empty()) return TapAndWaitGone(walk, "Panel/Ok", error);
  return true;
}

// A board as a group of players shows it, filled as the services fill it.
bool FilledBoard(WalkContext& walk, std::string& error) {
  if (!OpenBoards(walk, error)) return false;
  LeaderboardData data;
  data.timeRemaining = 2 * 86400 + 5 * 3600 + 120;
  const char* names[] = {
      "Grumpalot", "Aunt Hortensia", "Dottler58120", "Sir Reginald Cranksworth-Smythe III", "<b>Mildred</b>",
      "Pip",       "Wilbur",         "Nana Flo"};
  for (int i = 0; i < 8; ++i)
    data.division.push_back(
        {names[i], std::to_string(9800 - i * 730), std::to_string(1000 + i), std::to_string(i + 2), i + 1});
  Boards(walk)->SetLeaderboardData(data);
  return true;
}

// Starts the stage's level as its ready button does and plays until the countdown is over.
bool StartStage(WalkContext& walk, std::string& error) {
  GameManager* stage = GameManager::Instance();
  if (!stage) {
    error = "the scene has no GameManager";
    return false;
  }
  // The stage opens once the player data is read.
  if (!walk.player.RunUntil(
          [] { return UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0; }, 5.0f)) {
    error = "the stage stayed behind its loading overlay";
    return false;
  }
  // Through the pre-stage screens by touch: the level-information panel, then the power-up screen's ready button.
  if (!LevelInfoOpen(walk, error) || !LeaveLevelInfo(walk, error)) return false;
  if (!walk.player.Tap("PowerUpSelect/Panel/Ready")) {
    error = walk.player.error();
    return false;
  }
  if (!walk.player.RunUntil([stage] { return stage->IsGameRunning(); }, 6.0f)) {
    error = "the level did not begin";
    return false;
  }
  walk.player.Frame(30);
  return true;
}

// Plays the level to its end, won or lost, and waits for the end screen's buttons.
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

// The options pop-up, opened by the menu's gear.
bool OpenOptions(WalkContext& walk, std::string_view gear, std::string& error) {
  if (!Tap(walk, gear, error)) return false;
  walk.player.Frame(3);
  UIPopUpsManager* popUps = PopUps(error);
  SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
  if (canvas && !canvas->children().empty() && canvas->children().back()->FindChild("Panel/Language")) return true;
  if (error.empty()) error = "the options did not open";
  return false;
}

// The options' drop-down list, open, as a finger leaves it.
std::string OptionsPath(std::string_view child) {
  const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  const SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
  if (!canvas || canvas->children().empty()) return std::string(child);
  return ObjectPath(*canvas->children().back()) + "/" + std::string(child);
}

// An account form as the panel opens it; the forms that follow an answer of the backend open as the answer would.
std::function<bool(WalkContext&, std::string&)> AccountForm(void (MainMenuManager::*form)()) {
  return [form](WalkContext& walk, std::string& error) {
    if (!MenuTaps(walk, {"Menu/Main/Account"}, error)) return false;
    // A new address is for players with an account.
    Menu(walk)->userIsRegistered = true;
    (Menu(walk)->*form)();
    walk.player.Frame(2);
    return true;
  };
}

// The Sudoku's board and its manager once the scene has laid it out.
SudokuBoard* SudokuReady(WalkContext& walk, std::string& error) {
  if (!walk.player.RunUntil([] { return SudokuPlayManager::Instance && SudokuPlayManager::Instance->board; }, 3.0f)) {
    error = "the Sudoku has no board";
    return nullptr;
  }
  walk.player.Frame(2);
  return SudokuPlayManager::Instance->board.get();
}

std::string SudokuCellPath(int row, int column) {
  return "Sudoku/Board/Box" + std::to_string(row / 3) + std::to_string(column / 3) + "/" + std::to_string(row) +
         std::to_string(column);
}

std::string SudokuDigitPath(int digit) {
  return digit == 0 ? "Sudoku/Digits/Erase" : "Sudoku/Digits/D" + std::to_string(digit);
}

// The empty cells of the board in row-major order.
std::vector<std::pair<int, int>> SudokuEmptyCells(const SudokuBoard& board) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column)
      if (!board.game().cell(row, column).original) cells.emplace_back(row, column);
  return cells;
}

// Fills the empty cells by touch, the first `wrong` of them with a digit that clashes in their row.
bool SudokuFill(WalkContext& walk, std::size_t count, std::size_t wrong, std::string& error) {
  SudokuBoard* board = SudokuReady(walk, error);
  if (!board) return false;
  const SudokuGrid solution = board->game().grid();
  const auto cells = SudokuEmptyCells(*board);
  for (std::size_t i = 0; i < cells.size() && i < count; ++i) {
    const auto [row, column] = cells[i];
    const auto& line = solution[static_cast<std::size_t>(row)];
    int digit = line[static_cast<std::size_t>(column)];
    if (i < wrong)
      for (int other = 0; other < 9; ++other)
        if (other != column && board->game().cell(row, other).original) {
          digit = line[static_cast<std::size_t>(other)];
          break;
        }
    if (!Tap(walk, SudokuCellPath(row, column), error) || !Tap(walk, SudokuDigitPath(digit), error)) return false;
  }
  return true;
}

// Notes mode with marks on the selected cell, shown in the magnifier.
bool SudokuNotes(WalkContext& walk, std::string& error) {
  SudokuBoard* board = SudokuReady(walk, error);
  if (!board) return false;
  const auto cells = SudokuEmptyCells(*board);
  if (cells.size() < 2) {
    error = "the board has too few empty cells";
    return false;
  }
  // A cell left with marks shows them small; the selected one shows them in the magnifier.
  for (std::size_t at : {std::size_t{1}, std::size_t{0}}) {
    if (!Tap(walk, SudokuCellPath(cells[at].first, cells[at].second), error)) return false;
    if (at == 1 && !Tap(walk, "Sudoku/Notes", error)) return false;
    for (int digit : {2, 5, 9, at == 0 ? 4 : 7})
      if (!Tap(walk, SudokuDigitPath(digit), error)) return false;
  }
  return true;
}

bool SudokuNumbers(WalkContext& walk, std::string& error) {
  return SudokuReady(walk, error) && SudokuFill(walk, 6, 0, error) && Tap(walk, "Sudoku/Numbers/Toggle", error);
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

// Wins the stage's last level and leaves by the menu button: the house lifts off, then the stage's picture shows.
std::function<bool(WalkContext&, std::string&)> Leaving(int frames) {
  return [frames](WalkContext& walk, std::string& error) {
    if (!EndStage(walk, false, error)) return false;
    if (!walk.player.Tap("StageUI/EndButtons/Row/Menu")) {
      error = walk.player.error();
      return false;
    }
    walk.player.Frame(frames);
    return true;
  };
}

// The tap scene's level, from its start panel's ready button, with a visitor or two on the lanes.
bool StartTap(WalkContext& walk, std::string& error) {
  TapGameManager* stage = TapGameManager::Instance();
  if (!stage) {
    error = "the scene has no TapGameManager";
    return false;
  }
  if (!walk.player.Tap("StageUI/Start/Board/Ready")) {
    error = walk.player.error();
    return false;
  }
  const auto visitors = [&walk] { return walk.game.world().FindComponents<Enemy>(); };
  if (!walk.player.RunUntil([&] { return visitors().size() >= 2; }, 20.0f)) {
    error = "no visitors came";
    return false;
  }
  walk.player.Frame(20);
  return true;
}

// A tap on the first visitor, with the power-up knob at the path pressed first when there is one.
bool TapVisitor(WalkContext& walk, const char* knob, std::string& error) {
  if (!StartTap(walk, error)) return false;
  if (knob && !walk.player.Tap(knob)) {
    error = walk.player.error();
    return false;
  }
  walk.player.Frame(4);
  const auto visitors = walk.game.world().FindComponents<Enemy>();
  if (visitors.empty()) {
    error = "no visitor to tap";
    return false;
  }
  visitors.front()->OnClicked();
  walk.player.Frame(3);
  return true;
}

bool EndTap(WalkContext& walk, bool lost, std::string& error) {
  if (!StartTap(walk, error)) return false;
  TapGameManager* stage = TapGameManager::Instance();
  if (lost) {
    stage->ReduceHealth(stage->currentHealth + 1);
  } else {
    stage->ReduceHealth(stage->currentHealth * 0.3f);
    stage->FinishLevel(false);
  }
  if (!walk.player.RunUntil([stage] { return stage->shown.pauseBackground; }, 4.0f)) {
    error = "the end screen did not come up";
    return false;
  }
  walk.player.Frame(40);
  return true;
}

// Puts a Crankel of the type in the room, in place of the one standing there, if any.
Crankel* PutCrankel(const std::string& type, Room& room, std::string& error) {
  GameManager* stage = GameManager::Instance();
  House* house = stage->house.get();
  const int number = static_cast<int>(stage->crankels.size());
  if (HouseCrankel* held = house->GetCrankelInRoom(room.nodeNumber)) {
    held->DestroyObject();
    house->GiveBackRoom(room.nodeNumber);
  }
  const TemplateRef initial = stage->initialCrankelTemplate;
  stage->initialCrankelTemplate.path = "crankels/" + type;
  Crankel* made = stage->AddCrankel(&room, number);
  stage->initialCrankelTemplate = initial;
  if (!made) error = "crankels/" + type + " could not be placed";
  return made;
}

// Sends an enemy of the type down the first lane to a room of the kind that it attacks, so far along that it is
// already within its reach of the room.
Enemy* SendEnemy(EnemyTypeID type, Room::RoomType kind, std::string& error) {
  GameManager* stage = GameManager::Instance();
  EnemyManager* spawner = EnemyManager::Instance();
  const CharacterData* data = stage && stage->dataContainer ? stage->dataContainer->GetEnemyData(type) : nullptr;
  House* house = stage ? stage->house.get() : nullptr;
  if (!data || !spawner || !spawner->spawnPointsManager || !house) {
    error = "the stage cannot send that enemy";
    return nullptr;
  }
  SceneObject* made =
      data->objectTemplate.Instantiate(stage->world(), spawner->enemyContainer.get(), &spawner->object().scene());
  auto* enemy = made ? made->GetComponent<Enemy>() : nullptr;
  if (!enemy || !enemy->attackMode) {
    if (made) made->Destroy();
    error = data->objectTemplate.path + " makes no enemy";
    return nullptr;
  }
  for (const auto& held : spawner->spawnPointsManager->spawnPoints) {
    SpawnPoint* point = held.get();
    if (!point || !point->pathToHouse || point->targetRoomId < 0 ||
        point->targetRoomId >= static_cast<int>(house->rooms.size()))
      continue;
    Room* room = house->rooms[static_cast<std::size_t>(point->targetRoomId)].get();
    if (!room || room->roomType != kind || !enemy->attackMode->Targets(room->object().layer()) || !room->edgeCenter)
      continue;
    // As far along as it may stand and still reach the room.
    float progress = 0;
    const float edge = room->edgeCenter->WorldPosition().x;
    while (progress < 1 && std::fabs(point->pathToHouse->PointAt(progress).x - edge) > enemy->attackMode->range * 0.8f)
      progress += 0.005f;
    made->SetWorldPosition(point->position);
    enemy->OnPlaced(point->position);
    spawner->AddExtraEnemy(enemy, point->targetRoomId);
    enemy->targetRoom = room;
    enemy->SetUpMovement(point->goingRight, point->pathToHouse.get(), glm::vec3(0));
    enemy->type = type;
    enemy->MoveAhead(progress);
    enemy->health = 1e6f;  // it stays for the picture
    return enemy;
  }
  made->Destroy();
  error = data->objectTemplate.path + " has no lane to a room of that kind";
  return nullptr;
}

// A visitor of the type at a room of the kind, with a Crankel of the type in that room: caught once the visitor has
// struck and the Crankel's next shot or blow is leaving.
bool Duel(WalkContext& walk, const std::string& crankelType, EnemyTypeID enemyType, Room::RoomType kind,
          std::string& error) {
  if (!StartStage(walk, error)) return false;
  Enemy* enemy = SendEnemy(enemyType, kind, error);
  if (!enemy) return false;
  const Handle<Enemy> visitor(enemy);
  Crankel* crankel = PutCrankel(crankelType, *enemy->targetRoom, error);
  if (!crankel) return false;
  const Handle<Crankel> defender(crankel);
  if (!walk.player.RunUntil([&] { return visitor && visitor->runningAttackAnimation; }, 10.0f)) {
    error = std::string(boost::describe::enum_to_string(enemyType, "?")) + " did not attack";
    return false;
  }
  const bool fired = walk.player.RunUntil([&] { return defender && !defender->projectileShot; }, 6.0f) &&
                     walk.player.RunUntil([&] { return defender && defender->projectileShot; }, 4.0f);
  if (!fired) {
    error = "crankels/" + crankelType + " did not fire";
    return false;
  }
  walk.player.Frame(6);
  return true;
}

}  // namespace

std::vector<WalkStep> GameWalk() {
  std::vector<WalkStep> steps;
  steps.push_back({"MainMenu", "screen", Nothing, {}});
  steps.push_back({"MainMenu", "message",
                   [](WalkContext&, std::string& error) {
                     UIPopUpsManager* popUps = PopUps(error);
                     return popUps && popUps->CreateNewMessage(Text("Error_GenericError"));
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
  steps.push_back({"MainMenu", "confirmation",
                   [](WalkContext&, std::string& error) {
                     UIPopUpsManager* popUps = PopUps(error);
                     if (!popUps) return false;
                     popUps->CreateNewConfirmation(Text("PopUp_Title_Confirmation"), Text("PopUp_No"),
                                                   Text("PopUp_Yes"));
                     return true;
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/No", error); }});
  steps.push_back({"MainMenu",
                   "loading",
                   [](WalkContext&, std::string& error) {
                     UIPopUpsManager* popUps = PopUps(error);
                     if (!popUps) return false;
                     popUps->CreateNewLoading();
                     if (popUps->loadingCount() == 1) return true;
                     error = "the loading overlay did not open";
                     return false;
                   },
                   {}});
  const std::string account = "Menu/AccountPanel/Background/";
  steps.push_back({"MainMenu", "account",
                   [](WalkContext& walk, std::string& error) { return MenuTaps(walk, {"Menu/Main/Account"}, error); },
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "signup",
                   [account](WalkContext& walk, std::string& error) {
                     return MenuTaps(walk, {"Menu/Main/Account", account + "Controls/SignUp"}, error);
                   },
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back(
      {"MainMenu", "login",
       [account](WalkContext& walk, std::string& error) {
         return MenuTaps(walk, {"Menu/Main/Account", account + "Controls/LogIn"}, error);
       },
       [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "StartControls/Back", error); }});
  steps.push_back({"MainMenu", "recover",
                   [account](WalkContext& walk, std::string& error) {
                     return MenuTaps(walk, {"Menu/Main/Account", account + "Controls/ForgotPassword"}, error);
                   },
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "options",
                   [](WalkContext& walk, std::string& error) {
                     return MenuTaps(walk, {}, error) && OpenOptions(walk, "Menu/Main/Options", error);
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Close", error); }});
  steps.push_back({"MainMenu", "options_list",
                   [](WalkContext& walk, std::string& error) {
                     return MenuTaps(walk, {}, error) && OpenOptions(walk, "Menu/Main/Options", error) &&
                            Tap(walk, OptionsPath("Panel/Quality/List"), error);
                   },
                   [](WalkContext& walk, std::string& error) {
                     const SceneObject* items = walk.game.world().Find(OptionsPath("Panel/Quality/List/Items"));
                     if (!items || items->children().empty()) {
                       error = "the quality list did not open";
                       return false;
                     }
                     return Tap(walk, ObjectPath(*items->children().back()), error) &&
                            TapAndWaitGone(walk, "Panel/Close", error);
                   }});
  steps.push_back({"MainMenu", "reward",
                   [](WalkContext& walk, std::string& error) {
                     if (!MenuTaps(walk, {}, error)) return false;
                     // As the menu shows the backend's reward for playing.
                     MainMenuManager* menu = Menu(walk);
                     if (Label* coins = menu->rewardPanelCoinsText.get()) coins->SetText("150");
                     if (Label* amount = menu->rewardPanelPowerUpAmount.get()) amount->SetText("2 x");
                     if (SceneObject* panel = menu->rewardPanel.get()) panel->SetActive(true);
                     return true;
                   },
                   TapUntilHidden("Menu/RewardPanel/Panel/Close", "Menu/RewardPanel")});
  steps.push_back(
      {"MainMenu", "announcement",
       [](WalkContext& walk, std::string& error) {
         if (!MenuTaps(walk, {}, error)) return false;
         UIPopUpsManager* popUps = PopUps(error);
         SceneObject* shown = popUps ? popUps->CreateNewScrollableMessage("") : nullptr;
         Message* message = shown ? shown->GetComponent<Message>() : nullptr;
         if (!message || !message->text) {
           error = "no announcement could be shown";
           return false;
         }
         // An operator's text as the backend sends it, long enough to scroll.
         message->text->SetPlainText(
             "The autumn fair is on! Until Sunday every visitor that reaches the porch drops a toffee apple. "
             "Collect them in the tower for double coins, and look out for the new bees <b>on the roof</b>.");
         return true;
       },
       [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
  steps.push_back({"MainMenu", "new_email", AccountForm(&MainMenuManager::ActivateRecoverEmailControls),
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "password_code", AccountForm(&MainMenuManager::ActivatePasswordResetControls),
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "email_code", AccountForm(&MainMenuManager::ActivateEmailResetControls),
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "register_email", AccountForm(&MainMenuManager::ActivateRegisterEmailControls),
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "confirm_email", AccountForm(&MainMenuManager::ActivateSendConfirmationControls),
                   [account](WalkContext& walk, std::string& error) { return Tap(walk, account + "Close", error); }});
  steps.push_back({"MainMenu", "profile", OpenProfile,
                   [](WalkContext& walk, std::string& error) { return Tap(walk, "Menu/Profile/Panel/Close", error); }});
  steps.push_back({"MainMenu", "avatars",
                   [](WalkContext& walk, std::string& error) {
                     return OpenProfile(walk, error) && Tap(walk, "Menu/Profile/Panel/ChooseAvatar", error);
                   },
                   [](WalkContext& walk, std::string& error) {
                     return Tap(walk, "Menu/Profile/AvatarSelect/Panel/List/Avatar10", error);
                   }});
  steps.push_back({"MainMenu", "boards", OpenBoards, [](WalkContext& walk, std::string& error) {
                     return Tap(walk, "Menu/Leaderboards/Panel/Close", error);
                   }});
  steps.push_back({"MainMenu", "board_rows", FilledBoard, [](WalkContext& walk, std::string& error) {
                     return Tap(walk, "Menu/Leaderboards/Panel/Close", error);
                   }});
  steps.push_back({"MainMenu", "board_rewards",
                   [](WalkContext& walk, std::string& error) {
                     return OpenBoards(walk, error) && Tap(walk, "Menu/Leaderboards/Panel/Own/Rewards", error);
                   },
                   [](WalkContext& walk, std::string& error) {
                     return Tap(walk, "Menu/Leaderboards/Panel/Reminder/Panel/Close", error);
                   }});
  // A finished event's rank reward waiting to be claimed, then what the claim brought.
  steps.push_back(
      {"MainMenu", "rank_claim",
       [](WalkContext& walk, std::string& error) {
         if (!OpenBoards(walk, error)) return false;
         LeaderboardPanel* boards = Boards(walk);
         boards->rewardedEvents = {"infinite-week-51"};
         if (SceneObject* claim = boards->claimRewards.get()) claim->SetActive(true);
         if (SceneObject* mention = boards->rewardsMention.get()) mention->SetActive(false);
         return true;
       },
       [](WalkContext& walk, std::string& error) { return Tap(walk, "Menu/Leaderboards/Panel/Close", error); }});
  steps.push_back({"MainMenu", "rank_rewards",
                   [](WalkContext& walk, std::string& error) {
                     if (!OpenBoards(walk, error)) return false;
                     LeaderboardPanel* boards = Boards(walk);
                     LeaderboardRewards* shown = boards->leaderboardRewards.get();
                     SceneObject* panel = boards->leaderboardRewardPanel.get();
                     if (!shown || !panel) {
                       error = "the boards have no reward panel";
                       return false;
                     }
                     shown->ResetInfoBoxes();
                     shown->infinite.SetUp("1200", "# 3");
                     shown->survival.SetUp("400", "# 17");
                     panel->SetActive(true);
                     return true;
                   },
                   [](WalkContext& walk, std::string& error) {
                     LeaderboardPanel* boards = Boards(walk);
                     Button* ok = boards ? boards->claimedOkButton.get() : nullptr;
                     if (!ok) {
                       error = "the reward panel has no button";
                       return false;
                     }
                     return Tap(walk, ObjectPath(ok->object()), error) &&
                            Tap(walk, "Menu/Leaderboards/Panel/Close", error);
                   }});
  steps.push_back({"MainMenu", "ad_spot",
                   [](WalkContext& walk, std::string& error) {
                     if (!MenuTaps(walk, {}, error)) return false;
                     // The level menu offers the spot; its placement is the one the menus use.
                     ServicesManager* services = ServicesManager::Instance;
                     const auto ready = [&] {
                       return services && services->IsAdReady(ServicesManager::AdType::Rewarded, "Main_Menu");
                     };
                     if (!walk.player.RunUntil(ready, 5.0f)) {
                       error = "no advertisement to show";
                       return false;
                     }
                     services->ShowAd({}, ServicesManager::AdType::Rewarded, {}, "Main_Menu");
                     return true;
                   },
                   [](WalkContext& walk, std::string& error) {
                     const auto views = walk.game.world().FindComponents<AdSpotView>();
                     SceneObject* spot = views.empty() ? nullptr : views.front()->spot();
                     if (!spot) {
                       error = "no spot is shown";
                       return false;
                     }
                     return Tap(walk, ObjectPath(*spot) + "/Poster/Close", error) &&
                            walk.player.RunUntil([&] { return !views.front()->shown(); }, 2.0f);
                   }});
  steps.push_back({"LevelMenu", "modes", Nothing, {}});
  steps.push_back({"LevelMenu", "story_first", Taps({"Menu/Modes/Survival"}),
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
  steps.push_back(
      {"LevelMenu", "sudoku", Taps({"Menu/Modes/Sudoku"}), TapUntilHidden("Menu/Sudoku/Panel/Close", "Menu/Sudoku")});
  steps.push_back(
      {"LevelMenu", "gallery", Taps({"Menu/Gallery"}), TapUntilHidden("Info/Gallery/Panel/Close", "Info/Gallery")});
  steps.push_back({"LevelMenu", "crankels", Taps({"Menu/Gallery", "Info/Gallery/Panel/Crankels"}),
                   TapUntilHidden("Info/Characters/Panel/Close", "Info/Characters")});
  steps.push_back(
      {"LevelMenu", "visitors",
       Taps({"Menu/Gallery", "Info/Gallery/Panel/Enemies", "Info/Characters/Panel/EnemiesAlbum/Cards/Clock"}),
       TapUntilHidden("Info/Characters/Panel/Close", "Info/Characters")});
  steps.push_back({"LevelMenu", "power_ups", Taps({"Menu/Gallery", "Info/Gallery/Panel/PowerUps"}),
                   TapUntilHidden("Info/PowerUps/Panel/Close", "Info/PowerUps")});
  steps.push_back({"LevelMenu", "store", Taps({"Menu/Store"}), TapUntilHidden("Info/Store/Panel/Ready", "Info/Store")});
  steps.push_back({"LevelMenu", "levels",
                   [](WalkContext& walk, std::string& error) {
                     return SomeStory(walk, error) && Taps({"Menu/Modes/Story"})(walk, error);
                   },
                   TapUntilHidden("Menu/LevelSelect/Board/Close", "Menu/LevelSelect")});
  steps.push_back(
      {"LevelMenu", "tower", Taps({"Menu/Modes/Infinite"}), TapUntilHidden("Menu/Tower/Close", "Menu/Tower")});
  steps.push_back({"LevelMenu", "options",
                   [](WalkContext& walk, std::string& error) { return OpenOptions(walk, "Menu/Options", error); },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Close", error); }});
  steps.push_back(
      {"Sudoku", "faces", [](WalkContext& walk, std::string& error) { return SudokuFill(walk, 6, 0, error); }, {}});
  steps.push_back({"Sudoku", "digits", SudokuNumbers,
                   [](WalkContext& walk, std::string& error) { return Tap(walk, "Sudoku/Numbers/Toggle", error); }});
  steps.push_back({"Sudoku", "notes", SudokuNotes, {}});
  steps.push_back({"Sudoku", "notes_digits",
                   [](WalkContext& walk, std::string& error) {
                     return SudokuNotes(walk, error) && Tap(walk, "Sudoku/Numbers/Toggle", error);
                   },
                   [](WalkContext& walk, std::string& error) { return Tap(walk, "Sudoku/Numbers/Toggle", error); }});
  steps.push_back({"Sudoku",
                   "check_failed",
                   [](WalkContext& walk, std::string& error) {
                     return SudokuFill(walk, 8, 2, error) && Tap(walk, "Sudoku/Check", error);
                   },
                   {}});
  steps.push_back({"Sudoku",
                   "finish",
                   [](WalkContext& walk, std::string& error) {
                     if (!SudokuFill(walk, 81, 0, error)) return false;
                     SceneObject* finish = walk.game.world().Find("Sudoku/Finish");
                     if (finish && walk.player.RunUntil([&] { return finish->activeSelf(); }, 3.0f)) return true;
                     error = "the finish did not come up";
                     return false;
                   },
                   {}});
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
  // The mutation cards as the Crankel selection gives them, open, and a tapped visitor's card.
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
  // Each Crankel firing and each visitor attacking, in pairs at a room where both may fight.
  struct Pair {
    const char* crankel;
    EnemyTypeID enemy;
    Room::RoomType kind;
  };
  const Pair pairs[] = {{"laser", EnemyTypeID::Girl, Room::RoomType::Ground},
                        {"flame_thrower", EnemyTypeID::Goo, Room::RoomType::Ground},
                        {"wave_impact", EnemyTypeID::Mole, Room::RoomType::Underground},
                        {"electric_gun", EnemyTypeID::Nose, Room::RoomType::Ground},
                        {"teeth_launcher", EnemyTypeID::IceCart, Room::RoomType::Ground},
                        {"golfer", EnemyTypeID::Bee, Room::RoomType::Aerial},
                        {"ice_beam", EnemyTypeID::Hooligan, Room::RoomType::Ground},
                        {"diaper_slingshot", EnemyTypeID::Rat, Room::RoomType::Ground},
                        {"cat_machine", EnemyTypeID::Lemur, Room::RoomType::Aerial},
                        {"laser", EnemyTypeID::Avocado, Room::RoomType::Ground},
                        {"electric_gun", EnemyTypeID::Clock, Room::RoomType::Aerial}};
  for (const Pair& pair : pairs) {
    std::string visitor = boost::describe::enum_to_string(pair.enemy, "enemy");
    for (char& letter : visitor) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    steps.push_back({"Stage1",
                     std::string("duel_") + pair.crankel + "_" + visitor,
                     [pair](WalkContext& walk, std::string& error) {
                       return Duel(walk, pair.crankel, pair.enemy, pair.kind, error);
                     },
                     {}});
  }
  steps.push_back(
      {"Stage1", "won", [](WalkContext& walk, std::string& error) { return EndStage(walk, false, error); }, {}});
  steps.push_back(
      {"Stage1", "lost", [](WalkContext& walk, std::string& error) { return EndStage(walk, true, error); }, {}});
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
  steps.push_back({"TapStage1", "start", Nothing, {}});
  steps.push_back({"TapStage1",
                   "play",
                   [](WalkContext& walk, std::string& error) { return TapVisitor(walk, nullptr, error); },
                   {}});
  steps.push_back(
      {"TapStage1",
       "double",
       [](WalkContext& walk, std::string& error) { return TapVisitor(walk, "StageUI/Game/Powers/Double", error); },
       {}});
  steps.push_back(
      {"TapStage1",
       "area",
       [](WalkContext& walk, std::string& error) { return TapVisitor(walk, "StageUI/Game/Powers/Area", error); },
       {}});
  steps.push_back(
      {"TapStage1", "won", [](WalkContext& walk, std::string& error) { return EndTap(walk, false, error); }, {}});
  steps.push_back(
      {"TapStage1", "lost", [](WalkContext& walk, std::string& error) { return EndTap(walk, true, error); }, {}});
  return steps;
}

}  // namespace crankels
