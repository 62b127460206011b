/*
 * Runs the localization components in a real World against a table written to a temporary folder.
 * LocalizationManager reads that table through the ContentLibrary service while it is being added,
 * so a test has to prepare the file, the service and any LogCapture beforehand. A language change
 * then travels from SetLanguage to the enabled LocalizationObject and LocalizationDropdown
 * components, which rewrite their label or options. The manager instance and the system language
 * are static, so they are shared by everything in the process.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_target.h"
#include "game/shell/localization_dropdown.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_object.h"
#include "game/shell/shell_components.h"

namespace crankels {
namespace {

// A label as the interface toolkit's would be, seen only through the text target.
class FakeLabel : public Component, public TextTarget {
  CRANKELS_COMPONENT(FakeLabel)
 public:
  void SetText(std::string value) override { text_ = std::move(value); }
  // The view points into text_, so it has to be compared or copied before the next SetText.
  std::string_view GetText() const override { return text_; }

 private:
  // Differs from every text in the table, so a test can tell an untouched label from one that was
  // set to a translation or to nothing.
  std::string text_ = "authored";
};

// A world with a content folder holding one table, and a scene object with the manager.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests of this fixture do not share a folder.
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_texts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_ / "text");
    // OnlyEnglish has no Spanish cell on purpose: it gives a key that exists but has no text at
    // index 1.
    WriteTable(
        "Key,English,Spanish\nLanguage,English,Español\nPlay,Play,Jugar\nLevel,Level {arg} of {arg},"
        "Nivel {arg} de {arg}\nOnlyEnglish,Hello");
    RegisterShellComponents(types_);
    library_ = std::make_unique<ContentLibrary>(root_, types_);
    world_.SetService<ContentLibrary>(library_.get());
    // Some tests leave another device language behind in this static setting, so it is put back
    // before each one.
    LocalizationManager::SetSystemLanguage("English");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Binary mode keeps the line breaks as written on every platform. The stream is a temporary, so
  // the file is flushed and closed when the statement ends and can be read straight away.
  void WriteTable(const std::string& text) { std::ofstream(root_ / "text/localization.csv", std::ios::binary) << text; }

  LocalizationManager& AddManager() { return world_.CreateObject("Texts").AddComponent<LocalizationManager>(); }

  // Members are destroyed in reverse order: world_ goes first, while the library it points to and
  // the component types still exist.
  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  World world_;
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageAndLogsWhatIsMissing) {
  LocalizationManager& texts = AddManager();
  ASSERT_EQ(LocalizationManager::Instance(), &texts);
  EXPECT_EQ(texts.GetLanguageNames(), (std::vector<std::string>{"English", "Español"}));
  EXPECT_EQ(texts.GetTranslation("Play"), "Play");
  EXPECT_EQ(texts.SetLanguage(1), 1);
  EXPECT_EQ(texts.GetTranslation("Play"), "Jugar");
  // Capturing starts after the successful lookups, so the two errors counted below come from the
  // two failed ones.
  LogCapture capture;
  EXPECT_EQ(texts.GetTranslation("OnlyEnglish"), "") << "no fallback to another language";
  EXPECT_EQ(texts.GetTranslation("Nowhere"), "");
  EXPECT_EQ(capture.errors(), 2);
  EXPECT_TRUE(capture.Contains("Key 'OnlyEnglish' not found or language index 1 out of range in localization file"));
}

TEST_F(LocalizationTest, SetLanguageRaisesOnEveryChangeButNotBeyondTheColumns) {
  LocalizationManager& texts = AddManager();
  int raised = 0;
  Subscription listening = LocalizationManager::OnLanguageChanged().Subscribe([&] { ++raised; });
  // Device languages are matched with the header names of the table: Spanish finds column 1,
  // although its display name is Español.
  LocalizationManager::SetSystemLanguage("Spanish");
  EXPECT_EQ(texts.SetLanguage(-1), 1) << "the device's language";
  LocalizationManager::SetSystemLanguage("Klingon");
  EXPECT_EQ(texts.SetLanguage(-1), 0) << "an unknown device language gives the first column";
  EXPECT_EQ(texts.SetLanguage(0), 0) << "the same index raises again";
  // The three accepted calls so far each raised once, including the one that repeated index 0.
  // Below, index 1 makes it four and the refused index 2 adds nothing.
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(texts.SetLanguage(1), 1);
  EXPECT_EQ(texts.SetLanguage(2), 1) << "one beyond the columns changes nothing";
  EXPECT_EQ(raised, 4);
}

TEST_F(LocalizationTest, ReplaceArguments) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
    std::string expected;
  };
  // Each argument in turn replaces the first placeholder found from the start of the text. In the
  // fourth case the first step gives "{arg}! and", and x then fills the placeholder that the
  // argument itself brought in. Placeholders left over stay visible and surplus arguments are
  // dropped.
  const Case cases[] = {
      {"Level {arg} of {arg}", {"2", "9"}, "Level 2 of 9"},
      {"Level {arg} of {arg}", {"2"}, "Level 2 of {arg}"},
      {"Level {arg}", {"2", "9", "4"}, "Level 2"},
      {"{arg} and", {"{arg}!", "x"}, "x! and"},  // the next search starts at the beginning again
      {"No placeholder", {"1"}, "No placeholder"},
      {"Kept {arg}", {}, "Kept {arg}"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizationManager::ReplaceArguments(c.text, c.arguments), c.expected);
}

TEST_F(LocalizationTest, ASecondManagerRemovesItselfAndABrokenTableIsLogged) {
  LocalizationManager& first = AddManager();
  LocalizationManager& second = AddManager();
  SceneObject& secondObject = second.object();
  // A neighbour component on the same object shows that the duplicate manager takes away itself
  // and not the whole object.
  secondObject.AddComponent<LocalizationObject>();
  EXPECT_EQ(LocalizationManager::Instance(), &first);
  world_.Frame(0.016f);
  EXPECT_EQ(secondObject.GetComponent<LocalizationManager>(), nullptr) << "the second removes its own component";
  EXPECT_NE(secondObject.GetComponent<LocalizationObject>(), nullptr) << "and only that";
  EXPECT_EQ(LocalizationManager::Instance(), &first) << "only the instance itself clears it";
  first.object().Destroy();
  world_.Frame(0.016f);
  EXPECT_EQ(LocalizationManager::Instance(), nullptr);

  // Two faults are planted: the repeated key on row 4 and the empty row 5 that the final line
  // break opens. Each is logged as one error.
  WriteTable("Key,English\nLanguage,English\nPlay,Play\nPlay,Again\n");
  ContentLibrary fresh(root_, types_);
  world_.SetService<ContentLibrary>(&fresh);
  LogCapture capture;
  LocalizationManager& broken = AddManager();
  EXPECT_EQ(capture.errors(), 2) << capture.text();
  EXPECT_TRUE(capture.Contains("text/localization.csv: Duplicate key 'Play'"));
  EXPECT_TRUE(capture.Contains("Invalid format in localization file, row 5"));
  EXPECT_EQ(broken.GetTranslation("Play"), "Play");
}

TEST_F(LocalizationTest, UnreadableTableLeavesAnEmptyService) {
  // The file has to go before AddManager, because the manager loads the table at that point.
  std::filesystem::remove(root_ / "text/localization.csv");
  LogCapture capture;
  LocalizationManager& texts = AddManager();
  EXPECT_TRUE(capture.Contains("Error loading localization file. Exception: "));
  EXPECT_EQ(texts.GetTranslation("Play"), "");
  EXPECT_EQ(texts.SetLanguage(0), 0);
}

TEST_F(LocalizationTest, ObjectFollowsTheLanguageAndCatchesUpWhenEnabledAgain) {
  LocalizationManager& texts = AddManager();
  SceneObject& button = world_.CreateObject("Button");
  FakeLabel& label = button.AddComponent<FakeLabel>();
  auto& localized = button.AddComponent<LocalizationObject>();
  localized.currentKey = " Play ";
  // The key was set after the component had been added, so the label needs this explicit call;
  // later language changes reach it by themselves.
  localized.LocalizeString();
  EXPECT_EQ(label.GetText(), "Play") << "the key is trimmed";
  texts.SetLanguage(1);
  EXPECT_EQ(label.GetText(), "Jugar");

  localized.SetEnabled(false);
  texts.SetLanguage(0);
  EXPECT_EQ(label.GetText(), "Jugar") << "not listening while disabled";
  // Enabling translates again at once, with no frame in between, and so picks up the change to
  // index 0 missed while disabled.
  localized.SetEnabled(true);
  EXPECT_EQ(label.GetText(), "Play");

  localized.LocalizeString("Level", {"3", "7"});
  EXPECT_EQ(label.GetText(), "Level 3 of 7");
  // The new arguments replace the old list as a whole: 7 is not reused, so the second placeholder
  // remains.
  localized.LocalizeString(std::nullopt, {"4"});
  EXPECT_EQ(localized.currentKey, "Level") << "an absent key keeps the current one";
  EXPECT_EQ(label.GetText(), "Level 4 of {arg}");
}

TEST_F(LocalizationTest, ObjectWithoutServiceOrKeyKeepsItsTextAndTriesAgainOnItsFirstFrame) {
  SceneObject& title = world_.CreateObject("Title");
  FakeLabel& label = title.AddComponent<FakeLabel>();
  // While the object is inactive the key can be set first, so that enabling it meets a valid key
  // but no manager.
  title.SetActive(false);
  title.AddComponent<LocalizationObject>().currentKey = "Play";
  title.SetActive(true);  // enabled before any manager exists
  EXPECT_EQ(label.GetText(), "authored");
  // The failed attempt must leave this flag unset, otherwise the first frame would not try again
  // once a manager exists.
  EXPECT_FALSE(title.GetComponent<LocalizationObject>()->initialDone);
  AddManager();
  world_.Frame(0.016f);
  EXPECT_EQ(label.GetText(), "Play");

  SceneObject& blank = world_.CreateObject("Blank");
  FakeLabel& blankLabel = blank.AddComponent<FakeLabel>();
  // Here a manager exists but the key is empty, the other reason to leave the label alone.
  blank.AddComponent<LocalizationObject>();
  world_.Frame(0.016f);
  EXPECT_EQ(blankLabel.GetText(), "authored");
}

TEST_F(LocalizationTest, DropdownTranslatesItsFirstOptionsAndItsCaption) {
  LocalizationManager& texts = AddManager();
  SceneObject& object = world_.CreateObject("Languages");
  // Options, caption and keys are filled in while inactive; activation then translates them in one
  // go.
  object.SetActive(false);
  auto& caption = world_.CreateObject("Caption", &object).AddComponent<Label>();
  auto& list = object.AddComponent<Dropdown>();
  list.options = {"a", "b", "c"};
  list.value = 1;
  list.captionText = Handle<Label>(&caption);
  auto& localized = object.AddComponent<LocalizationDropdown>();
  localized.dropdown = Handle<Dropdown>(&list);
  localized.keys = {"Language", "Play"};
  object.SetActive(true);
  // Two keys cover options 0 and 1, and the third option has no key and stays as it was. The
  // caption follows value 1, the second option.
  EXPECT_EQ(list.options, (std::vector<std::string>{"English", "Play", "c"}));
  EXPECT_EQ(caption.text, "Play");
  texts.SetLanguage(1);
  EXPECT_EQ(list.options, (std::vector<std::string>{"Español", "Jugar", "c"}));
  EXPECT_EQ(caption.text, "Jugar");
}

TEST(LocalizationContentTest, TheGameTablePassesTheCheck) {
  ComponentTypes types;
  // The path is relative, so this test depends on being run from the directory that holds the
  // content folder.
  ContentLibrary content("content", types);
  EXPECT_EQ(CheckLocalization(content), std::vector<std::string>{});
}

}  // namespace
}  // namespace crankels
