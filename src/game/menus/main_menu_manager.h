#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"
#include "game/data/general_app_info.h"

namespace crankels {

// The controller of the main menu. On its first frame it covers the menu with a loading overlay and waits, in a
// fixed order, for the online services to settle: the backend's start-up, the player's basic information, the
// announcements and the reward-for-playing answer. Then it shows who is playing, the announcements button when
// there are any and, once per run, the reward panel, and takes the overlay away. Every wait ends, since the
// services settle their answer in every outcome, also offline or with the backend switched off.
//
// Play leads to the level menu, through the opening cinematic the first time.
class MainMenuManager : public Component {
  CRANKELS_COMPONENT(MainMenuManager)
 public:
  struct BasicUserInfo {
    int currentAvatarId = 0;
    std::string currentUsername;
  };

  static constexpr const char* seenCinematicKey = "SeenCinematic";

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
  std::string music;
  DataAsset<GeneralAppInfo> appInfo;
  DataAsset<GameInfoDataContainer> gameInfoData;

  bool userIsRegistered = false;
  BasicUserInfo userBasicInfo;
  glm::vec2 accPanelBGSize{0.0f};
  glm::vec2 accPanelBGPos{0.0f};

  void PlayGame();
  void OpenAnnouncements();
  void OpenOptions();
  void Quitgame();
  void OpenURL(std::string url);
  void CloseRewardPanel();

  void ActivateUserinfo();
  void DeactivateUserinfo();
  // Runs callback, or the first time (SeenCinematic 0 or less) loads the cinematic over the menu instead; the
  // cinematic then goes on to the level menu by itself.
  void PlayCinematic(const std::function<void()>& callback);

  // Whether the start-up waits are over and the overlay is gone.
  bool startedUp() const { return startedUp_; }

  // The alias a player with none is given: "Dottler" and the last five characters of the id.
  static std::string DefaultAlias(const std::string& playerId);
  // The avatar number of a stored avatar text: -1 when empty or not a whole number.
  static int ParseAvatar(const std::string& text);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  Routine StartUp();
  Routine WaitForUserBasicInfo();
  std::string Translate(const std::string& key) const;
  int AvatarCount() const;
  void ShowAvatar(int index);

  bool startedUp_ = false;
  BOOST_DESCRIBE_CLASS(MainMenuManager, (),
                       (mainPanel, userInfo, announcementsButton, exitButton, accountButton, accountPanelBackground,
                        rewardPanel, rewardPanelIcon, rewardPanelCoinsText, rewardPanelPowerUpAmount, username, userId,
                        userEmail, avatar, music, appInfo, gameInfoData, PlayGame, OpenAnnouncements, OpenOptions,
                        Quitgame, OpenURL, CloseRewardPanel),
                       (), ())
};

}  // namespace crankels
