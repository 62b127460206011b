#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"
#include "game/data/general_app_info.h"
#include "game/shell/error_ids.h"
#include "game/shell/localization_object.h"

namespace crankels {

class AvatarIcon;

// The controller of the main menu. On its first frame it covers the menu with a loading overlay and waits, in a
// fixed order, for the online services to settle: the backend's start-up, the player's basic information, the
// announcements and the reward-for-playing answer. Then it shows who is playing, the announcements button when
// there are any and, once per run, the reward panel, and takes the overlay away. Every wait ends, since the
// services settle their answer in every outcome, also offline or with the backend switched off.
//
// Play leads to the level menu, through the opening cinematic the first time.
//
// It also runs the account panel (main_menu_account.cpp): one form at a time, chosen by accountFlowState, each
// checking its fields and calling one account operation of the services behind a loading overlay; and the
// profile editor, which sends a changed alias or avatar when it is closed.
class MainMenuManager : public Component {
  CRANKELS_COMPONENT(MainMenuManager)
 public:
  struct BasicUserInfo {
    int currentAvatarId = 0;
    std::string currentUsername;
  };

  enum class AccountFlowState {
    None = 0,
    SignIn = 1,
    LogIn = 2,
    SendingConfirmation = 3,
    RecoverPassword = 4,
    RecoverEmail = 5,
    PasswordReset = 6,
    EmailReset = 7,
    RegisterEmail = 8
  };

  static constexpr const char* seenCinematicKey = "SeenCinematic";
  // The step by which the account panel's background grows or shrinks with the number of fields.
  static constexpr float BG_HEIGHT_OFFSET = 50.0f;

  Handle<SceneObject> mainPanel;
  Handle<SceneObject> userInfo;
  Handle<SceneObject> announcementsButton;
  Handle<SceneObject> exitButton;
  Handle<SceneObject> accountButton;
  // The account panel's background, whose authored size and place the account flow restores.
  Handle<SceneObject> accountPanelBackground;
  Handle<SceneObject> rewardPanel;
  Handle<Image> rewardPanelIcon;
  Handle<Label> rewardPanelCoinsText;
  Handle<Label> rewardPanelPowerUpAmount;
  Handle<Label> username;
  Handle<Label> userId;
  Handle<Label> userEmail;
  Handle<Image> avatar;
  // Shown while the backend is on but cannot be reached: what the menu shows is then the device's copy.
  Handle<SceneObject> offlineBadge;
  std::string music;
  // The account panel and its forms.
  struct AccountParts {
    Handle<SceneObject> accountPanel;
    Handle<SceneObject> accountControls;
    Handle<SceneObject> inputs;
    Handle<SceneObject> startControls;
    Handle<SceneObject> registerButton;
    Handle<SceneObject> updateEmailButton;
    Handle<LocalizationObject> logInText;
    Handle<LocalizationObject> accountPanelTitle;
    Handle<TextField> password;
    Handle<TextField> confirmedPassword;
    Handle<TextField> email;
    Handle<TextField> code;
    BOOST_DESCRIBE_CLASS(AccountParts, (),
                         (accountPanel, accountControls, inputs, startControls, registerButton, updateEmailButton,
                          logInText, accountPanelTitle, password, confirmedPassword, email, code),
                         (), ())
  };
  // The profile editor and its avatar list, which is filled with one avatarIconTemplate per avatar picture.
  struct ProfileParts {
    Handle<SceneObject> profileCustomization;
    Handle<TextField> profileUsername;
    Handle<SceneObject> avatarSelect;
    Handle<SceneObject> avatarList;
    TemplateRef avatarIconTemplate;
    Handle<Image> miniAvatar;
    BOOST_DESCRIBE_CLASS(ProfileParts, (),
                         (profileCustomization, profileUsername, avatarSelect, avatarList, avatarIconTemplate,
                          miniAvatar),
                         (), ())
  };
  AccountParts account;
  ProfileParts profile;
  // The boards: a copy of this template is opened over the menu.
  TemplateRef leaderboardsTemplate;
  DataAsset<GeneralAppInfo> appInfo;
  DataAsset<GameInfoDataContainer> gameInfoData;

  bool userIsRegistered = false;
  BasicUserInfo userBasicInfo;
  glm::vec2 accPanelBGSize{0.0f};
  glm::vec2 accPanelBGPos{0.0f};
  AccountFlowState accountFlowState = AccountFlowState::None;
  int inputAvatar = -1;

  void PlayGame();
  void OpenAnnouncements();
  void OpenOptions();
  void Quitgame();
  void OpenURL(std::string url);
  void CloseRewardPanel();
  void OpenLeaderboards();

  // The account panel.
  void ShowAccountPanel();
  void HideAccountPanel();
  void DeactivateControls();
  void ActivateSignUpControls();
  void ActivateLogInControls();
  void ActivateSendConfirmationControls();
  void ActivateRecoverPasswordControls();
  void ActivateRecoverEmailControls();
  void ActivatePasswordResetControls();
  void ActivateEmailResetControls();
  void ActivateRegisterEmailControls();
  void Submit();
  void LogOut();

  // The profile editor.
  void OpenProfileCustomization();
  void CloseProfileCustomization();
  void OpenAvatarSelect();
  void CloseAvatarSelect();
  void SelectAvatar(const AvatarIcon& icon);
  void SetUserBasicInfo();

  void ActivateUserinfo();
  void DeactivateUserinfo();
  // Runs callback, or the first time (SeenCinematic 0 or less) loads the cinematic over the menu instead; the
  // cinematic then goes on to the level menu by itself.
  void PlayCinematic(const std::function<void()>& callback);

  // Whether the start-up waits are over and the overlay is gone.
  bool startedUp() const { return startedUp_; }
  // Whether an account or profile operation is waiting for its answer.
  bool operationRunning() const { return operations_ > 0; }

  // The alias a player with none is given: "Dottler" and the last five characters of the id.
  static std::string DefaultAlias(const std::string& playerId);
  // The avatar number of a stored avatar text: -1 when empty or not a whole number.
  static int ParseAvatar(const std::string& text);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Routine StartUp();
  Routine WaitForUserBasicInfo();
  Routine WatchCinematicLoad(std::shared_ptr<SceneLoad> load, std::function<void()> callback);
  std::string Translate(const std::string& key) const;
  int AvatarCount() const;
  void ShowAvatar(int index);
  void ShowAvatarIn(Image* picture, int index) const;
  void ShowMessage(const std::string& key) const;
  void ShowError(ErrorSystem::ErrorIds id) const;
  void BuildAvatarList();
  void OpenForm(AccountFlowState state, std::initializer_list<TextField*> fields, int fieldCount, const char* titleKey);
  bool CheckFilled(TextField* field);
  bool CheckPasswordConfirmation();
  // Starts an operation behind a loading overlay; the returned closer takes the overlay away, once.
  std::function<void()> BeginOperation();
  void StartOperation();

  bool startedUp_ = false;
  int operations_ = 0;
  bool avatarsBuilt_ = false;
  BOOST_DESCRIBE_CLASS(MainMenuManager, (),
                       (mainPanel, userInfo, announcementsButton, exitButton, accountButton, accountPanelBackground,
                        rewardPanel, rewardPanelIcon, rewardPanelCoinsText, rewardPanelPowerUpAmount, username, userId,
                        userEmail, avatar, offlineBadge, music, account, profile, leaderboardsTemplate, appInfo,
                        gameInfoData, PlayGame, OpenAnnouncements, OpenOptions, Quitgame, OpenURL, CloseRewardPanel,
                        OpenLeaderboards, ShowAccountPanel, HideAccountPanel, DeactivateControls,
                        ActivateSignUpControls, ActivateLogInControls, ActivateSendConfirmationControls,
                        ActivateRecoverPasswordControls, ActivateRecoverEmailControls, ActivatePasswordResetControls,
                        ActivateEmailResetControls, ActivateRegisterEmailControls, Submit, LogOut,
                        OpenProfileCustomization, CloseProfileCustomization, OpenAvatarSelect, CloseAvatarSelect),
                       (), ())
};

}  // namespace crankels
