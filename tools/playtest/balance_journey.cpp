/*
 * Plays a game from its first menu to the endless modes by touch and then checks what was saved.
 * RunJourney validates the options, builds a Game on one data folder and gives it to a Journey,
 * whose steps Opening, Story and Endless run in that order, since each starts from the screen the
 * one before left behind. A step that fails puts its reason in error_ and returns false, which
 * ends the journey; lesser findings go to a fault list and play goes on. The second Game, which
 * reads the progress back, starts only after the first is destroyed, because both use static state
 * such as DataBetweenScenes.
 */
#include "balance_journey.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "balance_bots.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/tutorial/tutorial_manager.h"
#include "game/data/data_asset.h"
#include "game/data/data_between_scenes.h"
#include "game/data/level_sequence.h"
#include "game/menus/infinity_level_manager.h"
#include "game/player/player_data.h"
#include "game/player/player_data_manager.h"
#include "game/shell/pop_ups.h"
#include "host/app/game_app.h"
#include "screen_walk.h"

namespace crankels {

namespace {

constexpr glm::vec2 screenSize{1280, 720};

// Null counts as not shown, so the result of a failed lookup can be passed straight in.
bool Shown(const SceneObject* object) { return object && object->activeInHierarchy(); }

// The game from a data folder, and a finger on it.
class Game {
 public:
  // DataBetweenScenes is static and outlives a game, so it is reset before the app is built;
  // otherwise a level or mode chosen in an earlier game could carry over. The screen size is also
  // set before the app exists.
  Game(const JourneyOptions& options, const std::filesystem::path& folder) {
    DataBetweenScenes::Reset();
    Screen::Set(glm::ivec2(screenSize));
    GameOptions game;
    game.contentDir = options.contentDir;
    game.dataDir = folder;
    game.backend = "off";
    game.language = "English";
    game.seed = options.seed;
    app_ = std::make_unique<GameApp>(game, resources_);
    app_->Feed({}, screenSize);
    // The step is the length of one frame in seconds: at 30 frames a second each is 1/30, about
    // 0.033.
    player_ = std::make_unique<Player>(app_->world(), app_->ui(), 1.0f / static_cast<float>(options.framesPerSecond));
  }
  // The player was built on the app's world and UI, so it goes first. The static state is reset
  // last, once no app is left that could still write to it.
  ~Game() {
    player_.reset();
    app_.reset();
    DataBetweenScenes::Reset();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameApp& app() { return *app_; }
  Player& player() { return *player_; }
  World& world() { return app_->world(); }

 private:
  // Declared before app_, which is constructed with it, so that it is built earlier and destroyed
  // later.
  FixedUiResources resources_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<Player> player_;
};

// Walks one game through its screens. Most steps return false on failure with the reason in
// error_, so they can be chained with && and the first failure stops the chain.
class Journey {
 public:
  Journey(const JourneyOptions& options, Game& game) : options_(options), game_(game) {}

  // Meaningful only after a step has returned false: a tap that failed on the way to a success can
  // leave its text here.
  const std::string& error() const { return error_; }

  // Runs the game until the condition holds or the seconds are used up; on a timeout, `what`
  // becomes the error as it stands.
  bool Until(const std::function<bool()>& condition, float seconds, const std::string& what) {
    if (game_.player().RunUntil(condition, seconds)) return true;
    error_ = what;
    return false;
  }
  bool ShownAt(const std::string& path) { return Shown(game_.world().Find(path)); }
  // A question over the screen (the offer of health for a film) is answered no, as the bots answer it.
  bool DeclineOffer() {
    UIPopUpsManager* popUps = UIPopUpsManager::Instance();
    SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
    if (!canvas) return false;
    // Goes from the last child to the first and taps the first usable no. Pop-ups that are closing
    // or hidden are passed over, since they may still be among the canvas's children.
    for (auto it = canvas->children().rbegin(); it != canvas->children().rend(); ++it) {
      SceneObject* no =
          (*it)->markedForDestroy() || !(*it)->activeInHierarchy() ? nullptr : (*it)->FindChild("Panel/No");
      if (no && no->activeInHierarchy() && TapObject(no, "the question's no")) {
        std::printf("journey: declined a question\n");
        return true;
      }
    }
    return false;
  }
  // Waits up to 8 seconds for the object to show and then touches it. If the touch fails, a
  // question may be lying over the screen: it is declined and the touch is tried once more. A
  // second failure is reported with the player's own error.
  bool Tap(const std::string& path) {
    if (!Until([&] { return ShownAt(path); }, 8, path + " did not show")) return false;
    bool tapped = game_.player().Tap(path);
    if (!tapped && DeclineOffer()) {
      // The condition is never true, so this simply lets the game run for a second, giving the
      // declined question time to go before the second touch.
      game_.player().RunUntil([] { return false; }, 1);
      tapped = game_.player().Tap(path);
    }
    if (tapped) {
      game_.player().Frame(2);
      return true;
    }
    error_ = game_.player().error();
    return false;
  }
  // For objects held by pointer rather than found by path. It does not wait: an object that is
  // null, has no centre on screen or cannot be reached fails at once.
  bool TapObject(const SceneObject* object, const std::string& what) {
    const auto centre = object ? game_.app().ui().ScreenCenter(*object) : std::nullopt;
    // The order matters: a centre exists only for a non-null object, so the object may be
    // dereferenced in the second test.
    if (!centre || !game_.app().ui().Reachable(*object)) {
      error_ = what + " cannot be touched";
      return false;
    }
    game_.player().TapAt(*centre);
    game_.player().Frame(2);
    return true;
  }
  // False while there is no pop-ups manager as well, so a wait on this does not pass before the
  // manager exists.
  static bool NotLoading() {
    const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
    return popUps && popUps->loadingCount() == 0;
  }
  // The message over the screen, answered by its button.
  bool AnswerMessages() {
    // Answers at most one message per call, the first active one that has a button. False means
    // that there was none or that its button could not be touched.
    for (Message* message : game_.world().FindComponents<Message>())
      if (message->object().activeInHierarchy() && message->button)
        return TapObject(&message->button->object(), "the message's button");
    return false;
  }

  // The main menu's Play, the opening film a newcomer meets skipped, the story's button and the tutorial.
  bool Opening() {
    // Each tap brings up the screen the next one needs. The last one starts the first story level,
    // so Story finds that level opening and does not have to choose it.
    if (!Tap("Menu/Main/Play")) return false;
    if (!Until([&] { return ShownAt("Cinematic/Skip"); }, 15, "the film offered no skip")) return false;
    if (!Tap("Cinematic/Skip")) return false;
    if (!Tap("Menu/Modes/Story")) return false;
    // The manager alone is not enough: the tutorial may exist while the loading screen still
    // covers it.
    if (!Until([] { return TutorialManager::Instance() && NotLoading(); }, 10, "the story did not open the tutorial"))
      return false;
    WalkContext walk{game_.app(), game_.player()};
    if (!PlayTutorialThrough(walk, error_)) {
      error_ = "the tutorial: " + error_;
      return false;
    }
    std::printf("journey: the tutorial played through\n");
    return Tap("Menu/LevelSelect/Board/Start");
  }

  // A level's first screen: the level-information panel, or a tap level's start board, with nothing loading.
  bool LevelOpen() {
    // Two kinds of start screen count because a tap level shows its Ready board where other levels
    // show the character selection. The instances are looked up again on each check, as they can
    // change while a scene loads.
    return Until(
        [&] {
          if (!GameManager::Instance() || !NotLoading()) return false;
          const CharSelectManager* panel = CharSelectManager::Instance;
          return (panel && Shown(panel->charSelect.get())) || ShownAt("StageUI/Start/Board/Ready");
        },
        20, "the level did not open");
  }

  // Plays the open level until it is won, retrying a lost one from its end screen.
  bool WinLevel(const std::string& name) {
    // Both a loss and a stall use up a try. On a win the end screen is left open, so that the
    // caller can choose between Next and Menu.
    for (int attempt = 1; attempt <= options_.triesPerLevel; ++attempt) {
      if (!LevelOpen()) return false;
      // Read only once the level is open, when the mode belongs to this level. It picks the bot:
      // four taps a second for both tap modes, the steady bot for the rest.
      const bool tap = DataBetweenScenes::Mode == GameMode::Tap || DataBetweenScenes::Mode == GameMode::TapInfinite;
      BalanceJob job;
      job.bot = tap ? BotKind::Tap4 : BotKind::Steady;
      job.tapLevel = tap;
      job.framesPerSecond = options_.framesPerSecond;
      const BalanceResult result = PlayOpenLevel(game_.app(), game_.player(), job);
      if (!result.error.empty()) {
        error_ = name + ": " + result.error;
        return false;
      }
      // With the battle still running no end screen will come, so the retry has to go through the
      // pause menu. A stalled battle that has ended meanwhile falls through to the end screen
      // below.
      if (result.stalled && GameManager::Instance() && GameManager::Instance()->IsGameRunning()) {
        // A minute without a kill: the level is begun again from the pause menu, as a stuck player would.
        std::printf("journey: %s stalled after %.0f s, retried from the pause\n", name.c_str(),
                    static_cast<double>(result.seconds));
        if (!Tap("StageUI/Game/Pause") || !Tap("StageUI/EndButtons/Row/Retry")) return false;
        continue;
      }
      if (!Until([&] { return ShownAt("StageUI/EndButtons/Row/Menu"); }, 15, name + ": no end screen")) return false;
      const PlayerDataManager* data = PlayerDataManager::Instance;
      // Checked after wins and losses alike. Negative coins are noted as a fault but do not stop
      // the journey.
      if (data && data->GetMoneyQuantity() < 0)
        faults_.push_back(name + ": the coins fell to " + std::to_string(data->GetMoneyQuantity()));
      if (result.won) {
        std::printf("journey: %s won in %.0f s, %.2f of the house left, try %d\n", name.c_str(),
                    static_cast<double>(result.seconds), static_cast<double>(result.healthLeft), attempt);
        // Output to a pipe or file is buffered, so without the flush a long run would show its
        // progress late.
        std::fflush(stdout);
        ++played_;
        return true;
      }
      std::printf("journey: %s lost after %.0f s%s, retried\n", name.c_str(), static_cast<double>(result.seconds),
                  result.stalled ? " (stalled)" : "");
      if (!Tap("StageUI/EndButtons/Row/Retry")) return false;
    }
    error_ = name + ": lost " + std::to_string(options_.triesPerLevel) + " times";
    return false;
  }

  // Tests that the menu exists, not that it is visible, and that loading is over. Callers that
  // need a certain board still check for it themselves.
  bool InLevelMenu() {
    return Until([&] { return game_.world().Find("Menu/Modes") && NotLoading(); }, 30,
                 "the level menu did not come back");
  }

  // Every story level in order, each stage opened from the level menu's stage buttons after the one before ends.
  bool Story(const std::vector<int>& stageSizes) {
    // Counts down over all stages together, so a limit can end the story in the middle of a stage.
    // RunJourney has already replaced a negative count with the total.
    int left = options_.storyLevels;
    for (std::size_t stage = 0; stage < stageSizes.size() && left != 0; ++stage) {
      if (stage > 0) {
        // The level board may already be open on return from a stage; the Story button is tapped
        // only when it is not.
        if (!ShownAt("Menu/LevelSelect/Board/Start") && !Tap("Menu/Modes/Story")) return false;
        const std::string button = "Menu/LevelSelect/Stages/Stage" + std::to_string(stage + 1);
        if (!Tap(button) || !Tap("Menu/LevelSelect/Board/Levels/Grid/Level1") || !Tap("Menu/LevelSelect/Board/Start"))
          return false;
      }
      // With stages of 3 and 4 levels and 5 levels asked for, 1.1 and 1.2 leave by Next, 1.3 by
      // Menu with the lift-off, 2.1 by Next, and 2.2 by Menu because left is then 1.
      for (int level = 0; level < stageSizes[stage] && left != 0; ++level, --left) {
        const std::string name = std::to_string(stage + 1) + "." + std::to_string(level + 1);
        if (!LevelOpen()) {
          error_ = name + ": " + error_;
          return false;
        }
        // DataBetweenScenes counts from 0 and the names from 1: stage 0, level 2 is called 1.3. A
        // mismatch is recorded and the level is played all the same.
        if (DataBetweenScenes::StageNumber != static_cast<int>(stage) || DataBetweenScenes::LevelNumber != level)
          faults_.push_back(name + " opened as " + std::to_string(DataBetweenScenes::StageNumber + 1) + "." +
                            std::to_string(DataBetweenScenes::LevelNumber + 1));
        if (!WinLevel(name)) return false;
        const bool last = level + 1 == stageSizes[stage];
        if (last) {
          // The menu button after a stage's last level: the house lifts off and the stage's picture shows.
          if (!Tap("StageUI/EndButtons/Row/Menu")) return false;
          if (!Until([] { return GameManager::Instance() && GameManager::Instance()->shown.endStageImage; }, 15,
                     "stage " + std::to_string(stage + 1) + ": no lift-off and picture"))
            return false;
          std::printf("journey: stage %zu lifted off\n", stage + 1);
          if (!InLevelMenu()) return false;
        } else if (left == 1) {
          if (!Tap("StageUI/EndButtons/Row/Menu") || !InLevelMenu()) return false;
        } else if (!Tap("StageUI/EndButtons/Row/Next")) {
          return false;
        }
      }
    }
    return true;
  }

  // The first levels of an endless mode, started from its button in the level menu (and the tower's floor).
  bool Endless(const char* button, const char* name, bool tower) {
    if (options_.endlessLevels <= 0) return true;
    if (!InLevelMenu()) return false;
    // A level board left open from the story is closed before the mode's button is tapped.
    if (ShownAt("Menu/LevelSelect/Board/Close") && !Tap("Menu/LevelSelect/Board/Close")) return false;
    if (!Tap(std::string("Menu/Modes/") + button)) return false;
    if (tower) {
      if (!Until([&] { return ShownAt("Menu/Tower"); }, 5, std::string(name) + ": no tower")) return false;
      const InfinityLevelManager* floors = game_.world().Find("Menu/Tower")->GetComponent<InfinityLevelManager>();
      const SceneObject* start = nullptr;
      // The loop does not stop at a match, so the last listed row with a visible start button is
      // taken. With no such row, start stays null and TapObject reports the failure.
      if (floors)
        for (const Handle<InfinityLevelInfo>& row : floors->levels)
          if (row && Shown(row->startButton.get())) start = row->startButton.get();
      if (!TapObject(start, std::string(name) + ": the tower's start button")) return false;
    } else {
      game_.player().Frame(3);
      // The result is ignored because there may be no message to answer; if the mode did not
      // start, WinLevel's wait for the level reports it.
      AnswerMessages();
    }
    for (int level = 0; level < options_.endlessLevels; ++level) {
      const std::string title = std::string(name) + " " + std::to_string(level + 1);
      if (!WinLevel(title)) return false;
      const bool last = level + 1 == options_.endlessLevels;
      if (!Tap(last ? "StageUI/EndButtons/Row/Menu" : "StageUI/EndButtons/Row/Next")) return false;
    }
    return InLevelMenu();
  }

  int played() const { return played_; }
  std::vector<std::string>& faults() { return faults_; }

 private:
  // Held by reference: both the options and the game must outlive the journey.
  const JourneyOptions& options_;
  Game& game_;
  std::string error_;
  // Findings that do not stop play, unlike error_, which tells why it stopped.
  std::vector<std::string> faults_;
  int played_ = 0;
};

// The number of levels in each stage's sequence, as the content has them.
bool StageSizes(const std::filesystem::path& contentDir, std::vector<int>& sizes) {
  ComponentTypes types;
  RegisterAllComponents(types);
  ContentLibrary library(contentDir, types);
  std::error_code code;
  for (int stage = 1;; ++stage) {
    const std::string path = "stages/stage" + std::to_string(stage);
    if (!std::filesystem::exists(contentDir / "data" / (path + ".jsonc"), code)) break;
    std::vector<std::string> errors;
    const auto sequence = LoadDataAsset<LevelSequence>(library, path, errors);
    if (!sequence || !errors.empty()) {
      for (const std::string& error : errors) std::fprintf(stderr, "playtest journey: %s\n", error.c_str());
      return false;
    }
    sizes.push_back(static_cast<int>(sequence->sequence.size()));
  }
  return !sizes.empty();
}

}  // namespace

// Bad arguments are turned away with 2 before any game is built; from then on a failure gives 1.
int RunJourney(const JourneyOptions& options) {
  std::error_code code;
  if (!std::filesystem::is_directory(options.contentDir / "scenes", code)) {
    std::fprintf(stderr, "playtest journey: no content folder at %s\n", options.contentDir.string().c_str());
    return 2;
  }
  if (options.framesPerSecond < 10 || options.framesPerSecond > 240 || options.triesPerLevel < 1) {
    std::fprintf(stderr, "playtest journey: --fps takes 10 to 240 and --tries 1 or more\n");
    return 2;
  }
  if (!std::filesystem::is_directory(options.bakedDir, code)) {
    std::fprintf(stderr, "playtest journey: no baked atlases at %s\n", options.bakedDir.string().c_str());
    return 2;
  }
  std::vector<std::string> problems;
  SpriteCatalog::LoadFolder(options.bakedDir.string(), problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "playtest journey: %s\n", problem.c_str());
  if (!problems.empty()) return 2;
  Log::SetQuiet(true);
  std::filesystem::path folder = options.dataDir;
  const bool ownFolder = folder.empty();
  if (ownFolder) {
    std::random_device entropy;
    folder = std::filesystem::temp_directory_path() / ("crankels-journey-" + std::to_string(entropy()));
  } else if (std::filesystem::exists(folder, code) && !std::filesystem::is_empty(folder, code)) {
    std::fprintf(stderr, "playtest journey: the data folder %s is not empty\n", folder.string().c_str());
    return 2;
  }
  std::vector<int> stageSizes;
  if (!StageSizes(options.contentDir, stageSizes)) {
    std::fprintf(stderr, "playtest journey: the stages' sequences cannot be read\n");
    return 2;
  }
  int total = 0;
  for (int size : stageSizes) total += size;
  // Negative means all, and a larger number is cut to the total. The expected-progress loop below
  // relies on this to stay within stageSizes.
  const int storyLevels = options.storyLevels < 0 ? total : std::min(options.storyLevels, total);
  JourneyOptions run = options;
  run.storyLevels = storyLevels;

  const auto began = std::chrono::steady_clock::now();
  std::vector<std::string> faults;
  bool through = false;
  int played = 0;
  {
    // The capture encloses the game's block, so the error count is read after the game is
    // destroyed and includes what it logged while closing.
    LogCapture log;
    {
      Game game(run, folder);
      std::string error;
      if (!game.app().Start(error)) {
        std::fprintf(stderr, "playtest journey: the game did not start: %s\n", error.c_str());
        return 1;
      }
      Journey journey(run, game);
      // The && chain stops at the first step that fails, leaving its reason in journey.error().
      through = journey.Opening() && journey.Story(stageSizes) && journey.Endless("Survival", "survival", false) &&
                journey.Endless("Infinite", "infinite", true) && journey.Endless("TapInfinite", "tap-infinite", true);
      if (!through) faults.push_back("the journey broke off: " + journey.error());
      played = journey.played();
      faults.insert(faults.end(), journey.faults().begin(), journey.faults().end());
    }
    if (log.errors() > 0) faults.push_back(std::to_string(log.errors()) + " errors in the log:\n" + log.text());
  }

  // The game started again in the same folder shows the progress made.
  if (through) {
    Game again(run, folder);
    std::string error;
    if (!again.app().Start(error)) {
      faults.push_back("the game did not start again: " + error);
    } else if (!again.player().RunUntil(
                   [] { return PlayerDataManager::Instance && PlayerDataManager::Instance->DataIsReady(); }, 10)) {
      faults.push_back("the saved data did not load again");
    } else {
      const PlayerDataManager& data = *PlayerDataManager::Instance;
      PlayerData::InfiniteData expected{0, 0};
      // Works out where the save should stand, counting from 0. With stages of 3 and 4 levels and
      // 5 played, stage 0 is complete, giving level 0 of stage 1 with 2 left; those 2 do not fill
      // stage 1, so the result is level 2 of stage 1, reported as level 3 of stage 2.
      for (int left = storyLevels, stage = 0; left > 0; ++stage) {
        const int size = stageSizes[static_cast<std::size_t>(stage)];
        expected = left >= size ? PlayerData::InfiniteData{0, stage + 1} : PlayerData::InfiniteData{left, stage};
        left -= size;
      }
      const PlayerData::InfiniteData story = data.GetStoryLevel();
      if (story != expected)
        faults.push_back("the saved story stands at level " + std::to_string(story.level + 1) + " of stage " +
                         std::to_string(story.stage + 1) + ", not level " + std::to_string(expected.level + 1) +
                         " of stage " + std::to_string(expected.stage + 1));
      // Each endless mode starts at level 0, so its saved level must equal the number of wins. A
      // negative option counts as 0, as Endless plays nothing then.
      const int endless = std::max(0, options.endlessLevels);
      if (data.GetSurvivalData().level != endless || data.GetInfiniteData().level != endless ||
          data.GetTapInfiniteData().level != endless)
        faults.push_back("the saved endless levels are " + std::to_string(data.GetSurvivalData().level) + ", " +
                         std::to_string(data.GetInfiniteData().level) + " and " +
                         std::to_string(data.GetTapInfiniteData().level) + ", not " + std::to_string(endless));
      if (data.GetMoneyQuantity() < 0)
        faults.push_back("the saved coins are " + std::to_string(data.GetMoneyQuantity()));
      // Completing the last stage moves the story one past the end: with two stages, stage 2
      // counted from 0 means all are done.
      if (story.stage >= static_cast<int>(stageSizes.size()))
        std::printf("journey: saved after a restart: every stage done, %d coins\n", data.GetMoneyQuantity());
      else
        std::printf("journey: saved after a restart: the story at level %d of stage %d, %d coins\n", story.level + 1,
                    story.stage + 1, data.GetMoneyQuantity());
    }
  }
  // Both games are gone by now, so nothing writes to the folder any more. A folder named by the
  // caller is kept.
  if (ownFolder) std::filesystem::remove_all(folder, code);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  for (const std::string& fault : faults) std::fprintf(stderr, "playtest journey: %s\n", fault.c_str());
  std::printf("journey: %d levels won in %.0f s\n", played, seconds);
  return faults.empty() ? 0 : 1;
}

}  // namespace crankels
