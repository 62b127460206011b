// The main menu's account panel and profile editor.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/plain_text.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_object.h"
#include "game/shell/pop_ups.h"
#include "game/shell/widgets.h"

namespace crankels {

using ErrorSystem::ErrorIds;

namespace {

// A handle that yields no object is passed over, so a menu scene that leaves one of these parts
// unassigned still runs the rest of the flow.
void SetActive(const Handle<SceneObject>& object, bool active) {
  if (SceneObject* shown = object.get()) shown->SetActive(active);
}

void SetFieldActive(const Handle<TextField>& field, bool active) {
  if (TextField* shown = field.get()) shown->object().SetActive(active);
}

// Empty text counts as blank, because all_of holds on an empty range: "" and " \t" are blank, " a"
// is not. Taking each byte as unsigned keeps bytes above 127, such as parts of accented letters,
// from comparing as negative numbers.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Returns a copy, so a request keeps what was typed even after DeactivateControls has emptied the
// field. A missing field reads as empty text.
std::string TextOf(const Handle<TextField>& field) {
  const TextField* shown = field.get();
  return shown ? shown->text : std::string();
}

}  // namespace

void MainMenuManager::ShowMessage(const std::string& key) const {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->CreateNewMessage(Translate(key));
}

void MainMenuManager::ShowError(ErrorIds id) const {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance())
    popUps->CreateNewMessage(ErrorSystem::GetErrorLocalization(id));
}

// Raises the operation count and opens one overlay; the returned closer undoes both. A caller has
// to reach the closer on every path, since otherwise the overlay stays up and operationRunning()
// stays true.
std::function<void()> MainMenuManager::BeginOperation() {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->CreateNewLoading();
  ++operations_;
  // Each operation owns one overlay and takes it away once, whichever of its answers comes first.
  auto open = std::make_shared<bool>(true);
  // The answer may arrive after the menu is gone, so the closer holds a handle and not the bare
  // pointer. The overlay belongs to the pop-ups manager and is taken away even then; only the
  // count is skipped.
  const Handle<MainMenuManager> self(this);
  // Copies of this function share the flag through the pointer, so once the copy in the success
  // callback has run, the copy in the failure callback does nothing.
  return [open, self] {
    if (!*open) return;
    *open = false;
    if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->DisposeOfLoading();
    if (MainMenuManager* menu = self.get()) --menu->operations_;
  };
}

// Starts from the reset state, with no form open and the row of choices visible. userIsRegistered
// then decides whether the panel offers registering and logging in, or updating the email and
// changing the user.
void MainMenuManager::ShowAccountPanel() {
  DeactivateControls();
  SetActive(account.accountPanel, true);
  SetActive(mainPanel, false);
  if (!userIsRegistered) {
    SetActive(account.registerButton, true);
    SetActive(account.updateEmailButton, false);
    if (LocalizationObject* text = account.logInText.get()) text->LocalizeString("MainMenu_LogIn", {});
  } else {
    SetActive(account.registerButton, false);
    SetActive(account.updateEmailButton, true);
    if (LocalizationObject* text = account.logInText.get()) text->LocalizeString("MainMenu_ChangeUser", {});
  }
}

void MainMenuManager::HideAccountPanel() {
  DeactivateControls();
  SetActive(account.accountPanel, false);
  SetActive(mainPanel, true);
}

// The common reset behind showing, hiding and switching forms. It goes through all four fields
// whichever form was open, so no typed password or code is carried over into the next form.
void MainMenuManager::DeactivateControls() {
  accountFlowState = AccountFlowState::None;
  for (const Handle<TextField>* field :
       {&account.password, &account.confirmedPassword, &account.email, &account.code}) {
    SetFieldActive(*field, false);
    if (TextField* shown = field->get()) {
      shown->Unfocus();
      shown->SetText("");
    }
  }
  SetActive(account.inputs, false);
  SetActive(account.accountControls, true);
  SetActive(account.startControls, false);
}

// Only switches on the fields it is given and never hides others, so the previous form must have
// been cleared by DeactivateControls. fieldCount affects nothing but the background and has to
// match the list by hand; null fields are skipped.
void MainMenuManager::OpenForm(AccountFlowState state, std::initializer_list<TextField*> fields, int fieldCount,
                               const char* titleKey) {
  accountFlowState = state;
  for (TextField* field : fields)
    if (field) field->object().SetActive(true);
  SetActive(account.accountControls, false);
  SetActive(account.inputs, true);
  SetActive(account.startControls, true);
  if (SceneObject* background = accountPanelBackground.get()) {
    if (auto* rect = background->GetComponent<RectTransform>()) {
      // Computed from the size and place recorded in StartUp, not from the current rectangle, so
      // opening forms one after another does not add up. With an authored height of 200, three
      // fields give 250 and move y down by about 16.7, one field gives 175 and moves y up by the
      // same amount, and two fields keep the authored layout.
      float height = accPanelBGSize.y;
      float y = accPanelBGPos.y;
      if (fieldCount == 3) {
        height += BG_HEIGHT_OFFSET;
        y -= BG_HEIGHT_OFFSET / 3.0f;
      } else if (fieldCount == 1) {
        height -= BG_HEIGHT_OFFSET / 2.0f;
        y += BG_HEIGHT_OFFSET / 3.0f;
      }
      rect->sizeDelta = {accPanelBGSize.x, height};
      rect->anchoredPosition = {accPanelBGPos.x, y};
    }
  }
  // Without a key the title falls back on its own LocalizeString without arguments; the password
  // reset form is the one that relies on this.
  if (LocalizationObject* title = account.accountPanelTitle.get()) {
    if (titleKey)
      title->LocalizeString(titleKey, {});
    else
      title->LocalizeString();
  }
}

// Despite its name, the SignIn state belongs to the sign-up form: StartOperation answers it with
// SignUp. A player who already has credentials gets a message, and the panel stays as it is.
void MainMenuManager::ActivateSignUpControls() {
  if (userIsRegistered) return ShowMessage("Message_AlreadyRegistered");
  OpenForm(AccountFlowState::SignIn, {account.password.get(), account.confirmedPassword.get(), account.email.get()}, 3,
           "MainMenu_AccountPanelTitle_Register");
}

void MainMenuManager::ActivateLogInControls() {
  OpenForm(AccountFlowState::LogIn, {account.email.get(), account.password.get()}, 2,
           "MainMenu_AccountPanelTitle_LogIn");
}

void MainMenuManager::ActivateSendConfirmationControls() {
  OpenForm(AccountFlowState::SendingConfirmation, {account.email.get()}, 1, "MainMenu_AccountPanelTitle_Confirmation");
}

void MainMenuManager::ActivateRecoverPasswordControls() {
  OpenForm(AccountFlowState::RecoverPassword, {account.email.get()}, 1, "MainMenu_AccountPanelTitle_Recover");
}

// First half of changing the address: the new email goes in here, and when the services accept it
// codeForm opens ActivateEmailResetControls for the code and the password.
void MainMenuManager::ActivateRecoverEmailControls() {
  if (!userIsRegistered) return ShowMessage("Message_NotRegistered");
  OpenForm(AccountFlowState::RecoverEmail, {account.email.get()}, 1, "MainMenu_NewEmail");
}

// Second half of password recovery, opened by StartOperation once RecoverPassword has succeeded.
void MainMenuManager::ActivatePasswordResetControls() {
  OpenForm(AccountFlowState::PasswordReset,
           {account.code.get(), account.password.get(), account.confirmedPassword.get()}, 3, nullptr);
}

void MainMenuManager::ActivateEmailResetControls() {
  OpenForm(AccountFlowState::EmailReset, {account.code.get(), account.password.get()}, 2, "MainMenu_UpdatePassword");
}

// Same fields and title as the sign-up form. Only the state differs, and through it the success
// step: the address is shown, but the id label is left alone and the profile editor is not opened.
void MainMenuManager::ActivateRegisterEmailControls() {
  OpenForm(AccountFlowState::RegisterEmail,
           {account.password.get(), account.confirmedPassword.get(), account.email.get()}, 3,
           "MainMenu_AccountPanelTitle_Register");
}

// A missing field fails just like a blank one. Focus moves to the blank field, so the player sees
// which one is holding the form back.
bool MainMenuManager::CheckFilled(TextField* field) {
  if (field && !IsBlank(field->text)) return true;
  if (field) field->Focus();
  return false;
}

// The two checks come first because they also prove that both handles yield a field, which the
// direct accesses below depend on. The texts are compared exactly, so a trailing space counts as a
// difference.
bool MainMenuManager::CheckPasswordConfirmation() {
  if (!CheckFilled(account.password.get())) return false;
  if (!CheckFilled(account.confirmedPassword.get())) return false;
  if (account.password->text == account.confirmedPassword->text) return true;
  account.confirmedPassword->Focus();
  ShowError(ErrorIds::PasswordsDontMatch);
  return false;
}

// Checks the open form locally and calls the services only when it passes. With no form open it
// returns silently.
void MainMenuManager::Submit() {
  bool valid = true;
  switch (accountFlowState) {
    case AccountFlowState::None:
      return;
    case AccountFlowState::SignIn:
    case AccountFlowState::RegisterEmail:
      // The chain stops at the first failure, so focus stays on the first field at fault: with a
      // blank email and two different passwords, the email gets focus and the passwords are not
      // compared yet.
      valid = CheckFilled(account.email.get()) && CheckPasswordConfirmation();
      break;
    case AccountFlowState::LogIn:
      valid = CheckFilled(account.email.get()) && CheckFilled(account.password.get());
      break;
    case AccountFlowState::SendingConfirmation:
    case AccountFlowState::RecoverPassword:
    case AccountFlowState::RecoverEmail:
      valid = CheckFilled(account.email.get());
      break;
    case AccountFlowState::PasswordReset:
      valid = CheckFilled(account.code.get()) && CheckFilled(account.password.get()) && CheckPasswordConfirmation();
      break;
    case AccountFlowState::EmailReset:
      valid = CheckFilled(account.code.get()) && CheckFilled(account.password.get());
      break;
  }
  if (!valid) return ShowError(ErrorIds::InvalidFields);
  StartOperation();
}

// Sends the request that matches accountFlowState, relying on Submit for the field checks. The
// services are checked before the overlay opens, so returning early leaves nothing to close; from
// then on each branch either hands the closer to both callbacks or calls it.
void MainMenuManager::StartOperation() {
  ServicesManager* services = ServicesManager::Instance;
  if (!services) return ShowError(ErrorIds::GenericError);
  const std::function<void()> done = BeginOperation();
  const Handle<MainMenuManager> self(this);
  // Every failure closes the overlay and says why; the form stays as it was, with what was typed.
  const auto failed = [self, done](ErrorIds id) {
    done();
    if (MainMenuManager* menu = self.get()) menu->ShowError(id);
  };
  // A success runs its step only while the menu is still there.
  const auto then = [self, done](std::function<void(MainMenuManager&)> step) {
    return [self, done, step = std::move(step)] {
      MainMenuManager* menu = self.get();
      if (!menu) return done();
      step(*menu);
    };
  };
  // A success that closes the panel with a message.
  const auto closeWith = [then, done](std::string key) {
    return then([done, key = std::move(key)](MainMenuManager& menu) {
      done();
      menu.ShowMessage(key);
      menu.HideAccountPanel();
    });
  };
  // A success that sent a code by mail: the form that asks for it follows.
  const auto codeForm = [then, done](void (MainMenuManager::*form)()) {
    return then([done, form](MainMenuManager& menu) {
      done();
      menu.ShowMessage("Message_CheckEmail");
      menu.DeactivateControls();
      (menu.*form)();
    });
  };
  switch (accountFlowState) {
    // Submit has already returned for this state; the branch still closes the overlay opened
    // above, so the pairing holds for any caller.
    case AccountFlowState::None:
      return done();
    case AccountFlowState::SignIn:
      // SignUp takes the password first and the email second, the reverse of LogIn. Both are plain
      // strings, so the compiler would not notice a swap.
      services->SignUp(
          TextOf(account.password), TextOf(account.email),
          [self, done](const std::string& id, const std::string& address) {
            MainMenuManager* menu = self.get();
            if (!menu) return done();
            ShowPlainText(menu->userId.get(), id, menu->world());
            ShowPlainText(menu->userEmail.get(), address, menu->world());
            menu->userIsRegistered = true;
            // Opened while the overlay is still up, so a new player finds the editor already in
            // place when the account panel closes.
            menu->OpenProfileCustomization();
            done();
            menu->HideAccountPanel();
          },
          failed);
      return;
    case AccountFlowState::LogIn:
      // ActivateUserinfo blanks the labels and fills them later from its own routine, so this step
      // does not wait for the new player's name. The data is synchronized after that, and if the
      // cached copy is still not valid the player is told, but remains logged in.
      services->LogIn(TextOf(account.email), TextOf(account.password), then([done](MainMenuManager& menu) {
                        menu.userIsRegistered = true;
                        menu.ActivateUserinfo();
                        done();
                        menu.HideAccountPanel();
                        if (PlayerDataManager* data = PlayerDataManager::Instance)
                          data->SynchronizeLocalPlayerData(true, true);
                        // Looked up again because the answer comes later, when the instance used
                        // for the request may no longer be there.
                        ServicesManager* now = ServicesManager::Instance;
                        if (!now || !now->IsCachedPlayerDataValid()) menu.ShowError(ErrorIds::InventoryNotUpdated);
                      }),
                      failed);
      return;
    case AccountFlowState::SendingConfirmation:
      services->SendEmailConfirmation(TextOf(account.email), closeWith("Message_CheckEmail"), failed);
      return;
    case AccountFlowState::RecoverPassword:
      services->RecoverPassword(TextOf(account.email), codeForm(&MainMenuManager::ActivatePasswordResetControls),
                                failed);
      return;
    case AccountFlowState::PasswordReset:
      services->PasswordReset(TextOf(account.code), TextOf(account.password), closeWith("Message_PwdUpdated"), failed);
      return;
    case AccountFlowState::RecoverEmail:
      services->RecoverEmail(TextOf(account.email), codeForm(&MainMenuManager::ActivateEmailResetControls), failed);
      return;
    case AccountFlowState::EmailReset:
      services->EmailReset(TextOf(account.code), TextOf(account.password), closeWith("Message_EmailUpdated"), failed);
      return;
    case AccountFlowState::RegisterEmail:
      // Uses the same SignUp request as the sign-up form, but ignores the returned id, since the
      // id label already shows this player.
      services->SignUp(
          TextOf(account.password), TextOf(account.email),
          [self, done](const std::string&, const std::string& address) {
            MainMenuManager* menu = self.get();
            if (!menu) return done();
            ShowPlainText(menu->userEmail.get(), address, menu->world());
            // The player has credentials now, whichever form gave them.
            menu->userIsRegistered = true;
            done();
            menu->ShowMessage("Message_EmailUpdated");
            menu->HideAccountPanel();
          },
          failed);
      return;
  }
}

void MainMenuManager::LogOut() {
  ServicesManager* services = ServicesManager::Instance;
  if (!services) return ShowError(ErrorIds::GenericError);
  const std::function<void()> done = BeginOperation();
  const Handle<MainMenuManager> self(this);
  // Nothing on screen changes until the services confirm. On failure the player block and the
  // local data stay as they were, and the error is shown once the overlay is gone.
  services->LogOut(
      [self, done] {
        MainMenuManager* menu = self.get();
        if (!menu) return done();
        menu->DeactivateUserinfo();
        done();
        SetActive(menu->accountButton, true);
        if (PlayerDataManager* data = PlayerDataManager::Instance) data->CreateNewData(true);
      },
      [self, done](ErrorIds id) {
        done();
        if (MainMenuManager* menu = self.get()) menu->ShowError(id);
      });
}

void MainMenuManager::BuildAvatarList() {
  // The list is filled on its first opening and kept afterwards. When the list object or the
  // template is not set, the flag stays false and a later opening tries again.
  if (avatarsBuilt_ || !profile.avatarList || profile.avatarIconTemplate.empty()) return;
  avatarsBuilt_ = true;
  for (int i = 0; i < AvatarCount(); ++i) {
    SceneObject* made = profile.avatarIconTemplate.Instantiate(world(), profile.avatarList.get());
    AvatarIcon* icon = made ? made->GetComponent<AvatarIcon>() : nullptr;
    if (!icon) {
      Log::Error("the avatar icon template {} holds no AvatarIcon", profile.avatarIconTemplate.path);
      return;
    }
    made->SetName("Avatar" + std::to_string(i));
    // The id is the picture's index in appInfo, the same number SelectAvatar stores and
    // SetUserBasicInfo sends.
    icon->id = i;
    ShowAvatarIn(icon->icon.get(), i);
    if (Button* button = made->GetComponent<Button>()) {
      // The click holds handles to the icon and the menu, so a click that comes after either has
      // gone does nothing.
      const Handle<AvatarIcon> picked(icon);
      const Handle<MainMenuManager> self(this);
      Keep(button->clicked.Subscribe([self, picked] {
        MainMenuManager* menu = self.get();
        const AvatarIcon* chosen = picked.get();
        if (menu && chosen) menu->SelectAvatar(*chosen);
      }));
    }
  }
}

void MainMenuManager::OpenProfileCustomization() {
  // -1 means nothing picked yet. The name field is filled with the current alias, so closing the
  // editor untouched compares as equal and sends nothing.
  inputAvatar = -1;
  ShowAvatarIn(profile.miniAvatar.get(), userBasicInfo.currentAvatarId);
  if (TextField* field = profile.profileUsername.get()) field->SetText(userBasicInfo.currentUsername);
  SetActive(profile.avatarSelect, false);
  SetActive(profile.profileCustomization, true);
}

void MainMenuManager::OpenAvatarSelect() {
  BuildAvatarList();
  inputAvatar = -1;
  SetActive(profile.avatarSelect, true);
}

// The choice is only previewed here; it is sent when the editor closes.
void MainMenuManager::SelectAvatar(const AvatarIcon& icon) {
  inputAvatar = icon.id;
  SetActive(profile.avatarSelect, false);
  ShowAvatarIn(profile.miniAvatar.get(), inputAvatar);
}

void MainMenuManager::CloseAvatarSelect() { SetActive(profile.avatarSelect, false); }

// Closing is what saves. The editor disappears without waiting for the answer, so a refused change
// shows up as an error over the menu.
void MainMenuManager::CloseProfileCustomization() {
  SetUserBasicInfo();
  if (TextField* field = profile.profileUsername.get()) field->Unfocus();
  SetActive(profile.profileCustomization, false);
}

// Sends only what differs from the last known values, and a blank alias counts as no change. With
// avatar 2 and alias "Ann" current, picking 5 and leaving the name alone sends "5" and an empty
// alias.
void MainMenuManager::SetUserBasicInfo() {
  const std::string alias = TextOf(profile.profileUsername);
  const bool aliasChanged = !IsBlank(alias) && alias != userBasicInfo.currentUsername;
  const bool avatarChanged = inputAvatar >= 0 && inputAvatar != userBasicInfo.currentAvatarId;
  if (aliasChanged || avatarChanged) {
    ServicesManager* services = ServicesManager::Instance;
    if (!services) {
      ShowError(ErrorIds::GenericError);
    } else {
      const std::function<void()> done = BeginOperation();
      const Handle<MainMenuManager> self(this);
      // Fixed at the moment of sending, because reopening the editor before the answer arrives
      // sets inputAvatar back to -1.
      const int avatarSent = avatarChanged ? inputAvatar : -1;
      services->SetUserBasicInfo(
          avatarChanged ? std::to_string(inputAvatar) : std::string(), aliasChanged ? alias : std::string(),
          [self, done, avatarSent, aliasChanged, alias] {
            MainMenuManager* menu = self.get();
            if (!menu) return done();
            // The known values change only on success. After a failure they still hold the old
            // ones, so entering the same change again is seen as a difference and sent again.
            if (avatarSent >= 0) menu->userBasicInfo.currentAvatarId = avatarSent;
            menu->ShowAvatar(menu->userBasicInfo.currentAvatarId);
            if (aliasChanged) menu->userBasicInfo.currentUsername = alias;
            ShowPlainText(menu->username.get(), menu->userBasicInfo.currentUsername, menu->world());
            done();
          },
          [self, done](ErrorIds id) {
            done();
            if (MainMenuManager* menu = self.get()) menu->ShowError(id);
          });
    }
  }
  // Runs even when nothing was sent. LogOut hides this block and the sign-up step only fills its
  // labels, so closing the editor is what brings it back for a newly registered player.
  SetActive(userInfo, true);
}

}  // namespace crankels
