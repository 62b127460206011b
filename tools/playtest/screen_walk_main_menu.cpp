#include "game/menus/ad_spot_view.h"
#include "game/menus/leaderboard_panel.h"
#include "game/menus/main_menu_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/pop_ups.h"
#include "screen_checks.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

// Waits for the main menu to come up, then taps each path in turn, letting each
// screen settle a little.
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
    if (!Tap(walk, path, error)) return false;
    walk.player.Frame(3);
  }
  return true;
}

MainMenuManager* Menu(WalkContext& walk) {
  SceneObject* menu = walk.game.world().Find("Menu");
  return menu ? menu->GetComponent<MainMenuManager>() : nullptr;
}

// The profile editor, opened as the player's panel opens it once the backend
// has said who is playing.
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

// The boards opened and settled, with no overlay left; with no connection, the
// message that says so is read and closed.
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

// An account form as the panel opens it; the forms that follow an answer of the
// backend open as the answer would.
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

// A path inside the account panel.
std::string InAccount(std::string_view child) { return "Menu/AccountPanel/Background/" + std::string(child); }

bool CloseAccount(WalkContext& walk, std::string& error) { return Tap(walk, InAccount("Close"), error); }

// The menu as it opens, once the services have answered (who is playing, and the announcements when there are
// any), and the pop-ups every scene uses.
void AddPopUpSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"MainMenu", "screen", Nothing, {}});
  steps.push_back(
      {"MainMenu", "ready", [](WalkContext& walk, std::string& error) { return MenuTaps(walk, {}, error); }, {}});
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
}

// The account panel and the forms its buttons open.
void AddAccountPanelSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"MainMenu", "account",
                   [](WalkContext& walk, std::string& error) { return MenuTaps(walk, {"Menu/Main/Account"}, error); },
                   CloseAccount});
  steps.push_back({"MainMenu", "signup",
                   [](WalkContext& walk, std::string& error) {
                     return MenuTaps(walk, {"Menu/Main/Account", InAccount("Controls/SignUp")}, error);
                   },
                   CloseAccount});
  steps.push_back(
      {"MainMenu", "login",
       [](WalkContext& walk, std::string& error) {
         return MenuTaps(walk, {"Menu/Main/Account", InAccount("Controls/LogIn")}, error);
       },
       [](WalkContext& walk, std::string& error) { return Tap(walk, InAccount("StartControls/Back"), error); }});
  steps.push_back({"MainMenu", "recover",
                   [](WalkContext& walk, std::string& error) {
                     return MenuTaps(walk, {"Menu/Main/Account", InAccount("Controls/ForgotPassword")}, error);
                   },
                   CloseAccount});
}

// The options pop-up, and its quality list open.
void AddOptionsSteps(std::vector<WalkStep>& steps) {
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
}

// The reward for playing and an operator's announcement, as the menu shows what the backend sends.
void AddMenuPanelSteps(std::vector<WalkStep>& steps) {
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
  steps.push_back({"MainMenu", "announcement",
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
                         "The autumn fair is on! Until Sunday every visitor that reaches "
                         "the porch drops a toffee apple. "
                         "Collect them in the tower for double coins, and look out for the "
                         "new bees <b>on the roof</b>.");
                     return true;
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
}

// The account forms that follow an answer of the backend.
void AddAccountFormSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"MainMenu", "new_email", AccountForm(&MainMenuManager::ActivateRecoverEmailControls), CloseAccount});
  steps.push_back(
      {"MainMenu", "password_code", AccountForm(&MainMenuManager::ActivatePasswordResetControls), CloseAccount});
  steps.push_back({"MainMenu", "email_code", AccountForm(&MainMenuManager::ActivateEmailResetControls), CloseAccount});
  steps.push_back(
      {"MainMenu", "register_email", AccountForm(&MainMenuManager::ActivateRegisterEmailControls), CloseAccount});
  steps.push_back(
      {"MainMenu", "confirm_email", AccountForm(&MainMenuManager::ActivateSendConfirmationControls), CloseAccount});
}

// The profile and its avatars, the boards, their rows and their rewards.
void AddProfileAndBoardSteps(std::vector<WalkStep>& steps) {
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
  // A finished event's rank reward waiting to be claimed, then what the claim
  // brought.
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
}

// Where the options' buttons lead: the credits roll, and the opening film with its way past.
void AddFilmSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"Credits",
                   "roll",
                   [](WalkContext& walk, std::string&) {
                     walk.player.Frame(120);
                     return true;
                   },
                   {}});
  steps.push_back({"Cinematic",
                   "film",
                   [](WalkContext& walk, std::string&) {
                     walk.player.Frame(60);
                     return true;
                   },
                   {}});
}

}  // namespace

// The main menu: its pop-ups, the account forms, the options, the profile, the boards and their rewards, and the
// scenes the options lead to.
void AddMainMenuSteps(std::vector<WalkStep>& steps) {
  AddPopUpSteps(steps);
  AddAccountPanelSteps(steps);
  AddOptionsSteps(steps);
  AddMenuPanelSteps(steps);
  AddAccountFormSteps(steps);
  AddProfileAndBoardSteps(steps);
  AddFilmSteps(steps);
}

// The menus' advertisement spot. Once shown it caps the menus' placement for a
// while, so the walk shows it last, after the level menu's video button.
void AddAdSpotSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"MainMenu", "ad_spot",
                   [](WalkContext& walk, std::string& error) {
                     if (!MenuTaps(walk, {}, error)) return false;
                     // The level menu offers the spot; its placement is the one the menus
                     // use.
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
}

}  // namespace crankels::walk
