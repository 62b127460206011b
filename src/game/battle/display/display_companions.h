#pragma once
#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "game/data/data_asset.h"
#include "game/data/enemy_type_id.h"
#include "game/data/enum_map.h"
#include "game/data/game_info_data_container.h"
#include "game/data/weapon_type.h"
#include "game/shell/localization_object.h"

namespace crankels {

class TransfPanel;

// Closes the mutation panel when a single touch ends while it is open, unless that touch opened or used the panel
// (it says so through CheckCloseState first).
class InteractivePanels : public Component {
  CRANKELS_COMPONENT(InteractivePanels)
 public:
  Handle<TransfPanel> transfPanel;
  bool closeState = true;
  bool runCheck = true;

  void CheckCloseState() { closeState = false; }
  void StopCheck() { runCheck = false; }
  void RestartCheck();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Watch();
  bool watching_ = false;
  BOOST_DESCRIBE_CLASS(InteractivePanels, (), (transfPanel, CheckCloseState, StopCheck, RestartCheck), (), ())
};

// The pop-up of a tapped enemy: its portrait and the damage types it shrugs off and the ones that hurt it most. The
// next touch that begins, or hideTime seconds of play, hides it.
class EnemyOnTap : public Component {
  CRANKELS_COMPONENT(EnemyOnTap)
 public:
  Handle<SceneObject> panel;
  std::vector<Handle<Image>> strengthsIcons;
  std::vector<Handle<Image>> weaknessesIcons;
  Handle<Image> portrait;
  float hideTime = 4;
  Handle<SceneObject> notAvailableIconStrengths;
  Handle<SceneObject> notAvailableIconWeaknesses;
  DataAsset<GameInfoDataContainer> gameInfo;
  // The icon of each damage type.
  std::map<WeaponType, std::string> weaponIcons;
  float timer = 0;

  void SetEnemyInfo(const std::vector<WeaponType>& strengths, const std::vector<WeaponType>& weaknesses,
                    EnemyTypeID type);
  void Show();
  bool shown() const { return panel && panel->activeSelf(); }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void FillIcons(const std::vector<Handle<Image>>& icons, const std::vector<WeaponType>& types,
                 const Handle<SceneObject>& none);
  BOOST_DESCRIBE_CLASS(EnemyOnTap, (),
                       (panel, strengthsIcons, weaknessesIcons, portrait, hideTime, notAvailableIconStrengths,
                        notAvailableIconWeaknesses, gameInfo, weaponIcons),
                       (), ())
};

// A tip on the pre-stage screen of a level that fixes the Crankels: a picture and a line of advice.
class TipsContainer : public Component {
  CRANKELS_COMPONENT(TipsContainer)
 public:
  struct Tip {
    std::string icon;
    std::string text;  // localisation key
    BOOST_DESCRIBE_CLASS(Tip, (), (icon, text), (), ())
  };

  Handle<Image> iconImage;
  Handle<LocalizationObject> tipText;
  std::vector<Tip> tips;

  // Picks one of the level's own tips (an index into tips) when it lists any, otherwise any tip.
  void SetTip(const std::optional<std::vector<int>>& customTips);

 private:
  BOOST_DESCRIBE_CLASS(TipsContainer, (), (iconImage, tipText, tips), (), ())
};

// Keeps a sliced bar fill's rounded ends whole: the fill's rectangle reaches across the share its image's fill
// amount says of its own full width, instead of cutting the picture, and is never narrower than it is high while
// anything is left, so that a nearly empty bar still shows its fill.
class SlicedBarFill : public Component {
  CRANKELS_COMPONENT(SlicedBarFill)
 public:
 protected:
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(SlicedBarFill, (), (), (), ())
};

}  // namespace crankels
