/*
 * Drives the main menu outside its account forms: the start-up sequence, the player block,
 * announcements, the reward panel and the way into a game. Start-up and the player block are
 * separate routines, so a log-in can refresh the block without repeating the start-up. After a
 * wait the routines look the services up again, and their conditions also hold when the services
 * are gone, so a wait cannot outlive them. What is recorded here, such as the background's size,
 * the registered flag and the current alias and avatar, is what the account forms and the profile
 * editor work from.
 */
#include "game/menus/main_menu_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/platform/app_services.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/leaderboard_panel.h"
#include "game/menus/plain_text.h"
#include "game/player/services_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "game/shell/scene_loader_helper.h"

namespace crankels {

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// "{0}" in a text replaced by a number, as the menu's authored formats read.
std::string Format(const std::string& pattern, int value) {
  std::string out = pattern;
  // Only the first placeholder is replaced, and a pattern without one comes back unchanged: "{0}
  // x" with 3 gives "3 x".
  const auto at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
  return out;
}

}  // namespace

std::string MainMenuManager::DefaultAlias(const std::string& playerId) {
  // Capping at the id's length keeps the subtraction below from wrapping around. "player90210"
  // gives "Dottler90210", "ab1" gives "Dottlerab1", and an empty id gives just "Dottler".
  const std::size_t keep = std::min<std::size_t>(5, playerId.size());
  return "Dottler" + playerId.substr(playerId.size() - keep);
}

int MainMenuManager::ParseAvatar(const std::string& text) {
  int value = -1;
  // The whole text has to be consumed: "12" gives 12, while "12a", " 12" and a number too large
  // for an int give -1. A minus sign is accepted, so "-3" comes back as -3 and the caller has to
  // limit the range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

void MainMenuManager::OnCreate() {
  if (auto* app = world().service<AppServices>()) app->SetScreenSleep(false);
}

void MainMenuManager::OnFirstFrame() { StartRoutine(StartUp()); }

void MainMenuManager::OnFrame() {
  SceneObject* badge = offlineBadge.get();
  if (!badge) return;
  const ServicesManager* services = ServicesManager::Instance;
  // Offline is reported only once the required services have started, so the badge does not show
  // during start-up.
  const bool offline = services && services->RequiredServicesStarted() && !services->InternetStatus();
  if (badge->activeSelf() != offline) badge->SetActive(offline);
}

Routine MainMenuManager::StartUp() {
  // Has to happen before any form opens, because OpenForm resizes this rectangle and works out
  // each layout from the values saved here.
  if (SceneObject* background = accountPanelBackground.get()) {
    if (auto* rect = background->GetComponent<RectTransform>()) {
      accPanelBGSize = rect->sizeDelta;
      accPanelBGPos = rect->anchoredPosition;
    }
  }
  if (auto* sound = AudioManager::Instance(); sound && !music.empty()) sound->ChangeMusic(music, 0.5f);
  if (SceneObject* exit = exitButton.get()) exit->SetActive(false);
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  // Paired with the DisposeOfLoading at the end. The routine has no early return in between, and
  // adding one would leave the menu covered.
  if (popUps) popUps->CreateNewLoading();

  ServicesManager* services = ServicesManager::Instance;
  if (services && services->ServicesInitEnabled() && !services->RequiredServicesStarted())
    co_await Until([] { return !ServicesManager::Instance || ServicesManager::Instance->RequiredServicesStarted(); });

  // Requested here but awaited only further down, so loading can go on while the basic information
  // is still being waited for.
  if (ServicesManager* now = ServicesManager::Instance) now->LoadAnnouncements();
  userIsRegistered = ServicesManager::Instance && ServicesManager::Instance->IsUserRegistered();
  ActivateUserinfo();

  const auto basicInfoReady = [] {
    return !ServicesManager::Instance || ServicesManager::Instance->IsBasicUserInfoReady();
  };
  if (!basicInfoReady()) co_await Until(basicInfoReady);
  if (ServicesManager::Instance && ServicesManager::Instance->DidUserInfoChange()) {
    if (UIPopUpsManager* shown = UIPopUpsManager::Instance()) shown->CreateNewMessage(Translate("Message_CheckLogIn"));
  }

  // The announcements and the reward answer are settled by the services; the menu only waits for them.
  const auto announcementsLoaded = [] {
    return !ServicesManager::Instance || ServicesManager::Instance->AreAnnouncementsLoaded();
  };
  if (!announcementsLoaded()) co_await Until(announcementsLoaded);
  if (ServicesManager* now = ServicesManager::Instance) {
    const auto list = now->GetAnnouncements();
    if (list && !list->empty()) {
      if (SceneObject* button = announcementsButton.get()) button->SetActive(true);
    }
  }

  const auto rewardAnswered = [] {
    return !ServicesManager::Instance || ServicesManager::Instance->CanGetRewardedForPlaying().responded;
  };
  if (!rewardAnswered()) co_await Until(rewardAnswered);
  if (ServicesManager* now = ServicesManager::Instance) {
    const ServicesManager::RewardResponse answer = now->CanGetRewardedForPlaying();
    // claimedRewards is kept on the services rather than on the menu, so a newly created menu does
    // not show the panel again. It is set below whether or not there was a reward.
    if (!now->claimedRewards && answer.rewarded) {
      if (Image* icon = rewardPanelIcon.get(); icon && gameInfoData) {
        if (const PowerUpData* data = gameInfoData->GetPowerUpData(answer.powerUp)) icon->sprite = data->icon;
      }
      if (Label* coins = rewardPanelCoinsText.get()) coins->SetText(Format("{0}", answer.coins));
      if (Label* amount = rewardPanelPowerUpAmount.get()) amount->SetText(Format("{0} x", answer.powerUpAmount));
      if (SceneObject* panel = rewardPanel.get()) panel->SetActive(true);
    }
    now->claimedRewards = true;
  }
  if (UIPopUpsManager* shown = UIPopUpsManager::Instance()) shown->DisposeOfLoading();
  startedUp_ = true;
}

// Blanks the block before waiting, so the previous player's name is not left on screen while the
// new information is on its way.
void MainMenuManager::ActivateUserinfo() {
  DeactivateUserinfo();
  StartRoutine(WaitForUserBasicInfo());
}

void MainMenuManager::DeactivateUserinfo() {
  for (Label* label : {username.get(), userId.get(), userEmail.get()})
    if (label) label->SetText("");
  if (SceneObject* block = userInfo.get()) block->SetActive(false);
}

Routine MainMenuManager::WaitForUserBasicInfo() {
  const auto ready = [] { return !ServicesManager::Instance || ServicesManager::Instance->IsBasicUserInfoReady(); };
  if (!ready()) co_await Until(ready);
  ServicesManager* services = ServicesManager::Instance;
  if (!services) co_return;
  const std::vector<std::string> info = services->GetUserBasicInfo();
  // The entries are read by position: id, alias, avatar number, email. With fewer than four the
  // block stays hidden and the known values stay as they were.
  if (info.size() < 4) co_return;
  int avatarIndex = ParseAvatar(info[2]);
  std::string alias = info[1];
  // A player without an alias gets a generated one and a random avatar. Both are sent with empty
  // callbacks and shown at once, without waiting for the outcome.
  if (IsBlank(alias)) {
    const int count = AvatarCount();
    avatarIndex = count > 0 ? world().random().Range(0, count - 1) : 0;
    alias = DefaultAlias(info[0]);
    services->SetUserBasicInfo(std::to_string(avatarIndex), alias, {}, {});
  }
  // Names and addresses come from players, so they are shown exactly as typed, never read as markup.
  ShowPlainText(userId.get(), info[0], world());
  ShowPlainText(username.get(), alias, world());
  ShowPlainText(userEmail.get(), info[3], world());
  // Brings any stored number into the list: with 8 pictures, -1 becomes 0 and 12 becomes 7. The
  // inner max keeps the upper bound at 0 when there are no pictures, since std::clamp needs a low
  // bound no greater than the high one.
  avatarIndex = std::clamp(avatarIndex, 0, std::max(0, AvatarCount() - 1));
  ShowAvatar(avatarIndex);
  userBasicInfo.currentAvatarId = avatarIndex;
  userBasicInfo.currentUsername = alias;
  if (SceneObject* block = userInfo.get()) block->SetActive(true);
}

int MainMenuManager::AvatarCount() const { return appInfo ? static_cast<int>(appInfo->avatars.size()) : 0; }

void MainMenuManager::ShowAvatar(int index) { ShowAvatarIn(avatar.get(), index); }

void MainMenuManager::ShowAvatarIn(Image* picture, int index) const {
  // An index out of range keeps the picture already shown. Passing this check also proves appInfo
  // is set, because the count is 0 without it.
  if (!picture || index < 0 || index >= AvatarCount()) return;
  picture->sprite = appInfo->avatars[static_cast<std::size_t>(index)];
}

void MainMenuManager::OpenAnnouncements() {
  ServicesManager* services = ServicesManager::Instance;
  const auto list = services ? services->GetAnnouncements() : std::nullopt;
  if (list) {
    services->MarkAnnouncements(*list);
    if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) {
      // The texts come from the backend's operators; each shows as written, in the order they came.
      for (const Announcement& announcement : *list) {
        // Created empty and filled through SetPlainText, so that markup characters in an
        // announcement are displayed and not interpreted.
        SceneObject* shown = popUps->CreateNewScrollableMessage("");
        if (Message* message = shown ? shown->GetComponent<Message>() : nullptr)
          if (Label* text = message->text.get()) text->SetPlainText(announcement.message);
      }
    }
  }
  if (SceneObject* button = announcementsButton.get()) button->SetActive(false);
}

void MainMenuManager::OpenLeaderboards() {
  // Keeps a second press from stacking another copy over boards that are already open.
  if (SceneObject* open = world().Find("Menu/Leaderboards"); open && open->activeInHierarchy()) return;
  LeaderboardPanel::Open(world(), leaderboardsTemplate, &object());
}

void MainMenuManager::PlayGame() {
  PlayCinematic([] {
    if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance())
      loader->LoadScene("LevelMenu");
    else
      Log::Error("no scene loader: the level menu cannot be opened");
  });
}

// An unset key reads as -1 and counts as unseen, just like 0; from 1 on the film is skipped. The
// key is only read here.
void MainMenuManager::PlayCinematic(const std::function<void()>& callback) {
  const Preferences* preferences = world().service<Preferences>();
  const int seen = preferences ? preferences->GetInt(seenCinematicKey, -1) : -1;
  // Content without the film goes straight on.
  const ContentLibrary* content = world().service<ContentLibrary>();
  // Without a content library there is no way to tell, so the film is assumed to exist and a
  // failed load is left to WatchCinematicLoad.
  bool hasFilm = !content;
  if (content)
    for (const std::string& name : content->SceneNames()) hasFilm = hasFilm || name == "Cinematic";
  if (seen <= 0 && hasFilm) {
    // Set before the load begins, so the cinematic finds it in place; a failed load clears it
    // again.
    DataBetweenScenes::LoadMenuAfterCinematic = true;
    StartRoutine(WatchCinematicLoad(world().LoadScene("Cinematic", LoadMode::Additive), callback));
    return;
  }
  if (callback) callback();
}

// A film that cannot be shown is passed over: Play still goes on.
Routine MainMenuManager::WatchCinematicLoad(std::shared_ptr<SceneLoad> load, std::function<void()> callback) {
  // The wait keeps a copy of its condition: it holds a plain pointer, the frame holds the load.
  const SceneLoad* watched = load.get();
  if (watched && !watched->isDone) co_await Until([watched] { return watched->isDone; });
  // On success the callback is dropped, because the cinematic continues to the level menu itself
  // and running both would load it twice. A null load counts as a failure.
  if (load && !load->failed) co_return;
  Log::Error("the cinematic cannot be shown: {}", load ? load->error : std::string("no load"));
  DataBetweenScenes::LoadMenuAfterCinematic = false;
  if (callback) callback();
}

void MainMenuManager::CloseRewardPanel() {
  if (SceneObject* panel = rewardPanel.get()) panel->SetActive(false);
}

void MainMenuManager::OpenOptions() {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->CreateNewOptions();
}

void MainMenuManager::Quitgame() {
  if (auto* app = world().service<AppServices>()) app->Quit();
}

void MainMenuManager::OpenURL(std::string url) {
  auto* app = world().service<AppServices>();
  if (!app || !app->OpenLink(url)) Log::Warning("the link {} cannot be opened here", url);
}

std::string MainMenuManager::Translate(const std::string& key) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  // Without a localization manager the key itself is shown, so a message is never empty for that
  // reason.
  return texts ? texts->GetTranslation(key) : key;
}

}  // namespace crankels
