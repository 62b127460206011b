/*
 * Writes the content a MenuWorld runs on: the text table, the app data, the templates for pop-ups,
 * fields, rows, the boards' panel and the ad spot, and the Menu scene that ties them together. The
 * pieces hold together by name alone: component fields carry paths to scene objects, and template
 * fields carry file paths without folder and extension. The tests look objects up by the same
 * paths, so renaming a child means changing the field that points to it and the tests that read
 * it.
 */
#include "game/menus/menu_fixture.h"

namespace crankels::testing {

namespace {

// Every key is written as its own translation, so a test can compare a label with the key itself
// and need not depend on wording. A new text that a test reads from these menus needs its key
// here.
constexpr const char* keys[] = {"Error_GenericError",
                                "Error_NoInternetConnection",
                                "Error_IncorrectCredentials",
                                "Error_PasswordsDontMatch",
                                "Error_RegistrationFailed",
                                "Error_InvalidFields",
                                "Error_EmailNotSent",
                                "Error_DataNotSaved",
                                "Error_DataNotLoaded",
                                "Error_InventoryNotUpdated",
                                "Message_AlreadyRegistered",
                                "Message_NotRegistered",
                                "Message_CheckEmail",
                                "Message_PwdUpdated",
                                "Message_EmailUpdated",
                                "Message_CheckLogIn",
                                "Message_NoCompetition",
                                "MainMenu_AccountPanelTitle",
                                "MainMenu_AccountPanelTitle_Register",
                                "MainMenu_AccountPanelTitle_LogIn",
                                "MainMenu_AccountPanelTitle_Confirmation",
                                "MainMenu_AccountPanelTitle_Recover",
                                "MainMenu_NewEmail",
                                "MainMenu_UpdatePassword",
                                "MainMenu_LogIn",
                                "MainMenu_ChangeUser",
                                "LevelMenu_You",
                                "LevelMenu_TimeRemaining",
                                "LevelMenu_PlayToCompete",
                                "LevelMenu_League",
                                "General_Score",
                                "General_Day",
                                "General_Days",
                                "General_Hour",
                                "General_Hours",
                                "General_Minute",
                                "General_Minutes"};

}  // namespace

// The files are written whole, one call for each. Templates are named elsewhere by their path
// below templates, so templates/popups/message.jsonc is referred to as popups/message.
void MenuWorld::WriteContent() const {
  // The table has a single language. The header names the columns and the Language row gives the
  // language's own name.
  std::string texts = "Key,English\nLanguage,English";
  // The line break goes before each row, so the text ends without an empty line. A row reads
  // General_Day,General_Day; the keys hold no commas, so they need no quoting.
  for (const char* key : keys) texts += std::string("\n") + key + "," + key;
  Write("text/localization.csv", texts);
  // Collects the quoted names for a JSON array; the brackets are added where the list is used.
  std::string avatars;
  // The first name gets only its opening quote and the others a comma before it, giving "avatar0",
  // "avatar1" and so on up to "avatar11" with no comma left at the end. The number in a name
  // equals its index, so a board's avatar text 4 must show as avatar4.
  for (int i = 0; i < 12; ++i) avatars += (i ? ", \"avatar" : "\"avatar") + std::to_string(i) + "\"";
  // The raw literal stops inside the array, the names are put in, and the last piece closes both
  // the array and the object.
  Write("data/app_info.jsonc", R"({ "stageAmount": 3, "avatars": [)" + avatars + "] }");
  // The fields button and text name the two children below. Ok has a size and an Image besides its
  // Button, so that it covers an area that a tap can hit. The pop-up manager in the scene uses
  // this one template for plain and for scrollable messages.
  Write("templates/popups/message.jsonc", R"({
    "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, "Image": {},
                    "Message": { "button": "Ok", "text": "Text" } },
    "children": { "Text": { "components": { "RectTransform": {}, "Label": {} } },
                  "Ok": { "components": { "RectTransform": { "sizeDelta": [100, 60] }, "Image": {}, "Button": {} } } } })");
  // A bare object is enough here, because the tests count the standing overlays and do not look at
  // them.
  Write("templates/popups/loading.jsonc", R"({ "components": { "RectTransform": {} } })");
  // The dot in icon is a path to the object itself, so the Image beside the component is the
  // picture it changes. The profile part of the main menu names this template for its list of
  // avatars.
  Write("templates/avatar_icon.jsonc", R"({
    "components": { "RectTransform": { "sizeDelta": [70, 70] }, "Image": {}, "Button": {}, "AvatarIcon": { "icon": "." } } })");
  // A field starts inactive, so one that a test finds active was switched on by the menu or by the
  // scene entry that extends it. Rich text is off in its label, so tags a player types stay
  // visible as characters.
  Write("templates/field.jsonc", R"({
    "active": false,
    "components": { "RectTransform": { "sizeDelta": [300, 60] }, "Image": {}, "TextField": { "textComponent": "Text" } },
    "children": { "Text": { "components": { "RectTransform": {}, "Label": { "richText": false } } } } })");
  // The paths in TopPlayerInfo start at the row, so each copy finds its own labels. The name has
  // rich text off because aliases come from other players: an alias such as <i>Nan</i> must stay
  // as written. Glow starts with a colour of zero alpha and is there for the highlight to change.
  Write("templates/leaderboards/row.jsonc", R"({
    "components": { "RectTransform": { "sizeDelta": [400, 50] }, "Image": {}, "Button": {},
                    "TopPlayerInfo": { "playerName": "Name", "scoreText": "Score", "rankText": "Rank", "avatar": "Avatar",
                                       "highlight": "Glow" } },
    "children": { "Name": { "components": { "RectTransform": { "sizeDelta": [200, 40] }, "Label": { "richText": false } } },
                  "Score": { "components": { "RectTransform": { "sizeDelta": [100, 40] }, "Label": {} } },
                  "Rank": { "components": { "RectTransform": { "sizeDelta": [50, 40] }, "Label": {} } },
                  "Avatar": { "components": { "RectTransform": {}, "Image": {} } },
                  "Glow": { "components": { "RectTransform": {}, "Image": { "color": "#ffffff00" } } } } })");
  // Only a fragment, one children entry without outer braces, to be set after the components of an
  // object. The panel uses it three times, once for each board in the reminder, and its five names
  // must match the ends of the paths built next.
  const std::string table = R"("children": { "First": { "components": { "RectTransform": {}, "Label": {} } },
                      "Second": { "components": { "RectTransform": {}, "Label": {} } },
                      "Third": { "components": { "RectTransform": {}, "Label": {} } },
                      "Tenth": { "components": { "RectTransform": {}, "Label": {} } },
                      "Rest": { "components": { "RectTransform": {}, "Label": {} } } })";
  // Builds the five references for one board. For Survival the first becomes "firstReward":
  // "Reminder/Survival/First". The paths start at the panel and not at the Reminder object that
  // holds the component, so they carry the Reminder part. Each value's opening quote ends one
  // literal and its closing quote begins a later one, which is easy to upset when editing.
  const auto tableRefs = [](const std::string& board) {
    const std::string at = "Reminder/" + board;
    return R"({ "firstReward": ")" + at + R"(/First", "secondReward": ")" + at + R"(/Second", "thirdReward": ")" + at +
           R"(/Third", "tenthReward": ")" + at + R"(/Tenth", "restReward": ")" + at + R"(/Rest" })";
  };
  // The same idea for the box of claimed rewards: Survival gives Claimed/Survival/Reward and
  // Claimed/Survival/Position, again counted from the panel.
  const auto box = [](const std::string& board) {
    return R"({ "rewardAmount": "Claimed/)" + board + R"(/Reward", "rankPosition": "Claimed/)" + board +
           R"(/Position" })";
  };
  // The two labels those references point to, again as a fragment without outer braces and used
  // once for each board.
  const std::string boxChildren = R"("children": { "Reward": { "components": { "RectTransform": {}, "Label": {} } },
                                            "Position": { "components": { "RectTransform": {}, "Label": {} } } })";
  // Claim is named by two fields, claimRewards and claimButton, and Claimed and Reminder are
  // likewise named twice, so a rename has to reach both. Loading, Competition, Offline, Claim,
  // Reminder and Claimed start inactive, so a test that finds one active knows the panel switched
  // it on; Mention starts active. Claim's offset of 300 and -200 keeps it clear of Close, which is
  // given no offset and is tapped too. The sprite names normal and selected are compared as plain
  // text by the tests.
  Write("templates/leaderboards/panel.jsonc", R"({
    "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "LeaderboardPanel": {
        "rowTemplate": "leaderboards/row", "rowsContent": "Rows/Content",
        "leaderboardButtons": ["Survival", "Infinite", "TapInfinite"],
        "normalLeaderboardButtonSprite": "normal", "selectedLeaderboardButtonSprite": "selected",
        "leaderboardLoading": "Loading", "leaderboardScroll": "Rows", "playerAvatar": "Own/Avatar",
        "playerAlias": "Own/Alias", "playerID": "Own/Id", "timeRemainingText": "Own/Time", "yourLeagueText": "Own/League",
        "competitionMessage": "Competition", "offlineNotice": "Offline", "claimRewards": "Claim", "rewardsMention": "Mention",
        "rewardsReminder": "Reminder", "leaderboardRewardPanel": "Claimed", "leaderboardRewards": "Claimed",
        "leaderboardRewardsReminder": "Reminder", "claimButton": "Claim", "closeButton": "Close", "appInfo": "app_info" } },
    "children": {
      "Survival": { "components": { "RectTransform": {}, "Image": {}, "Button": {} } },
      "Infinite": { "components": { "RectTransform": {}, "Image": {}, "Button": {} } },
      "TapInfinite": { "components": { "RectTransform": {}, "Image": {}, "Button": {} } },
      "Loading": { "active": false, "components": { "RectTransform": {} } },
      "Rows": { "components": { "RectTransform": { "sizeDelta": [400, 300] }, "ScrollView": { "content": "Rows/Content" } },
                "children": { "Content": { "components": { "RectTransform": {},
                                                           "RowLayout": { "vertical": true, "fitContent": true } } } } },
      "Own": { "components": { "RectTransform": {} },
        "children": { "Avatar": { "components": { "RectTransform": {}, "Image": {} } },
                      "Alias": { "components": { "RectTransform": { "sizeDelta": [300, 40] }, "Label": {} } },
                      "Id": { "components": { "RectTransform": { "sizeDelta": [300, 40] }, "Label": {} } },
                      "Time": { "components": { "RectTransform": {}, "Label": {} } },
                      "League": { "components": { "RectTransform": {}, "Label": {}, "LocalizationObject": {} } } } },
      "Competition": { "active": false, "components": { "RectTransform": {}, "Label": {} } },
      "Offline": { "active": false, "components": { "RectTransform": {} } },
      "Claim": { "active": false, "components": { "RectTransform": { "anchoredPosition": [300, -200], "sizeDelta": [100, 60] }, "Image": {}, "Button": {} } },
      "Mention": { "components": { "RectTransform": {} } },
      "Close": { "components": { "RectTransform": { "sizeDelta": [60, 60] }, "Image": {}, "Button": {} } },
      "Reminder": { "active": false, "components": { "RectTransform": {}, "LeaderboardRewardsReminder": {
          "survivalRewards": )" + tableRefs("Survival") +
                                                  R"(, "infiniteRewards": )" + tableRefs("Infinite") +
                                                  R"(, "tapInfiniteRewards": )" + tableRefs("TapInfinite") + R"( } },
        "children": { "Survival": { "components": { "RectTransform": {} }, )" +
                                                  table + R"( },
                      "Infinite": { "components": { "RectTransform": {} }, )" +
                                                  table + R"( },
                      "TapInfinite": { "components": { "RectTransform": {} }, )" +
                                                  table + R"( } } },
      "Claimed": { "active": false, "components": { "RectTransform": {}, "LeaderboardRewards": {
          "survival": )" + box("Survival") + R"(, "infinite": )" +
                                                  box("Infinite") + R"(, "tapInfinite": )" + box("TapInfinite") +
                                                  R"( } },
        "children": { "Survival": { "components": { "RectTransform": {} }, )" +
                                                  boxChildren + R"( },
                      "Infinite": { "components": { "RectTransform": {} }, )" +
                                                  boxChildren + R"( },
                      "TapInfinite": { "components": { "RectTransform": {} }, )" +
                                                  boxChildren + R"( } } }
    } })");
  // Poster groups the countdown and the closing button, and the tests reach them as
  // Ads/spot/Poster/Countdown and Ads/spot/Poster/Close. The root stretches over its whole parent,
  // and Close has a size and an Image so that a tap can land on it.
  Write("templates/spot.jsonc", R"({
    "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, "Image": {} },
    "children": { "Poster": { "components": { "RectTransform": {} },
      "children": { "Countdown": { "components": { "RectTransform": {}, "Label": {} } },
                    "Close": { "components": { "RectTransform": { "sizeDelta": [80, 80] }, "Image": {}, "Button": {} } } } } } })");
  // Ads sorts at 60 and PopUps at 50, so a running spot lies above any pop-up. The paths in
  // MainMenuManager start at the scene, hence the leading Menu, unlike those inside templates. The
  // account panel, the profile, the user info and the offline badge start inactive and wait for
  // the menu to show them. The account inputs extend the field template and inherit its inactive
  // state, while the profile's Alias overrides it and starts active. The dots in canvas point each
  // component to its own object.
  Write("scenes/Menu.jsonc", R"({ "objects": {
    "Texts": { "components": { "LocalizationManager": {} } },
    "Menu": {
      "components": {
        "Canvas": {},
        "MainMenuManager": {
          "mainPanel": "Menu/Main", "userInfo": "Menu/Main/UserInfo", "accountButton": "Menu/Main/Account",
          "username": "Menu/Main/UserInfo/Username", "userId": "Menu/Main/UserInfo/UserId",
          "userEmail": "Menu/Main/UserInfo/UserEmail", "avatar": "Menu/Main/UserInfo/Avatar",
          "announcementsButton": "Menu/Main/Announcements", "offlineBadge": "Menu/Main/Offline",
          "accountPanelBackground": "Menu/AccountPanel/Background",
          "account": {
            "accountPanel": "Menu/AccountPanel", "accountControls": "Menu/AccountPanel/Background/Controls",
            "inputs": "Menu/AccountPanel/Background/Inputs", "startControls": "Menu/AccountPanel/Background/Start",
            "registerButton": "Menu/AccountPanel/Background/Controls/SignUp",
            "updateEmailButton": "Menu/AccountPanel/Background/Controls/ChangeEmail",
            "logInText": "Menu/AccountPanel/Background/Controls/LogIn", "accountPanelTitle": "Menu/AccountPanel/Background/Title",
            "password": "Menu/AccountPanel/Background/Inputs/Password",
            "confirmedPassword": "Menu/AccountPanel/Background/Inputs/Confirm",
            "email": "Menu/AccountPanel/Background/Inputs/Email", "code": "Menu/AccountPanel/Background/Inputs/Code" },
          "profile": {
            "profileCustomization": "Menu/Profile", "profileUsername": "Menu/Profile/Alias",
            "avatarSelect": "Menu/Profile/Select", "avatarList": "Menu/Profile/Select", "avatarIconTemplate": "avatar_icon",
            "miniAvatar": "Menu/Profile/Avatar" },
          "leaderboardsTemplate": "leaderboards/panel", "appInfo": "app_info"
        }
      },
      "children": {
        "Main": { "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
          "children": {
            "UserInfo": { "active": false, "components": { "RectTransform": { "sizeDelta": [400, 100] } },
              "children": {
                "Username": { "components": { "RectTransform": { "sizeDelta": [200, 30] },
                                              "Label": { "fontSize": 20, "autoSize": true, "minFontSize": 10, "wrap": false } } },
                "UserId": { "components": { "RectTransform": { "sizeDelta": [200, 30] }, "Label": {} } },
                "UserEmail": { "components": { "RectTransform": { "sizeDelta": [400, 30] }, "Label": {} } },
                "Avatar": { "components": { "RectTransform": {}, "Image": {} } } } },
            "Announcements": { "active": false, "components": { "RectTransform": {} } },
            "Offline": { "active": false, "components": { "RectTransform": {} } },
            "Account": { "components": { "RectTransform": {} } } } },
        "AccountPanel": { "active": false, "components": { "RectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
          "children": {
            "Background": { "components": { "RectTransform": { "sizeDelta": [460, 300] } },
              "children": {
                "Title": { "components": { "RectTransform": {}, "Label": {}, "LocalizationObject": { "currentKey": "MainMenu_AccountPanelTitle" } } },
                "Controls": { "components": { "RectTransform": {} },
                  "children": { "SignUp": { "components": { "RectTransform": {} } },
                                "ChangeEmail": { "components": { "RectTransform": {} } },
                                "LogIn": { "components": { "RectTransform": {}, "Label": {}, "LocalizationObject": { "currentKey": "MainMenu_LogIn" } } } } },
                "Inputs": { "components": { "RectTransform": {} },
                  "children": { "Code": { "extends": "field" }, "Email": { "extends": "field" },
                                "Password": { "extends": "field" }, "Confirm": { "extends": "field" } } },
                "Start": { "components": { "RectTransform": {} } } } } } },
        "Profile": { "active": false, "components": { "RectTransform": {} },
          "children": {
            "Avatar": { "components": { "RectTransform": {}, "Image": {} } },
            "Alias": { "extends": "field", "active": true },
            "Select": { "active": false, "components": { "RectTransform": {} } } } }
      }
    },
    "Ads": { "components": { "Canvas": { "sortingOrder": 60 }, "AdSpotView": { "spotTemplate": "spot", "canvas": "." } } },
    "PopUps": { "components": { "Canvas": { "sortingOrder": 50 },
                                "UIPopUpsManager": { "canvas": ".", "messageTemplate": "popups/message", "scrollableMessageTemplate": "popups/message",
                                                     "loadingTemplate": "popups/loading" } } }
  } })");
}

}  // namespace crankels::testing
