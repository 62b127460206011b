/*
 * Plays a person at the menu: forms are opened, named fields typed into and submitted, then
 * labels, messages and flow state are compared. The fixture gives each of its tests a new
 * MenuWorld with an embedded backend, and menu() reaches the manager through it. Steps within a
 * test build on one another, since an account signed up early is the one logged into or changed
 * later. Waits through Answered or RunUntil come before reading what an operation changes. Two
 * tests stand outside the fixture: one runs with the backend off, the other checks CutToFit
 * without any menu.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/menu_fixture.h"
#include "game/menus/plain_text.h"
#include "game/shell/widgets.h"

// The main menu's account panel and profile editor against the backend running in this process: each form's
// checks, its operation's success and failure, and the overlay each operation opens and closes once.

namespace crankels::testing {
namespace {

using Flow = MainMenuManager::AccountFlowState;
using Strings = std::vector<std::string>;

// Shared by SignUp and by the tests that later log in or confirm a change, so both sides must keep
// using this one constant.
const std::string password = "a long enough password";

// GoogleTest builds a new fixture object for each TEST_F, so a test has to sign up any account it
// needs itself.
class AccountFlowTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the menu without
  // checking the start again.
  void SetUp() override { ASSERT_TRUE(game.Started()); }

  // Signs the guest up with the address, as the sign-up form does.
  void SignUp(const std::string& address) {
    menu().ShowAccountPanel();
    menu().ActivateSignUpControls();
    game.Type("Email", address);
    game.Type("Password", password);
    game.Type("Confirm", password);
    menu().Submit();
    // Ends only this helper when it fails; the calling test carries on. Messages are left untaken,
    // so the caller can still check them.
    ASSERT_TRUE(game.Answered());
  }

  MainMenuManager& menu() { return game.menu(); }
  // Returns a copy, so a size stored before a form opens keeps its value while the panel is
  // resized.
  glm::vec2 BackgroundSize() {
    return game.world().Find("Menu/AccountPanel/Background")->GetComponent<RectTransform>()->sizeDelta;
  }

  MenuWorld game{MenuWorld::Backend::Embedded};
};

TEST_F(AccountFlowTest, SignUpLogOutAndLogInAgain) {
  // The id is read only once the block is showing; it is the reference for both later comparisons,
  // after the sign-up and after the log-in.
  ASSERT_TRUE(game.RunUntil([&] { return game.Active("Menu/Main/UserInfo"); }));
  const std::string guest = game.Text("Menu/Main/UserInfo/UserId");
  EXPECT_FALSE(menu().userIsRegistered);

  SignUp("nan@example.org");
  // The exact comparisons throughout rely on TakeMessages handing over only what came since the
  // previous call.
  EXPECT_EQ(game.TakeMessages(), Strings{});
  EXPECT_EQ(game.Overlays(), 0u);
  EXPECT_TRUE(menu().userIsRegistered);
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserEmail"), "nan@example.org");
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserId"), guest) << "the guest keeps its id when it signs up";
  EXPECT_FALSE(game.Active("Menu/AccountPanel"));
  EXPECT_TRUE(game.Active("Menu/Main"));
  EXPECT_TRUE(game.Active("Menu/Profile")) << "a new account goes on to its profile";
  EXPECT_EQ(menu().accountFlowState, Flow::None);

  // Registered now: the sign-up form refuses, the panel offers the e-mail change and a change of player.
  menu().ShowAccountPanel();
  EXPECT_FALSE(game.Active("Menu/AccountPanel/Background/Controls/SignUp"));
  EXPECT_TRUE(game.Active("Menu/AccountPanel/Background/Controls/ChangeEmail"));
  EXPECT_EQ(game.Text("Menu/AccountPanel/Background/Controls/LogIn"), "MainMenu_ChangeUser");
  menu().ActivateSignUpControls();
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_AlreadyRegistered"});
  EXPECT_EQ(menu().accountFlowState, Flow::None);

  // Logging out resets the local data and deletes its file; the registration flag stays.
  game.data().UpdateMoneyQuantity(40);
  // Saved before the log-out: without it, the missing file below could just mean that none had
  // been written.
  game.data().SavePlayerData();
  menu().LogOut();
  ASSERT_TRUE(game.Answered());
  EXPECT_FALSE(game.Active("Menu/Main/UserInfo"));
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/Username"), "");
  EXPECT_TRUE(game.world().Find("Menu/Main/Account")->activeSelf());
  EXPECT_EQ(game.data().GetMoneyQuantity(), 0);
  EXPECT_FALSE(game.folder().Exists("playerdata.dat"));
  EXPECT_TRUE(menu().userIsRegistered);

  // A wrong password: the error, and the form as it was typed.
  menu().ActivateLogInControls();
  game.Type("Email", "nan@example.org");
  game.Type("Password", "not it at all");
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_IncorrectCredentials"});
  EXPECT_EQ(game.Overlays(), 0u);
  EXPECT_EQ(menu().accountFlowState, Flow::LogIn);
  EXPECT_EQ(game.Field("Email").text, "nan@example.org");
  EXPECT_TRUE(game.Active("Menu/AccountPanel"));

  // Only the password is typed again. The address left from the failed attempt is submitted with
  // it, which shows the kept text is still in use.
  game.Type("Password", password);
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{});
  EXPECT_FALSE(game.Active("Menu/AccountPanel"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Active("Menu/Main/UserInfo"); }));
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserId"), guest);
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserEmail"), "nan@example.org");
  // The log-out left 0 coins, so reading them before the data is ready could still give that 0
  // instead of the 40.
  ASSERT_TRUE(game.RunUntil([&] { return game.data().DataIsReady(); }));
  EXPECT_EQ(game.data().GetMoneyQuantity(), 40) << "the log-in rebuilt the coins from the account";
}

TEST_F(AccountFlowTest, FormsCheckTheirFieldsBeforeAnythingIsSent) {
  const struct {
    const char* what;
    // A pointer to the member function that opens the form, so one loop can run every form.
    void (MainMenuManager::*open)();
    // Fields a row leaves out stay empty; that is how the rows for a missing address, confirmation
    // or code work.
    std::vector<std::pair<const char*, std::string>> typed;
    // The whole list, in order. Two differing passwords bring the mismatch message and then the
    // general one, but "x" beside an empty confirmation brings only the general one: a missing
    // entry doesn't count as a mismatch.
    Strings messages;
    // The field that must hold the focus after the refusal, so the player lands on the entry to
    // correct.
    const char* focused;
  } cases[] = {
      {"sign-up, passwords differing in case",
       &MainMenuManager::ActivateSignUpControls,
       {{"Email", "a@b.c"}, {"Password", "Secret words"}, {"Confirm", "secret words"}},
       {"Error_PasswordsDontMatch", "Error_InvalidFields"},
       "Confirm"},
      {"sign-up, no address",
       &MainMenuManager::ActivateSignUpControls,
       {{"Password", "x"}, {"Confirm", "x"}},
       {"Error_InvalidFields"},
       "Email"},
      {"log-in, blank password",
       &MainMenuManager::ActivateLogInControls,
       {{"Email", "a@b.c"}, {"Password", "   "}},
       {"Error_InvalidFields"},
       "Password"},
      {"recovery, blank address",
       &MainMenuManager::ActivateRecoverPasswordControls,
       {{"Email", " \t"}},
       {"Error_InvalidFields"},
       "Email"},
      {"reset, no confirmation",
       &MainMenuManager::ActivatePasswordResetControls,
       {{"Code", "123456"}, {"Password", "x"}},
       {"Error_InvalidFields"},
       "Confirm"},
      {"e-mail reset, no code",
       &MainMenuManager::ActivateEmailResetControls,
       {{"Password", "x"}},
       {"Error_InvalidFields"},
       "Code"},
  };
  for (const auto& c : cases) {
    menu().ShowAccountPanel();
    (menu().*c.open)();
    for (const auto& [field, text] : c.typed) game.Type(field, text);
    menu().Submit();
    // Checked straight after Submit with no wait: a refused form must not have started an
    // operation at all.
    EXPECT_FALSE(menu().operationRunning()) << c.what;
    EXPECT_EQ(game.Overlays(), 0u) << c.what;
    EXPECT_EQ(game.TakeMessages(), c.messages) << c.what;
    EXPECT_TRUE(game.Field(c.focused).focused()) << c.what;
    menu().HideAccountPanel();
  }
  // No form open: nothing at all.
  menu().Submit();
  EXPECT_EQ(game.TakeMessages(), Strings{});
}

TEST_F(AccountFlowTest, EachFormShowsItsFieldsAndSizesThePanel) {
  // Taken before any form opens, as the base for both offsets below.
  const glm::vec2 authored = BackgroundSize();
  menu().ShowAccountPanel();
  menu().ActivateSignUpControls();
  EXPECT_EQ(BackgroundSize(), authored + glm::vec2(0, 50));
  EXPECT_EQ(game.Text("Menu/AccountPanel/Background/Title"), "MainMenu_AccountPanelTitle_Register");
  EXPECT_FALSE(game.Active("Menu/AccountPanel/Background/Inputs/Code"));
  menu().DeactivateControls();
  menu().ActivateRecoverPasswordControls();
  // Measured from the authored size, not from the previous form's. If the offsets added up, +50
  // and then -25 would leave the panel 25 above the authored height.
  EXPECT_EQ(BackgroundSize(), authored - glm::vec2(0, 25));
  EXPECT_FALSE(game.Active("Menu/AccountPanel/Background/Inputs/Password")) << "back empties and hides the fields";
  EXPECT_TRUE(game.Active("Menu/AccountPanel/Background/Inputs/Email"));
  menu().DeactivateControls();
  EXPECT_TRUE(game.Active("Menu/AccountPanel/Background/Controls"));
  EXPECT_FALSE(game.Active("Menu/AccountPanel/Background/Start"));

  // The e-mail change needs an account first.
  menu().ActivateRecoverEmailControls();
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_NotRegistered"});
  EXPECT_EQ(menu().accountFlowState, Flow::None);
}

TEST_F(AccountFlowTest, APasswordIsResetWithTheCodeFromTheOutbox) {
  SignUp("ada@example.org");
  // The sign-up closed the panel, so it has to be shown again before another form is opened.
  menu().ShowAccountPanel();
  menu().ActivateRecoverPasswordControls();
  game.Type("Email", "ada@example.org");
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_CheckEmail"});
  EXPECT_EQ(menu().accountFlowState, Flow::PasswordReset);
  // The address isn't typed again: the second form goes through with just the code, the new
  // password and its confirmation.
  EXPECT_EQ(game.Field("Email").text, "") << "the follow-up form starts empty";
  EXPECT_TRUE(game.Active("Menu/AccountPanel/Background/Inputs/Code"));

  // A wrong code is refused and the form stays.
  game.Type("Code", "000000");
  game.Type("Password", "a brand new password");
  game.Type("Confirm", "a brand new password");
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_IncorrectCredentials"});
  EXPECT_EQ(menu().accountFlowState, Flow::PasswordReset);

  // Only the code is replaced; both passwords stay as typed. No new mail was requested, so the
  // refused attempt must not have used up the code that was sent.
  game.Type("Code", game.LastCode());
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_PwdUpdated"});
  EXPECT_FALSE(game.Active("Menu/AccountPanel"));
  EXPECT_EQ(game.Overlays(), 0u);

  menu().ShowAccountPanel();
  menu().ActivateLogInControls();
  game.Type("Email", "ada@example.org");
  game.Type("Password", "a brand new password");
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{}) << "the new password logs in";
}

TEST_F(AccountFlowTest, AnAddressIsChangedWithTheCodeSentToIt) {
  SignUp("old@example.org");
  menu().ShowAccountPanel();
  menu().ActivateRecoverEmailControls();
  EXPECT_EQ(game.Text("Menu/AccountPanel/Background/Title"), "MainMenu_NewEmail");
  game.Type("Email", "new@example.org");
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_CheckEmail"});
  // Fatal, because the code and password typed next belong to this form and mean nothing in
  // another state.
  ASSERT_EQ(menu().accountFlowState, Flow::EmailReset);
  game.Type("Code", game.LastCode());
  game.Type("Password", "the wrong one");
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_IncorrectCredentials"});
  // The code stays in its field and must still be valid after the wrong password, so one corrected
  // field is enough.
  game.Type("Password", password);
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_EmailUpdated"});
  // Asks the services instead of reading a menu label. Entry 3 is the address; the profile test
  // reads the alias from entry 1 and the avatar id, as text, from entry 2.
  EXPECT_EQ(game.services().GetUserBasicInfo()[3], "new@example.org");
}

TEST_F(AccountFlowTest, RegisteringAnAddressMakesThePlayerRegistered) {
  menu().ShowAccountPanel();
  menu().ActivateRegisterEmailControls();
  game.Type("Email", "reg@example.org");
  game.Type("Password", password);
  game.Type("Confirm", password);
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  // Takes the same three fields as the sign-up form, but success is announced here, whereas
  // signing up succeeds without a message.
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_EmailUpdated"});
  EXPECT_TRUE(menu().userIsRegistered);
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/UserEmail"), "reg@example.org");

  // The same address a second time is refused; the flag and the form stay.
  menu().ShowAccountPanel();
  // This form opens for a registered player, unlike the sign-up form, so the refusal comes as the
  // operation's answer after Submit.
  menu().ActivateRegisterEmailControls();
  game.Type("Email", "reg@example.org");
  game.Type("Password", password);
  game.Type("Confirm", password);
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_RegistrationFailed"});
  EXPECT_EQ(menu().accountFlowState, Flow::RegisterEmail);
}

TEST_F(AccountFlowTest, TheConfirmationFormSaysToCheckTheMail) {
  menu().ShowAccountPanel();
  menu().ActivateSendConfirmationControls();
  // An absolute height, where the sizing test compares offsets from the authored size.
  EXPECT_EQ(BackgroundSize().y, 275);
  game.Type("Email", "c@example.org");
  // No sign-up with this address comes first, and the form still answers with the mail message and
  // closes.
  menu().Submit();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Message_CheckEmail"});
  EXPECT_FALSE(game.Active("Menu/AccountPanel"));
  EXPECT_EQ(game.Overlays(), 0u);
}

TEST_F(AccountFlowTest, TheProfileEditorSendsOnlyWhatChanged) {
  ASSERT_TRUE(game.RunUntil([&] { return game.Active("Menu/Main/UserInfo"); }));
  const int avatar = menu().userBasicInfo.currentAvatarId;
  const std::string alias = menu().userBasicInfo.currentUsername;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  ASSERT_EQ(alias.rfind("Dottler", 0), 0u) << "a guest starts with the default alias";

  // The current avatar picked again and the alias left: nothing goes out.
  menu().OpenProfileCustomization();
  menu().OpenAvatarSelect();
  SceneObject* list = game.world().Find("Menu/Profile/Select");
  // Fatal, since icons are picked by index below. The child at position n must be the icon of
  // avatar n, or the "same avatar" pick would count as a change.
  ASSERT_EQ(list->children().size(), 12u) << "one icon per avatar picture";
  menu().SelectAvatar(*list->children()[static_cast<std::size_t>(avatar)]->GetComponent<AvatarIcon>());
  menu().CloseProfileCustomization();
  // Read without waiting: closing an unchanged editor must not start an operation.
  EXPECT_FALSE(menu().operationRunning());
  EXPECT_EQ(game.Overlays(), 0u);

  // A new alias only: sent alone, and shown.
  menu().OpenProfileCustomization();
  game.world().Find("Menu/Profile/Alias")->GetComponent<TextField>()->SetText("Grumpy <b>Gus</b>");
  menu().CloseProfileCustomization();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/Username"), "Grumpy <b>Gus</b>") << "markup is shown as typed";
  menu().OpenProfileCustomization();
  game.world()
      .Find("Menu/Profile/Alias")
      ->GetComponent<TextField>()
      ->SetText("Sir Reginald Cranksworth-Smythe the Third");
  menu().CloseProfileCustomization();
  ASSERT_TRUE(game.Answered());
  // Only the first 12 characters and the dots are compared, leaving open where exactly the cut
  // falls. The shortening is for display alone: the menu's own record and the services keep the
  // full alias.
  EXPECT_EQ(game.Text("Menu/Main/UserInfo/Username").substr(0, 12), "Sir Reginald");
  EXPECT_TRUE(game.Text("Menu/Main/UserInfo/Username").ends_with("...")) << "a long alias is cut to its label";
  EXPECT_EQ(menu().userBasicInfo.currentUsername, "Sir Reginald Cranksworth-Smythe the Third");
  EXPECT_EQ(menu().userBasicInfo.currentAvatarId, avatar);
  const auto info = game.services().GetUserBasicInfo();
  EXPECT_EQ(info[1], "Sir Reginald Cranksworth-Smythe the Third");
  // The avatar was never part of these changes, so sending an alias alone must leave it as it was.
  EXPECT_EQ(info[2], std::to_string(avatar));

  // A pick undone by opening the list again sends nothing; a pick kept is sent.
  const int other = (avatar + 5) % 12;
  // The other avatar can't equal the current one, as five steps round twelve never return to the
  // start: 9 gives (9 + 5) % 12 = 2.
  menu().OpenProfileCustomization();
  menu().OpenAvatarSelect();
  menu().SelectAvatar(*list->children()[static_cast<std::size_t>(other)]->GetComponent<AvatarIcon>());
  EXPECT_EQ(menu().inputAvatar, other);
  menu().OpenAvatarSelect();
  // -1 stands for no pick. Opening the list resets to it, so the icon has to be picked again below
  // before closing sends anything.
  EXPECT_EQ(menu().inputAvatar, -1);
  menu().SelectAvatar(*list->children()[static_cast<std::size_t>(other)]->GetComponent<AvatarIcon>());
  menu().CloseProfileCustomization();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(menu().userBasicInfo.currentAvatarId, other);
  EXPECT_EQ(game.services().GetUserBasicInfo()[2], std::to_string(other));
  // The only look at the messages in this test, so it covers every profile change above: all of
  // them must succeed silently.
  EXPECT_EQ(game.TakeMessages(), Strings{});
}

TEST_F(AccountFlowTest, TheWelcomeAnnouncementIsReadOnceAndItsRewardClaimed) {
  ASSERT_TRUE(game.Active("Menu/Main/Announcements")) << "a new backend greets each player";
  menu().OpenAnnouncements();
  const Strings shown = game.TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  // Only checks that there is a text, so the greeting can be reworded without touching this test.
  EXPECT_FALSE(shown[0].empty());
  EXPECT_FALSE(game.Active("Menu/Main/Announcements"));
  // Read and claimed: the next load brings none.
  game.services().LoadAnnouncements();
  ASSERT_TRUE(game.RunUntil([&] { return game.services().AreAnnouncementsLoaded(); }));
  const auto again = game.services().GetAnnouncements();
  // Tells a load that brought an empty list from one that brought no list, and guards the
  // dereference that follows.
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->empty());
}

// Builds its own MenuWorld because the fixture's always has the embedded backend. The start must
// succeed even with the backend off.
TEST(AccountFlowOffline, WithNoBackendEveryOperationSaysSoAndAdoptsNothing) {
  MenuWorld game(MenuWorld::Backend::Off);
  ASSERT_TRUE(game.Started());
  MainMenuManager& menu = game.menu();
  menu.ShowAccountPanel();
  menu.ActivateLogInControls();
  game.Type("Email", "a@b.c");
  game.Type("Password", "pw");
  menu.Submit();
  // An operation must finish without a backend too; otherwise its overlay would stay open over the
  // menu.
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_GenericError"});
  EXPECT_FALSE(menu.userIsRegistered);
  EXPECT_EQ(game.Overlays(), 0u);

  menu.HideAccountPanel();
  menu.OpenProfileCustomization();
  // The alias has to differ from the current one, or closing the editor would send nothing and no
  // error would appear.
  game.world().Find("Menu/Profile/Alias")->GetComponent<TextField>()->SetText("Nobody");
  menu.CloseProfileCustomization();
  ASSERT_TRUE(game.Answered());
  EXPECT_EQ(game.TakeMessages(), Strings{"Error_GenericError"});
  EXPECT_EQ(menu.userBasicInfo.currentUsername, "");
  EXPECT_TRUE(game.Active("Menu/Main/UserInfo")) << "the block is shown after the editor in every case";
}

TEST(PlainText, LongTextsAreCutAtCharactersAndMarkupStaysText) {
  // Builds the fitting test that CutToFit is given, counting bytes in place of a label's width.
  // The size is captured by value because the returned lambda outlives this call.
  const auto fitsIn = [](std::size_t bytes) {
    return [bytes](const std::string& text) { return text.size() <= bytes; };
  };
  const struct {
    std::string text;
    // An inclusive limit in bytes, with the dots counted. At 10, "Grandmo" and three dots fill it
    // exactly. At 9, the 12-byte Spanish text keeps four letters of 2 + 1 + 2 + 1 = 6 bytes plus
    // the dots. At 2, not even the dots fit, yet they are still returned, so a result can exceed
    // its room.
    std::size_t room;
    std::string shown;
  } cases[] = {
      {"Nan", 10, "Nan"},
      {"Grandmother Hortensia", 10, "Grandmo..."},
      {"Ñañañaña", 9, "Ñaña..."},  // two bytes a letter: never half a letter
      {"abc", 2, "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToFit(c.text, fitsIn(c.room)), c.shown) << c.text;
}

}  // namespace
}  // namespace crankels::testing
