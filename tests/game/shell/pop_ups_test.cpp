/*
 * Drives the pop-up manager and the scene loader through real scenes, templates and simulated
 * taps. Each test writes a small content folder, loads the Menu scene from it and then works with
 * the static instances of UIPopUpsManager and SceneLoaderHelper. Pop-ups become children of
 * Canvas, where a later child draws above and takes the taps, while loading overlays of the loader
 * go under its own object. Player advances frames and taps, and several effects, such as a scene
 * change, are checked only after a frame has run.
 */
#include "game/shell/pop_ups.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/touch_driver.h"
#include "engine/ui/ui_components.h"
#include "game/data/data_between_scenes.h"
#include "game/shell/scene_loader_helper.h"
#include "game/shell/shell_interface.h"

namespace crankels {
namespace {

// A small content folder: a pop-up canvas scene, the pop-up templates and a second scene.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_shell_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, since TearDown would not have run then.
    std::filesystem::remove_all(root_);
    // The root stretches over the whole canvas, so its image also covers whatever lies below it.
    // The button and text paths are relative to this root. The label ignores raycasts.
    Write("templates/popups/message.jsonc", R"({
      "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                      "Image": { "color": "#2f1f3a80" },
                      "Message": { "button": "Panel/Ok", "text": "Panel/Text" } },
      "children": { "Panel": { "components": { "RectTransform": { "sizeDelta": [400, 240] }, "Image": {} },
        "children": {
          "Text": { "components": { "RectTransform": { "sizeDelta": [360, 120] }, "Label": { "raycastTarget": false } } },
          "Ok": { "components": { "RectTransform": { "anchoredPosition": [0, -80], "sizeDelta": [160, 60] },
                                  "Image": {}, "Button": {} } } } } }
    })");
    Write("templates/popups/confirmation.jsonc", R"({
      "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                      "Image": {},
                      "Confirmation": { "askPlayer": "Ask", "yesButton": "Yes", "noButton": "No",
                                        "yesButtonText": "Yes/Text", "noButtonText": "No/Text" } },
      "children": {
        "Ask": { "components": { "RectTransform": { "anchoredPosition": [0, 60], "sizeDelta": [360, 80] }, "Label": {} } },
        "Yes": { "components": { "RectTransform": { "anchoredPosition": [100, -60], "sizeDelta": [160, 60] },
                                 "Image": {}, "Button": {} },
                 "children": { "Text": { "components": { "RectTransform": {}, "Label": { "raycastTarget": false } } } } },
        "No": { "components": { "RectTransform": { "anchoredPosition": [-100, -60], "sizeDelta": [160, 60] },
                                "Image": {}, "Button": {} },
                "children": { "Text": { "components": { "RectTransform": {}, "Label": { "raycastTarget": false } } } } } }
    })");
    Write("templates/popups/loading.jsonc", R"({
      "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, "Image": {} }
    })");
    // A canvas value of "." refers to the object that carries the component, so each manager
    // places its pop-ups under itself.
    Write("scenes/Menu.jsonc", R"({ "objects": {
      "Canvas": { "components": { "Canvas": {}, "UIPopUpsManager": { "canvas": ".",
          "messageTemplate": "popups/message", "confirmationTemplate": "popups/confirmation",
          "loadingTemplate": "popups/loading" } } },
      "Loader": { "components": { "Canvas": { "sortingOrder": 100 },
          "SceneLoaderHelper": { "loadingSceneTemplate": "popups/loading", "canvas": "." } } }
    } })");
    // This scene brings its own Loader, so loading it from Menu creates the second
    // SceneLoaderHelper that has to give way.
    Write("scenes/Next.jsonc", R"({ "objects": {
      "Loader": { "components": { "Canvas": {}, "SceneLoaderHelper": { "canvas": "." } } }
    } })");
    // Component types are registered before any scene or template is built, because the JSON names
    // components that must be known by then.
    RegisterUiComponents(types_);
    RegisterShellInterfaceComponents(types_);
    library_ = std::make_unique<ContentLibrary>(root_, types_);
    world_.SetService<ContentLibrary>(library_.get());
    world_.SetSceneFactory(library_->MakeSceneFactory());
    input_.screenSize = {1600, 900};
    ui_ = std::make_unique<UiSystem>(world_, input_, resources_);
    player_ = std::make_unique<Player>(world_, *ui_);
    // This data is static and outlives a test, so it is reset before the scene loads.
    DataBetweenScenes::Reset();
    world_.LoadScene("Menu");
    player_->Frame();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the instance
    // without checking it again.
    ASSERT_NE(UIPopUpsManager::Instance(), nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  // Counts the direct children of Canvas, whether message, confirmation or loading overlay. The
  // scene gives Canvas no children of its own, so 0 means that nothing is open.
  std::size_t PopUpCount() { return world_.Find("Canvas")->children().size(); }

  // The order matters for destruction: player_ refers to ui_, which refers to the world, input and
  // resources above it, and the world refers to the library.
  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  World world_;
  Input input_;
  FixedUiResources resources_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Player> player_;
};

TEST_F(ShellTest, NewerMessageDrawsAboveAndClosingItLeavesTheOlderOneWithItsAction) {
  std::vector<std::string> ran;
  auto* manager = UIPopUpsManager::Instance();
  manager->CreateNewMessage("first", [&] { ran.push_back("first"); });
  // Both pop-ups are named message, and the path lookup used below finds the older one, so the
  // newer has to be reached through this pointer.
  SceneObject* second = manager->CreateNewMessage("second", [&] { ran.push_back("second"); });
  player_->Frame();
  EXPECT_EQ(world_.Find("Canvas")->children().back().get(), second);
  EXPECT_EQ(second->FindChild("Panel/Text")->GetComponent<Label>()->text, "second");
  EXPECT_FALSE(player_->Tap("Canvas/message/Panel/Ok")) << "the older message is covered";
  ASSERT_TRUE(ui_->Reachable(*second->FindChild("Panel/Ok")));
  player_->TapAt(*ui_->ScreenCenter(*second->FindChild("Panel/Ok")));
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(PopUpCount(), 1u);
  // The same path that was refused before now works, because the covering message is gone. The
  // order in ran shows that each button ran its own action once.
  ASSERT_TRUE(player_->Tap("Canvas/message/Panel/Ok")) << player_->error();
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(PopUpCount(), 0u);
}

TEST_F(ShellTest, ConfirmationRunsItsActionBeforeClosingAndAMessageItOpensDrawsAbove) {
  auto* manager = UIPopUpsManager::Instance();
  bool noRan = false;
  // The No text and action come before the Yes ones. The captions and the noRan flag would reveal
  // a swap.
  manager->CreateNewConfirmation(
      "Leave?", "No", "Yes", [&] { noRan = true; }, [&] { manager->CreateNewMessage("Bye"); });
  player_->Frame();
  EXPECT_EQ(world_.Find("Canvas/confirmation/Yes/Text")->GetComponent<Label>()->text, "Yes");
  ASSERT_TRUE(player_->Tap("Canvas/confirmation/Yes"));
  EXPECT_FALSE(noRan);
  // The confirmation is gone and the message opened by its action is left. Closing must therefore
  // remove the confirmation itself, not whatever is on top at that moment.
  ASSERT_EQ(PopUpCount(), 1u);
  EXPECT_EQ(world_.Find("Canvas")->children().front()->name(), "message");
  manager->CreateNewConfirmation("Really?", "No", "Yes");
  player_->Frame();
  ASSERT_TRUE(player_->Tap("Canvas/confirmation/No")) << "an absent action only closes";
  // The remaining pop-up is the Bye message from before, which lay under the second confirmation.
  EXPECT_EQ(PopUpCount(), 1u);
}

TEST_F(ShellTest, LoadingOverlaysAreCountedOldestFirst) {
  auto* manager = UIPopUpsManager::Instance();
  manager->CreateNewLoading();
  manager->CreateNewLoading();
  // Two overlays were opened and one is given back, so one must still cover the screen. A plain
  // on/off flag would fail here.
  manager->DisposeOfLoading();
  player_->Frame();
  EXPECT_EQ(manager->loadingCount(), 1u);
  EXPECT_EQ(PopUpCount(), 1u);
  manager->DisposeOfLoading();
  // One call more than there are overlays: with the count at zero it must do nothing.
  manager->DisposeOfLoading();
  player_->Frame();
  EXPECT_EQ(PopUpCount(), 0u);
}

TEST_F(ShellTest, LoaderCoversTheLoadAndASecondLoaderRemovesItself) {
  // This pointer is used across the scene change, which works because the first loader survives
  // the load of Next.
  SceneLoaderHelper* loader = SceneLoaderHelper::Instance();
  ASSERT_NE(loader, nullptr);
  loader->LoadScene("Next");
  // Checked before any frame runs: the overlay is added by the call itself, whereas the scene
  // changes during the frame.
  EXPECT_EQ(world_.Find("Loader")->children().size(), 1u) << "the overlay shows while the scene loads";
  player_->Frame();
  EXPECT_EQ(world_.activeScene().name(), "Next");
  EXPECT_EQ(SceneLoaderHelper::Instance(), loader) << "the first loader stays in charge";
  player_->Frame();
  EXPECT_EQ(world_.Find("Loader")->children().size(), 0u);
  // Looks in the active scene alone and so finds the Loader that came with Next, not the surviving
  // one from Menu.
  SceneObject* second = world_.activeScene().Find("Loader");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<SceneLoaderHelper>(), nullptr) << "its object stays, its component goes";

  LogCapture capture;
  // A scene that does not exist must end as cleanly as a good load: one error, the old scene still
  // active and no overlay left to block the screen.
  loader->LoadScene("Missing");
  player_->Frame(2);
  EXPECT_EQ(capture.errors(), 1);
  EXPECT_EQ(world_.activeScene().name(), "Next");
  EXPECT_EQ(world_.Find("Loader")->children().size(), 0u) << "the overlay goes";
}

TEST(DataBetweenScenesTest, StageScenesAreNumberedFromOne) {
  // The argument is an index from 0 and the name adds one, so index 9 gives TapStage10, without
  // padding.
  EXPECT_EQ(scenes::Stage(0), "Stage1");
  EXPECT_EQ(scenes::TapStage(9), "TapStage10");
}

}  // namespace
}  // namespace crankels
