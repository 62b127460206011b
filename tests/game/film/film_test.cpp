/*
 * Checks the credits roll, the subtitles on a film and the cinematic scene around it. The film
 * fixture writes texts, line templates and a short film to a scratch folder and builds a world
 * with the services these parts look up; the later fixtures add subtitles or a whole cinematic
 * scene on top. World time moves by fixed frames, so tests run to a chosen second and compare
 * alpha, position or volume with the value worked out for it. Music, preferences and loaded scene
 * names show what the cinematic leaves behind when it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_device.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_components.h"
#include "engine/video/video_components.h"
#include "engine/video/video_player.h"
#include "engine/video/webm/webm_decoder.h"
#include "game/data/data_between_scenes.h"
#include "game/film/cinematic_manager.h"
#include "game/film/credit_line.h"
#include "game/film/credit_line_instance.h"
#include "game/film/credits.h"
#include "game/film/film_components.h"
#include "game/shell/audio_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_subtitles.h"
#include "game/shell/scene_loader_helper.h"
#include "game/shell/shell_components.h"

namespace crankels {
namespace {

// Twenty frames make a second. The expected values below are worked out from this step.
constexpr float frame = 0.05f;

// Lines as kind:data|data2|data3|data4, to compare whole rolls at a glance.
std::vector<std::string> Describe(const std::vector<CreditLine>& lines) {
  // Missing attributes show as empty parts, so a line with just a kind and one text ends in three
  // bars.
  std::vector<std::string> out;
  for (const CreditLine& line : lines)
    out.push_back(CreditLine::TypeToText(static_cast<int>(line.type)) + ":" + line.data + "|" + line.data2 + "|" +
                  line.data3 + "|" + line.data4);
  return out;
}

TEST(CreditLineTest, ReadsEveryCreditAtAnyDepthWithEveryKind) {
  std::string error;
  // Other element names are passed over but searched inside, so the credit within the group is
  // found while the note is not. Element content and unknown attributes have no effect.
  const std::vector<CreditLine> lines = ReadCreditLines(R"(<?xml version="1.0"?>
    <credits>
      <credit type="title" data="Crankels" data2="Key" extra="ignored">content is ignored</credit>
      <credit type="subtitle" data="Made by"/>
      <group><credit type="singlecolumn" data="deep inside"/></group>
      <credit type="twocolumns" data="left" data2="right" data3="k3" data4="k4"/>
      <credit type="twocolumnsheader" data="a" data2="b"/>
      <credit type="doubleheader" data="c" data2="d"/>
      <credit type="texture" data="ui/logo/logo"/>
      <credit type="twotextures" data="p1" data2="p2"/>
      <credit type="Title" data="capital T"/>
      <credit type="space" data="3"/>
      <credit data="2"/>
      <credit type="space" data="0"/>
      <credit type="space" data="x"/>
      <note type="title" data="not a credit"/>
    </credits>)",
                                                        error);
  EXPECT_TRUE(error.empty()) << error;
  // Kinds are matched with their case, so Title is unknown and falls back to twocolumns. Lines of
  // the space kind carry no data of their own; their number becomes that many lines.
  std::vector<std::string> expected = {
      "title:Crankels|Key||",        "subtitle:Made by|||",    "singlecolumn:deep inside|||",
      "twocolumns:left|right|k3|k4", "twocolumnsheader:a|b||", "doubleheader:c|d||",
      "texture:ui/logo/logo|||",     "twotextures:p1|p2||",    "twocolumns:capital T|||"};
  for (int i = 0; i < 3 + 2 + 1 + 1; ++i) expected.push_back("space:|||");  // 3, 2 without a type, 0 → 1, "x" → 1
  EXPECT_EQ(Describe(lines), expected);

  std::string many;
  EXPECT_EQ(ReadCreditLines(R"(<c><credit type="space" data="250"/></c>)", many).size(), 100u) << "at most 100";

  // Starts at -1 to take in a number that is no kind. It turns into the fallback text, which must
  // read back as the same text.
  for (int type = -1; type <= 9; ++type) {
    const std::string text = CreditLine::TypeToText(type);
    EXPECT_EQ(CreditLine::TypeToText(static_cast<int>(CreditLine::TextToType(text))), text) << type;
  }
  EXPECT_EQ(CreditLine::TypeToText(9), "twocolumns");
  // The text of a kind need not match its name in the enum, so neither can be derived from the
  // other.
  EXPECT_EQ(CreditLine::TextToType("texture"), CreditType::Image);
}

TEST(CreditLineTest, ABrokenFileSaysWhereAndGivesNoLines) {
  std::string error;
  const auto lines = ReadCreditLines("<credits>\n  <credit type=\"title\" data=\"a\">\n</credits>", error);
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  // Emptied by hand, so that the check below speaks for the second call alone.
  error.clear();
  EXPECT_TRUE(ReadCreditLines("<credits></credits>", error).empty());
  EXPECT_TRUE(error.empty()) << "a file without credits is no fault";
}

// A content folder of its own: the texts, a short film, credits files and a line template of every kind.
class FilmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This data is static and would otherwise carry over from the test before.
    DataBetweenScenes::Reset();
    WebmDecoder::UseForVideoPlayers();
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_film_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_ / "text");
    std::filesystem::create_directories(root_ / "film");
    std::filesystem::create_directories(root_ / "templates/lines");
    // A relative path, so the tests must be started from the folder that holds the tests
    // directory.
    std::filesystem::copy_file("tests/engine/video/fixture/tiny.webm", root_ / "film/tiny.webm",
                               std::filesystem::copy_options::overwrite_existing);
    // Empty is a key with a translation of no text, which is a different case from a key that does
    // not exist.
    Write("text/localization.csv",
          "Key,English,Spanish\nLanguage,English,Español\nA,First,Primera\nB,Second,"
          "Segunda\nEmpty,,\nLeftKey,Translated,Traducido");
    const char* label = R"("Label": { "fontSize": 20 })";
    const char* line =
        R"("RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 50] })";
    Write("templates/lines/title.jsonc", std::string("{ \"components\": { ") + line + ", " + label +
                                             R"(, "CreditLineInstanceTitle": { "text": "." } } })");
    Write("templates/lines/two.jsonc", std::string("{ \"components\": { ") + line +
                                           R"(, "CreditLineInstanceTwoColumns": { "left": "L", "right": "R" } },
                "children": { "L": { "components": { )" +
                                           label + R"( } }, "R": { "components": { )" + label + " } } } }");
    Write("templates/lines/space.jsonc",
          std::string("{ \"components\": { ") + line + R"(, "CreditLineInstanceSpace": {} } })");
    // The templates name these components, so their types are registered before any content is
    // loaded.
    RegisterUiComponents(types_);
    RegisterShellComponents(types_);
    RegisterVideoComponents(types_);
    RegisterFilmComponents(types_);
    content_ = std::make_unique<ContentLibrary>(root_, types_);
    // The world gets plain pointers here; the fixture keeps owning the services.
    world_.SetService<ContentLibrary>(content_.get());
    world_.SetService<Preferences>(&preferences_);
    attached_ = audio_.Attach(world_);
    // Set before the manager is created, so the texts come up in English whatever the machine's
    // language is.
    LocalizationManager::SetSystemLanguage("English");
    world_.CreateObject("Texts").AddComponent<LocalizationManager>();
    world_.Frame(frame);
  }
  void TearDown() override {
    // The catalog is shared by the whole process, so entries left in it would be seen by the next
    // test.
    SpriteCatalog::Clear();
    std::filesystem::remove_all(root_);
  }

  // Creates no folders: a path must lie in one that SetUp made. Binary mode keeps line ends as
  // written, on which the line numbers in error messages depend.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  void RunFor(float seconds) {
    // The small margin absorbs the rounding of the summed steps. Without it a sum just below the
    // target would cost one frame too many; 0.6 s must be 12 frames.
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }

  // A roll on a rectangle of the given height with the test's templates.
  Credits& MakeRoll(const std::string& file, float height) {
    // The construction scope lasts until the return, so it covers the fields that are set after
    // the components are added.
    World::Construction construction(world_);
    SceneObject& object = world_.CreateObject("Roll");
    auto& place = object.AddComponent<RectTransform>();
    place.sizeDelta = {400, height};
    auto& roll = object.AddComponent<Credits>();
    roll.creditsFile = file;
    roll.titleTemplate.path = roll.subtitleTemplate.path = "lines/title";
    roll.twoColumnsTemplate.path = "lines/two";
    roll.emptySpaceTemplate.path = "lines/space";
    return roll;
  }
  std::vector<CreditLineInstance*> Lines() const {
    std::vector<CreditLineInstance*> lines;
    if (SceneObject* roll = world_.Find("Roll")) roll->GetComponentsInChildren(lines, true);
    return lines;
  }

  // Members are destroyed from the last to the first: the audio attachment goes before the world,
  // and the world before the preferences, audio, content and types it refers to. Keep this order
  // when adding a member.
  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> content_;
  Audio audio_{std::make_unique<SilentDevice>()};
  Preferences preferences_{std::make_unique<MemoryPreferenceStorage>()};
  World world_;
  Subscription attached_;
};

TEST_F(FilmTest, ALineFadesInRisesFadesOutAndTheRollStartsOver) {
  Write("text/one.xml", R"(<credits><credit type="title" data="Crankels"/></credits>)");
  Credits& roll = MakeRoll("text/one.xml", 1000);
  // A height of 1000 at 100 a second is a rise of ten seconds. With a fade of one second, fading
  // out begins at 9 s, and a tenth of a second is added at both ends of the line's life.
  roll.speed = 100;
  roll.fadeTime = 1;
  world_.Frame(frame);  // the roll's first frame starts the line
  ASSERT_EQ(Lines().size(), 1u);
  CreditLineInstance* line = Lines()[0];
  EXPECT_EQ(line->alpha(), 0) << "invisible at once";
  EXPECT_EQ(roll.count, 1);
  RunFor(0.6f);
  // Half a second into the fade of one second.
  EXPECT_NEAR(line->alpha(), 0.5f, 0.08f) << "fading in from 0.1 s to 1.1 s";
  RunFor(1.0f);
  EXPECT_EQ(line->alpha(), 1);
  // After 1.6 s the line is 160 up. The margin is little more than the 5 it rises in one frame.
  EXPECT_NEAR(line->pos.y, 100 * 1.6f, 6) << "rising at the roll's speed";
  RunFor(7.5f);  // 9.1 s
  EXPECT_LT(line->alpha(), 1) << "fading out from 9 s";
  EXPECT_GT(line->alpha(), 0.7f);
  RunFor(0.95f);  // 10.05 s
  EXPECT_EQ(line->alpha(), 0);
  ASSERT_EQ(Lines().size(), 1u) << "still there until 10.1 s";
  RunFor(0.15f);
  ASSERT_EQ(Lines().size(), 1u) << "the last line gone, the roll read the file again and started over";
  EXPECT_NE(Lines()[0], line);
  EXPECT_EQ(roll.count, 1);
}

TEST_F(FilmTest, TheRollClampsItsSpeedAndFadeAndStartsEachLineAfterThePreviousRose) {
  Write("text/roll.xml", R"(<credits><credit type="twocolumns" data="as written" data2="right"/>
      <credit type="twocolumns" data="unused" data2="unused" data3="LeftKey" data4="Empty"/>
      <credit type="space" data="2"/></credits>)");
  // Both values are beyond their limits and are cut to 1000 and 10 when the roll starts. The end
  // of the test tries the lower limits, 10 and 0.
  Credits& roll = MakeRoll("text/roll.xml", 300);
  roll.speed = 5000;
  roll.fadeTime = 30;
  world_.Frame(frame);
  EXPECT_EQ(roll.speed, 1000);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]->fadeTime, 10);
  EXPECT_EQ(roll.count, 4) << "two lines and two empty ones";

  // Finds a column by its object's name. A missing line or column gives a marker text, so it
  // cannot be mistaken for a column that is truly empty.
  auto text = [&](std::size_t index, const char* side) {
    const std::vector<CreditLineInstance*> lines = Lines();
    SceneObject* column = nullptr;
    if (index < lines.size())
      for (const auto& child : lines[index]->object().children())
        if (child->name() == side) column = child.get();
    const Label* label = column ? column->GetComponent<Label>() : nullptr;
    return label ? label->text : std::string("<none>");
  };
  EXPECT_EQ(text(0, "L"), "as written") << "no key: the text as it stands";
  EXPECT_EQ(text(0, "R"), "right");
  const CreditLineInstance* first = Lines()[0];
  // At 1000 a second a frame lifts the line by 50, which is exactly the template's height. The
  // next line needs more than that, so it does not start in the frame where the first stands at
  // 50.
  for (int i = 0; i < 10 && Lines().size() < 2; ++i) {
    EXPECT_LE(first->pos.y, 50) << "no next line before the first has risen by its own height";
    world_.Frame(frame);
  }
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_GT(first->pos.y, 50);
  // The third and fourth attributes are keys for the left and right column. Where a key is found,
  // its text replaces the plain one, hence neither "unused" appears.
  EXPECT_EQ(text(1, "L"), "Translated") << "a key's translation";
  EXPECT_EQ(text(1, "R"), "") << "even when it is empty";

  // Cleared so that the credits can be begun a second time on the same roll; the new line is then
  // the last one.
  roll.started = false;
  roll.speed = 5;
  roll.fadeTime = -1;
  roll.BeginCredits();
  EXPECT_EQ(roll.speed, 10);
  EXPECT_EQ(Lines().back()->fadeTime, 0);
}

TEST_F(FilmTest, ABrokenCreditsFileIsLoggedAndRollsNothing) {
  Write("text/broken.xml", "<credits><credit type=\"title\"></credits>");
  // Made before the roll, so it is listening when the file is read.
  LogCapture capture;
  Credits& roll = MakeRoll("text/broken.xml", 300);
  // Ten frames, to show that a roll without lines stays empty and does not only start that way.
  RunFor(0.5f);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(roll.count, 0);
  EXPECT_TRUE(capture.Contains("text/broken.xml: line 1")) << capture.text();
  MakeRoll("text/missing.xml", 300);
  world_.Frame(frame);
  EXPECT_TRUE(capture.Contains("text/missing.xml: the credits cannot be read")) << capture.text();
}

// A film player on the short film, with subtitles timed on it.
class SubtitlesTest : public FilmTest {
 protected:
  // Builds the film with its subtitle box and label, and connects them within one construction
  // scope. A cue is a time in the film, a text key, and a flag that hides the box instead of
  // showing a text. The box starts at alpha 0.
  void MakeSubtitles(std::vector<LocalizationSubtitles::TextPerTimestamp> cues) {
    World::Construction construction(world_);
    SceneObject& film = world_.CreateObject("Film");
    player_ = &film.AddComponent<VideoPlayer>();
    player_->clip = "film/tiny.webm";
    player_->sprite = "tiny";
    SceneObject& box = world_.CreateObject("Box", &film);
    box_ = &box.AddComponent<CanvasGroup>();
    box_->alpha = 0;
    label_ = &world_.CreateObject("Text", &box).AddComponent<Label>();
    subtitles_ = &film.AddComponent<LocalizationSubtitles>();
    subtitles_->text = Handle<Label>(label_);
    subtitles_->subtitleBox = Handle<CanvasGroup>(box_);
    subtitles_->videoPlayer = Handle<VideoPlayer>(player_);
    // A fade takes four frames of 0.05 s, so each step adds 0.25 to the alpha.
    subtitles_->fadeDuration = 0.2f;
    subtitles_->textPerTimestamps = std::move(cues);
  }
  // These point to components owned by the world and are set by MakeSubtitles, which a test must
  // call first.
  VideoPlayer* player_ = nullptr;
  CanvasGroup* box_ = nullptr;
  Label* label_ = nullptr;
  LocalizationSubtitles* subtitles_ = nullptr;
};

TEST_F(SubtitlesTest, CuesFollowTheFilmsTimeOneAFrameAndHideAtOnce) {
  MakeSubtitles({{0.0f, "A", false}, {0.3f, "B", false}, {0.4f, "", true}, {0.6f, "A", false}, {0.8f, "", true}});
  world_.Frame(frame);
  player_->Prepare();
  // Half a second of world time passes, enough for three cues if they followed the world's clock
  // and not the film's.
  RunFor(0.5f);
  EXPECT_EQ(subtitles_->actionsQueue().size(), 5u) << "nothing happens while the film does not play";
  player_->Play();
  // Puts the film at 0.35 s, past the cues at 0 and 0.3. The frames that follow add 0.05 s each.
  player_->Advance(0.35);  // two cues are due before the first frame of play
  world_.Frame(frame);
  EXPECT_EQ(label_->text, "First") << "one due cue a frame";
  EXPECT_NEAR(box_->alpha, 0.25f, 0.01f) << "the fade's first step runs at once";
  world_.Frame(frame);
  EXPECT_EQ(label_->text, "Second");
  // Without the restart this would be the second step and read 0.5.
  EXPECT_NEAR(box_->alpha, 0.25f, 0.01f) << "a new cue starts its fade again";
  world_.Frame(frame);  // 0.5 s of film: the hiding cue at 0.4 is due while the fade still runs
  // The fade keeps its own progress, two steps of four, and writes over the 0 that the hiding cue
  // has just set. A hide thus holds only when no fade is running.
  EXPECT_NEAR(box_->alpha, 0.5f, 0.01f) << "the running fade-in goes on raising it after the hide";
  RunFor(0.2f);  // 0.7 s: the cue at 0.6 shows the first text again
  EXPECT_EQ(label_->text, "First");
  RunFor(0.3f);  // 1.0 s: its fade has ended and the hiding cue at 0.8 was taken
  EXPECT_EQ(subtitles_->actionsQueue().size(), 0u);
  EXPECT_EQ(box_->alpha, 0) << "hidden at once when no fade runs";
}

TEST_F(SubtitlesTest, WithEveryCueTakenTheBoxStaysHiddenWhileTheFilmPlays) {
  MakeSubtitles({{0.0f, "A", false}});
  world_.Frame(frame);
  player_->Prepare();
  player_->Play();
  // Eight frames, twice the length of a fade, so the box is not merely between two steps.
  RunFor(0.4f);
  EXPECT_EQ(label_->text, "First");
  EXPECT_EQ(box_->alpha, 0) << "a last cue that shows is hidden again by the empty queue";
}

// The cinematic scene as content builds it, over a menu, with the audio manager's music and a scene loader.
class CinematicTest : public FilmTest {
 protected:
  void SetUp() override {
    // The base builds the world, its services and the content that everything below is added to.
    FilmTest::SetUp();
    // Two minutes long, so the music cannot run out during a test.
    audio_.DefineClip({"menu", {}, 120.0f});
    {
      World::Construction construction(world_);
      SceneObject& sound = world_.CreateObject("Sound");
      auto& manager = sound.AddComponent<AudioManager>();
      auto& music = world_.CreateObject("Music", &sound).AddComponent<AudioSource>();
      music.channel = MixerChannel::Music;
      music.loop = true;
      manager.music = Handle<AudioSource>(&music);
      world_.CreateObject("Loader").AddComponent<SceneLoaderHelper>();
    }
    // Gives the managers their first frame; the lines below already reach the audio manager
    // through its instance.
    world_.Frame(frame);
    AudioManager::Instance()->music->SetClip("menu");
    AudioManager::Instance()->music->Play();
    // Notes the name of each scene asked for. Just the cinematic is filled in; any other scene is
    // made empty, which is enough to see that it was asked for.
    world_.SetSceneFactory([this](std::string_view name, std::string&) -> std::function<void(World&, Scene&)> {
      loaded_.emplace_back(name);
      if (name != "Cinematic") return [](World&, Scene&) {};
      return [this](World& world, Scene& scene) { BuildCinematic(world, scene); };
    });
  }

  void BuildCinematic(World& world, Scene& scene) {
    // The root belongs to the loaded scene and everything else hangs below it, so unloading the
    // scene takes the whole cinematic away.
    SceneObject& root = world.CreateObject("Cinematic", nullptr, &scene);
    auto& player = root.AddComponent<VideoPlayer>();
    // Read when the scene is built, so a test that wants another film must set film_ before
    // loading.
    player.clip = film_;
    player.sprite = "tiny";
    auto& manager = root.AddComponent<CinematicManager>();
    manager.fadeDuration = 0.2f;
    manager.videoPlayer = Handle<VideoPlayer>(&player);
    SceneObject& container = world.CreateObject("Video", &root);
    SceneObject& fade = world.CreateObject("Fade", &root);
    SceneObject& skip = world.CreateObject("Skip", &root);
    manager.videoContainer = Handle<SceneObject>(&container);
    manager.skipButton = Handle<SceneObject>(&skip);
    auto& panel = fade.AddComponent<Image>();
    manager.fadePanel = Handle<Image>(&panel);
  }

  // Looked up by name each time and null once the scene is gone, which is how the tests notice the
  // end.
  CinematicManager* cinematic() const {
    SceneObject* root = world_.Find("Cinematic");
    return root ? root->GetComponent<CinematicManager>() : nullptr;
  }
  float musicVolume() const { return AudioManager::Instance()->music->volume; }
  bool loaded(const std::string& name) const {
    return std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end();
  }

  std::string film_ = "film/tiny.webm";
  std::vector<std::string> loaded_;
};

TEST_F(CinematicTest, FirstPlayFadesOutPlaysTheFilmToItsEndAndGoesOnToTheLevelMenu) {
  // This flag marks a first play from the menu. The base SetUp resets it, so a test that leaves it
  // alone gets a replay.
  DataBetweenScenes::LoadMenuAfterCinematic = true;
  // Additive loading keeps the objects already in the world, among them the audio manager and the
  // loader used here.
  world_.LoadScene("Cinematic", LoadMode::Additive);
  world_.Frame(frame);
  ASSERT_NE(cinematic(), nullptr);
  const VideoPlayer* player = world_.Find("Cinematic")->GetComponent<VideoPlayer>();
  EXPECT_TRUE(player->isPrepared());
  EXPECT_FALSE(world_.Find("Cinematic/Video")->activeSelf()) << "the film shows once the screen is dark";
  // The fade of 0.2 s and one frame more.
  RunFor(0.25f);
  EXPECT_LT(musicVolume(), 0.05f) << "the music faded out over the fade time";
  EXPECT_TRUE(world_.Find("Cinematic/Video")->activeSelf());
  RunFor(0.1f);
  EXPECT_TRUE(player->isPlaying());
  // The default of -1 tells a value that was never written from a stored 0. Starting the film must
  // not yet count as having seen it.
  EXPECT_EQ(preferences_.GetInt(CinematicManager::seenCinematicKey, -1), -1);
  RunFor(1.2f);
  // The player belonged to this scene, so its pointer must not be used from here on.
  EXPECT_EQ(cinematic(), nullptr) << "the scene unloaded itself at the film's end";
  EXPECT_EQ(preferences_.GetInt(CinematicManager::seenCinematicKey, -1), 1);
  // The flag is used up, so a later replay does not load the menu again.
  EXPECT_FALSE(DataBetweenScenes::LoadMenuAfterCinematic);
  EXPECT_TRUE(loaded("LevelMenu")) << "through the scene loader";
  RunFor(0.3f);
  EXPECT_NEAR(musicVolume(), 1, 1e-4) << "the music is back";
}

TEST_F(CinematicTest, SkipFromAReplayEndsAtOnceAndLoadsNothing) {
  world_.LoadScene("Cinematic", LoadMode::Additive);
  // Long enough for the fade and the start of the film, but far short of the moment when the
  // button is offered. The test therefore calls Skip itself.
  RunFor(0.6f);
  ASSERT_NE(cinematic(), nullptr);
  EXPECT_FALSE(world_.Find("Cinematic/Skip")->activeSelf()) << "offered five seconds after the screen clears";
  const VideoPlayer* player = world_.Find("Cinematic")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(player->isPlaying());
  cinematic()->Skip();
  // The film stops within the call, while the scene needs one more frame to go.
  EXPECT_FALSE(player->isPlaying());
  // Skipping counts as having seen the film, just as its end does.
  EXPECT_EQ(preferences_.GetInt(CinematicManager::seenCinematicKey, -1), 1);
  world_.Frame(frame);
  EXPECT_EQ(cinematic(), nullptr);
  EXPECT_FALSE(loaded("LevelMenu")) << "a replay goes back to the scene underneath";
  RunFor(0.3f);
  EXPECT_NEAR(musicVolume(), 1, 1e-4);
}

TEST_F(CinematicTest, AFilmThatCannotBePlayedEndsTheCinematicAtOnce) {
  film_ = "film/missing.webm";
  DataBetweenScenes::LoadMenuAfterCinematic = true;
  LogCapture capture;
  world_.LoadScene("Cinematic", LoadMode::Additive);
  world_.Frame(frame);
  // Two frames are 0.1 s, half of the fade, so the end cannot have waited for the screen to
  // darken.
  world_.Frame(frame);
  EXPECT_EQ(cinematic(), nullptr);
  EXPECT_TRUE(loaded("LevelMenu")) << "Play still reaches the level menu";
  EXPECT_TRUE(capture.Contains("missing.webm")) << capture.text();
}

}  // namespace
}  // namespace crankels
