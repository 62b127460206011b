/*
 * Runs the tap game's levels, from the waiting start panel through play to the result and the next
 * level. The first frame and SetUpGame prepare a level, StartGame sets it going, and taps arriving
 * through the enemies' event turn into damage while kills are counted against the level's size.
 * Winning saves the progress that AdvanceToNextLevel later reads to choose between staying in the
 * scene and loading another. The two power-ups share one routine, and an integer token per
 * power-up tells a running routine whether it is still the current one.
 */
#include "game/battle/tap/tap_game_manager.h"

#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/tap/in_game_tap_canvas_helper.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/options_manager.h"
#include "game/player/player_data_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/scene_loader_helper.h"

namespace crankels {
namespace {

using Progress = PlayerData::InfiniteData;

constexpr float musicFadeSeconds = 0.5f;

bool TapMode(GameMode mode) { return mode == GameMode::Tap || mode == GameMode::TapInfinite; }

std::string TranslateKey(const std::string& key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string{};
}

// Reads one of the saved progress records through the getter given; without player data the result
// is a default record.
Progress Saved(Progress (PlayerDataManager::*read)() const) {
  return PlayerDataManager::Instance ? (PlayerDataManager::Instance->*read)() : Progress{};
}

void SetUsable(const Handle<Button>& button, bool usable) {
  if (button) button->SetInteractable(usable);
}

void SetFill(const Handle<Image>& image, float amount) {
  if (image) image->SetFillAmount(amount);
}

void SetShown(const Handle<SceneObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Where a tap on the visitor shows its effect: the point of its lane it stands on.
glm::vec3 PathPoint(const Enemy& enemy) {
  // The lane point plus the enemy's own offset is used while there is a walkable lane; otherwise
  // the enemy's world position stands in.
  if (const BezierSpline* lane = enemy.movement.spline.get(); lane && lane->walkable())
    return lane->PointAt(enemy.movement.progress) + enemy.movement.offset;
  return enemy.object().WorldPosition();
}

}  // namespace

// One power-up as the shared code sees it. The two pointers lead into the manager's own fields, so
// writing through a temporary PowerUp changes the real state. The routine field is 0 when the
// power-up is ready, otherwise the token of the activation that owns it.
struct TapGameManager::PowerUp {
  bool* active = nullptr;
  int* routine = nullptr;
  float duration = 0;
  float cooldown = 0;
  Handle<SceneObject> effect;
  Handle<Button> button;
  Handle<Image> fill;
};

void TapGameManager::OnCreate() {
  GameManager::OnCreate();
  // A scene entered in another mode counts as Tap, since AdvanceToNextLevel only acts on the two
  // tap modes.
  if (!TapMode(DataBetweenScenes::Mode)) DataBetweenScenes::Mode = GameMode::Tap;
  Handle<TapGameManager> self(this);
  enemyTaps_ = Enemy::TappedInTapGame.Subscribe([self](Enemy& enemy) {
    if (self) self->TapEnemy(enemy);
  });
}

void TapGameManager::OnDestroy() {
  // The tap subscription is dropped before the base class tears down, so no tap reaches a
  // half-destroyed controller.
  enemyTaps_ = {};
  GameManager::OnDestroy();
}

void TapGameManager::OnFirstFrame() {
  DeactivateControls();
  shown.bonusPanel = false;
  selectedCrankel = -1;
  SetEnabled(false);
  gameState = GameState::Finished;
  // Kept so that StartGame can put the display's tint back after an end of level has coloured it.
  if (canvas) normalColor = canvas->DisplayTint();
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) currentLevelSize = levels->GetLevelInfo();
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->Initialize();
  if (CameraMovement* camera = cameraMovement.get())
    if (const OptionsManager* options = OptionsManager::Instance()) camera->resize = options->resize;
  InitialUI();
  // A time far in the past lets the first tap show its effect at once: at time 3 the gap is
  // already 10003 seconds.
  lastExplosionSpawnTime = -10000;
}

void TapGameManager::OnFrame() {
  // The level is over when the kills equal the enemy count from GetLevelInfo, for example 12 of
  // 12, so each enemy must be counted exactly once.
  if (currentLevelKillCount == currentLevelSize) FinishLevel(false);
}

void TapGameManager::InitialUI() {
  if (InGameTapCanvasHelper* display = tapCanvas.get()) display->ShowStartPanel(true);
}

void TapGameManager::StartGame() {
  shown.winEffect = false;
  shown.loseEffect = false;
  shown.inGameDisplay = true;
  if (canvas) canvas->SetDisplayTint(normalColor, false);
  shown.pauseButton = true;
  shown.pauseInteractable = true;
  if (InGameTapCanvasHelper* display = tapCanvas.get()) display->ShowStartPanel(false);
  gameState = GameState::OnCourse;
  StartLevel();
  if (cameraMovement) cameraMovement->SetEnabled(true);
  doneLowHealthAd = false;
}

void TapGameManager::StartLevel() {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  // Without a level holder the health keeps its former value.
  if (levels) currentHealth = levels->currentGeneralLevelInfo.initialHealth;
  SetCurrentHealthText();
  ShowHealth();
  shown.healthGroup = true;
  currentLevelKillCount = 0;
  // Levels are numbered from 0 but shown from 1, so level 0 has the title argument 1.
  shown.title = LocalizationManager::ReplaceArguments(TranslateKey("General_LevelArg"),
                                                      {std::to_string((levels ? levels->currentLevel : 0) + 1)});
  if (canvas) canvas->ShowTitle(shown.title);
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StartSpawning();
  if (AudioManager* sound = AudioManager::Instance(); sound && !music.empty())
    sound->ChangeMusic(music, musicFadeSeconds);
}

// Brings the scene back to the start panel for whatever level the holder has current; it doesn't
// choose the level itself. Play begins again only with StartGame.
void TapGameManager::SetUpGame(bool /*retry*/) {
  shown.winEffect = false;
  shown.loseEffect = false;
  if (EnemyManager* spawner = EnemyManager::Instance()) {
    // Spawning stops before the container is emptied, so that no new enemy enters a container
    // already cleared.
    spawner->StopSpawning();
    spawner->ClearEnemyContainer();
  }
  DeactivateControls();
  shown.inGameDisplay = false;
  shown.bonusPanel = false;
  shown.adCoinsButton = false;
  shown.adCoinsPanel = false;
  // This rebuilds the per-room counters the spawner keeps, so it comes after the old spawning has
  // stopped and before the spawner is initialised for the new run.
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) currentLevelSize = levels->GetLevelInfo();
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->Initialize();
  RebuildHouse();
  ResetRooms();
  InitialUI();
  StopPowerUps();
  lastExplosionSpawnTime = -10000;
  won = false;
}

// Doesn't stop the running routines directly. Zeroing the token makes each one end when it next
// wakes, and the button, shade and effect are reset here because such a routine leaves them
// untouched.
void TapGameManager::StopPowerUps() {
  for (const PowerUp& powerUp : {DoubleDamage(), AreaDamage()}) {
    *powerUp.routine = 0;
    *powerUp.active = false;
    SetUsable(powerUp.button, true);
    SetFill(powerUp.fill, 0);
    SetShown(powerUp.effect, false);
  }
}

void TapGameManager::SetUpNextLevel() {
  // The holder has to move on first, because SetUpGame counts the enemies of the level that is
  // current when it runs.
  if (InGameLevelManager* levels = InGameLevelManager::Instance()) levels->ReadyForNextLevel();
  SetUpGame(false);
}

void TapGameManager::RetryLevel() {
  // Leaving OnCourse makes WinGame and LoseGame do nothing until StartGame is called again.
  gameState = GameState::Finished;
  SetUpGame(true);
  ResumeClock();
}

void TapGameManager::PauseGame() {
  ShowPauseMenu();
  shown.pauseButton = false;
  shown.healthGroup = false;
}

void TapGameManager::Continue() {
  HidePauseMenu();
  shown.healthGroup = true;
}

void TapGameManager::DeactivateControls() {
  shown.healthGroup = true;
  HideStageMenus();
}

// The kill's currency value is ignored here; WinGame pays a bonus for the level as a whole.
void TapGameManager::AddKill(int /*currencyValue*/) { ++currentLevelKillCount; }

void TapGameManager::LoseGame() {
  if (gameState != GameState::OnCourse) return;
  shown.menuButton = true;
  shown.retryButton = true;
  if (EnemyManager* spawner = EnemyManager::Instance()) spawner->StopSpawning();
  FinishGame(loseColor, false);
}

void TapGameManager::WinGame() {
  if (gameState != GameState::OnCourse) return;
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  PlayerDataManager* data = PlayerDataManager::Instance;
  Progress story = Saved(&PlayerDataManager::GetStoryLevel);
  // Story progress moves only when the level played is the one saved as next. Replaying an earlier
  // level writes the saved progress back unchanged.
  const bool furthest = story.stage == DataBetweenScenes::StageNumber && story.level == DataBetweenScenes::LevelNumber;
  if (levels && levels->LevelAmountReached()) {
    shown.menuButton = true;
    // Progress is written as level, then stage: finishing the last level of stage 1 saves level 0
    // of stage 2.
    if (furthest) story = {0, story.stage + 1};
    if (data) data->UpdateStoryLevel(story);
  } else {
    shown.nextButton = true;
    shown.menuButton = true;
    // An endless mode never reaches a last level, so its wins come through this branch and leave
    // the story progress alone.
    if (DataBetweenScenes::Mode == GameMode::TapInfinite) {
      SetInfiniteState();
    } else {
      if (furthest) story = {story.level + 1, story.stage};
      if (data) data->UpdateStoryLevel(story);
    }
  }
  const int bonus = CalculateLevelBonus();
  if (data) data->UpdateMoneyQuantity(bonus);
  FinishGame(winColor, true);
}

// Moves the endless progress on by one level, and by one stage at each multiple of five, returning
// to stage 0 after the last. With 3 stages, level 8 in stage 2 becomes level 9 in stage 2, and
// level 9 becomes level 10 in stage 0.
void TapGameManager::SetInfiniteState() {
  const Progress saved = Saved(&PlayerDataManager::GetTapInfiniteData);
  Progress next{saved.level + 1, saved.stage};
  if (next.level % 5 == 0) {
    const GeneralAppInfo* app = appInfo.get();
    if (!app)
      if (const InGameLevelManager* levels = InGameLevelManager::Instance()) app = levels->appInfo.get();
    // Without app info the stage count is 0, so the comparison below holds and the stage becomes
    // 0.
    const int stages = app ? app->stageAmount : 0;
    next.stage = saved.stage + 1 >= stages ? 0 : saved.stage + 1;
  }
  if (PlayerDataManager* data = PlayerDataManager::Instance) data->UpdateTapInfiniteData(next);
}

void TapGameManager::FinishGame(Color color, bool win) { SaveAndShowEnd(color, win); }

void TapGameManager::AdvanceToNextLevel() {
  Handle<TapGameManager> self(this);
  // The step is taken in the callback, which may run after the scene is gone, hence the handle
  // check. The error id is ignored, so the player moves on whatever the ad's result.
  ShowWinAd([self](ErrorSystem::ErrorIds) {
    if (!self) return;
    const InGameLevelManager* levels = InGameLevelManager::Instance();
    switch (DataBetweenScenes::Mode) {
      case GameMode::TapInfinite: {
        const Progress saved = Saved(&PlayerDataManager::GetTapInfiniteData);
        // WinGame has already saved the next level, so this tests the level about to be played: 7
        // stays in this scene, while 10 begins a new stage and loads its scene.
        if (saved.level % 5 != 0) {
          self->SetUpNextLevel();
          break;
        }
        DataBetweenScenes::LevelNumber = saved.level;
        DataBetweenScenes::StageNumber = saved.stage;
        DataBetweenScenes::Mode = GameMode::TapInfinite;
        self->Load(scenes::TapStage(saved.stage));
        break;
      }
      case GameMode::Tap:
        if (levels && levels->GetNextLevelMode() != GameMode::Story) {
          self->SetUpNextLevel();
          break;
        }
        // The next level is a story level: the number and mode are set before loading, because the
        // new scene reads them from DataBetweenScenes.
        DataBetweenScenes::LevelNumber = (levels ? levels->currentLevel : DataBetweenScenes::LevelNumber) + 1;
        DataBetweenScenes::Mode = GameMode::Story;
        self->Load(scenes::Stage(DataBetweenScenes::StageNumber));
        break;
      // Once the Tap case has switched the mode to Story, a further call ends here and doesn't
      // start a second load.
      default:
        break;
    }
  });
}

void TapGameManager::Load(const std::string& scene) {
  if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance())
    loader->LoadScene(scene);
  else
    world().LoadScene(scene);
}

// The taps.

void TapGameManager::TapEnemy(Enemy& enemy) {
  if (!IsGameRunning()) return;
  // Taken before the damage, which may change the enemy, and used for both the area hit and the
  // effect.
  const glm::vec3 point = PathPoint(enemy);
  // Double damage applies to the tapped enemy only; neighbours caught by the area take 1 in either
  // case.
  enemy.TakeDamage(doubleDamageActive ? 2.0f : 1.0f, WeaponType::Normal, 0);
  if (aoeDamageActive) {
    // With no layers named, the search covers all of them; otherwise the mask starts empty and
    // gains one layer at a time.
    LayerMask mask = enemyLayer.empty() ? allLayers : LayerMask{0};
    for (const std::string& layer : enemyLayer) mask |= Layers::Mask(layer);
    // The capsule lies along z, centred on the tap: a tapZrange of 10 puts its ends 5 in front and
    // 5 behind, so enemies at other depths are reached too.
    const glm::vec3 half(0.0f, 0.0f, tapZrange / 2);
    for (Collider* hit :
         Physics::Of(world()).OverlapCapsule(point - half, point + half, tapAreaRadius, mask, Triggers::Include)) {
      Enemy* other = hit->object().GetComponentInParent<Enemy>();
      // The tapped enemy has had its damage above, so it is left out here.
      if (!other || other == &enemy || other->CheckIfDead()) continue;
      other->TakeDamage(1, WeaponType::Normal, 0);
    }
  }
  GenerateTapExplosionEffect(point);
}

void TapGameManager::GenerateTapExplosionEffect(const glm::vec3& point) {
  const float now = static_cast<float>(world().clock().time());
  // With a cooldown of 0.2 and the last effect at 5.0, a tap at 5.1 shows none. Only the effect is
  // held back; the damage is already done.
  if (explosionCooldown > now - lastExplosionSpawnTime) return;
  lastExplosionSpawnTime = now;
  // When both power-ups are active, the double-damage effect is the one shown.
  const TemplateRef& effect = doubleDamageActive ? doubleDamageEffect : aoeDamageActive ? aoeEffect : explosionEffect;
  ObjectPooler* pool = specialEffectsPooler.get();
  SceneObject* copy = pool ? pool->GetPooledObject(effect) : nullptr;
  if (!copy) return;
  copy->SetWorldPosition(point);
  // Pooled copies are reused, so a rotation left from earlier is reset to none. Activation comes
  // last, once the copy is in place.
  copy->transform().rotation = glm::quat(1, 0, 0, 0);
  copy->SetActive(true);
}

// The power-ups.

TapGameManager::PowerUp TapGameManager::DoubleDamage() {
  // Without a display the button and shade handles stay empty, and the helpers skip them, so the
  // power-up still runs its time.
  const InGameTapCanvasHelper* display = tapCanvas.get();
  return {&doubleDamageActive,
          &doubleDamageRoutine_,
          doubleDamageDuration,
          doubleDamageCooldown,
          powerUpDobleDmgEffect,
          display ? display->doubleDamage : Handle<Button>{},
          display ? display->doubleDamageCooldown : Handle<Image>{}};
}

TapGameManager::PowerUp TapGameManager::AreaDamage() {
  const InGameTapCanvasHelper* display = tapCanvas.get();
  return {&aoeDamageActive,
          &aoeDamageRoutine_,
          aoeDamageDuration,
          aoeDamageCooldown,
          powerUpAreaDmgEffect,
          display ? display->aoeDamage : Handle<Button>{},
          display ? display->aoeDamageCooldown : Handle<Image>{}};
}

void TapGameManager::ActivateDoubleDamage() {
  // A token other than 0 means active or cooling down, so a press in either phase is ignored.
  if (doubleDamageRoutine_ != 0) return;
  // Activate has to run first: it writes the new token that the next line hands to the routine.
  Activate(DoubleDamage());
  Component::StartRoutine(DoubleDamageCooldown(doubleDamageRoutine_));
}

void TapGameManager::ActivateAOEDamage() {
  if (aoeDamageRoutine_ != 0) return;
  Activate(AreaDamage());
  Component::StartRoutine(AOEDamageCooldown(aoeDamageRoutine_));
}

// Each activation takes a new number. If activation 1 is cancelled by a set-up and the power-up is
// started again as 2, the first routine finds 2 instead of 1 and ends without disturbing the
// second.
void TapGameManager::Activate(const PowerUp& powerUp) {
  *powerUp.active = true;
  *powerUp.routine = ++nextToken_;
  SetUsable(powerUp.button, false);
  SetShown(powerUp.effect, true);
}

Routine TapGameManager::DoubleDamageCooldown(int token) { return PowerUpRoutine(DoubleDamage(), token); }

Routine TapGameManager::AOEDamageCooldown(int token) { return PowerUpRoutine(AreaDamage(), token); }

// Plays one activation: the active time, then the cooldown, both in game time. The PowerUp is
// taken by value because the caller's temporary is gone after the first wait, while the routine's
// own copy lives as long as it does.
Routine TapGameManager::PowerUpRoutine(PowerUp powerUp, int token) {
  // A set-up forgets the routine: from then on it only ends.
  auto current = [&powerUp, token] { return *powerUp.routine == token; };
  float timer = 0;
  while (timer < powerUp.duration) {
    co_await NextFrame();
    // Checked after each wait and before anything is written, since the power-up may have been
    // reset or restarted meanwhile.
    if (!current()) co_return;
    timer += world().clock().delta();
  }
  SetShown(powerUp.effect, false);
  *powerUp.active = false;
  timer = 0;
  // A cooldown of 0 skips the loop, and with it the division.
  while (powerUp.cooldown > timer) {
    co_await NextFrame();
    if (!current()) co_return;
    timer += world().clock().delta();
    // The shade fills as the cooldown passes: 2.5 of 10 seconds gives 0.25. It is emptied once the
    // button is usable again.
    SetFill(powerUp.fill, timer / powerUp.cooldown);
  }
  SetUsable(powerUp.button, true);
  SetFill(powerUp.fill, 0);
  *powerUp.routine = 0;
}

}  // namespace crankels
