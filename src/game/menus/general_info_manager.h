#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "game/data/ability.h"
#include "game/data/crankel_type_id.h"
#include "game/data/data_asset.h"
#include "game/data/enemy_type_id.h"
#include "game/data/game_info_data_container.h"
#include "game/data/power_up_type.h"
#include "game/data/weapon_type.h"
#include "game/menus/power_up_store.h"

namespace crankels {

// The picture a card or a pick shows for a type: its record's portrait when that names a sprite, else the
// portrait drawn in the drawing it names ("crankels/laser" shows "crankels/laser/portrait").
std::string PortraitSprite(const CharacterData& data);
// A type's gallery picture under parent: its record's album template, or the fallback with the record's portrait.
SceneObject* MakePortrait(World& world, const CharacterData& data, const TemplateRef& fallback, SceneObject* parent);

// A gentle idle for a portrait: it breathes and sways a little, on unscaled time, each one at its own phase.
class PortraitIdle : public Component {
  CRANKELS_COMPONENT(PortraitIdle)
 public:
  float period = 2.4f;
  float breath = 0.035f;
  float sway = 2.5f;  // degrees

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float time_ = 0;
  glm::vec3 rest_{1.0f};
  BOOST_DESCRIBE_CLASS(PortraitIdle, (), (period, breath, sway), (), ())
};

// What the gallery knows of each type beyond the game tables: the damage type a Crankel deals, and the damage
// types a visitor shrugs off and fears.
struct GalleryFacts {
  std::map<CrankelTypeID, WeaponType> crankelWeapons;
  std::map<EnemyTypeID, std::vector<WeaponType>> enemyStrengths;
  std::map<EnemyTypeID, std::vector<WeaponType>> enemyWeaknesses;
};
BOOST_DESCRIBE_STRUCT(GalleryFacts, (), (crankelWeapons, enemyStrengths, enemyWeaknesses))

// The detail panel of a Crankel or a visitor: portrait, name, description and three titled rows of icons, each
// with a tooltip, beside the album of its kind.
class CharacterInfo : public Component {
  CRANKELS_COMPONENT(CharacterInfo)
 public:
  static constexpr int MAX_ABILITY_ICONS = 4;
  struct IconContainer {
    Handle<Label> title;
    Handle<SceneObject> container;
    BOOST_DESCRIBE_CLASS(IconContainer, (), (title, container), (), ())
  };

  Handle<Label> nameText;
  Handle<Label> description;
  IconContainer iconContainer_1;
  IconContainer iconContainer_2;
  IconContainer iconContainer_3;
  TemplateRef iconTemplate;
  TemplateRef notAvailableItem;
  Handle<SceneObject> popUpPanel;
  Handle<SceneObject> crankelsAlbum;
  Handle<SceneObject> enemiesAlbum;
  Handle<ScrollView> crankelsAlbumScroll;
  Handle<ScrollView> enemiesAlbumScroll;

  void Open();
  void Close();
  void ClearContainers();
  void SetEmptyIcons(int count, IconContainer& row);
  void SetCrankelInfo(CrankelTypeID type);
  void SetEnemyInfo(EnemyTypeID type);

 private:
  void AddIcon(IconContainer& row, const std::string& sprite, const std::string& tooltip);
  void AddNotAvailable(IconContainer& row);
  void ShowAlbum(bool crankels);
  BOOST_DESCRIBE_CLASS(CharacterInfo, (),
                       (nameText, description, iconContainer_1, iconContainer_2, iconContainer_3, iconTemplate,
                        notAvailableItem, popUpPanel, crankelsAlbum, enemiesAlbum, crankelsAlbumScroll,
                        enemiesAlbumScroll, Open, Close),
                       (), ())
};

// The detail panel of a power-up: icon, name, description, price and owned count, and a way into the store.
class PowerUpInfo : public Component {
  CRANKELS_COMPONENT(PowerUpInfo)
 public:
  Handle<Label> nameText;
  Handle<Label> descriptionText;
  Handle<Label> quantityText;
  Handle<Label> costText;
  Handle<Image> powerUpImage;
  Handle<ScrollView> albumScroll;
  Handle<SceneObject> emptyLook;
  PowerUpTypeID currentPowerUp = PowerUpTypeID::IncreaseCrankelAttackSpeed;

  void SetPowerUpInfo(PowerUpTypeID type);
  void Refresh() { SetPowerUpInfo(currentPowerUp); }
  void Open();
  void Close();
  void OpenStoreToBuy();

 private:
  BOOST_DESCRIBE_CLASS(PowerUpInfo, (),
                       (nameText, descriptionText, quantityText, costText, powerUpImage, albumScroll, emptyLook,
                        Refresh, Open, Close, OpenStoreToBuy),
                       (), ())
};

class CrankelCard : public Component {
  CRANKELS_COMPONENT(CrankelCard)
 public:
  Handle<Image> portraitImage;
  CrankelTypeID crankelType = CrankelTypeID::Laser;
  void SetContent(const GameInfoDataContainer& tables);
  void OnTap();

 private:
  BOOST_DESCRIBE_CLASS(CrankelCard, (), (portraitImage, crankelType, OnTap), (), ())
};

class EnemyCard : public Component {
  CRANKELS_COMPONENT(EnemyCard)
 public:
  Handle<Image> portraitImage;
  EnemyTypeID enemyType = EnemyTypeID::Girl;
  void SetContent(const GameInfoDataContainer& tables);
  void OnTap();

 private:
  BOOST_DESCRIBE_CLASS(EnemyCard, (), (portraitImage, enemyType, OnTap), (), ())
};

// A visitor's card with how many of it a level brings.
class EnemyCardLevel : public Component {
  CRANKELS_COMPONENT(EnemyCardLevel)
 public:
  Handle<Image> portraitImage;
  EnemyTypeID enemyType = EnemyTypeID::Girl;
  Handle<Label> amountText;
  void SetContent(const GameInfoDataContainer& tables);
  void SetAmount(int amount);
  void OnTap();

 private:
  BOOST_DESCRIBE_CLASS(EnemyCardLevel, (), (portraitImage, enemyType, amountText, OnTap), (), ())
};

class PowerUpCard : public Component {
  CRANKELS_COMPONENT(PowerUpCard)
 public:
  Handle<Image> powerUpImage;
  PowerUpTypeID powerUpType = PowerUpTypeID::PutOutFire;
  void SetContent(PowerUpTypeID type, const std::string& icon);
  void OnTap();

 private:
  BOOST_DESCRIBE_CLASS(PowerUpCard, (), (powerUpImage, powerUpType, OnTap), (), ())
};

// The scene's way into the gallery and the power-up store, and the holder of the icons and texts of the damage
// types, abilities and restrictions that the gallery and the stage's cards show. The albums' cards are made
// from the game tables when the gallery first opens.
class GeneralInfoManager : public Component {
  CRANKELS_COMPONENT(GeneralInfoManager)
 public:
  struct Characteristics {
    std::string icon;
    std::string name;
    BOOST_DESCRIBE_CLASS(Characteristics, (), (icon, name), (), ())
  };
  struct Described {
    std::string icon;
    std::string description;
    BOOST_DESCRIBE_CLASS(Described, (), (icon, description), (), ())
  };
  using StoreClosedEvent = Event<>;

  static GeneralInfoManager* Instance() { return instance_; }
  // Raised whenever a store closes, in any scene.
  static StoreClosedEvent& OnStoreClosed();
  static void TriggerStoreClosedEvent() { OnStoreClosed().Raise(); }

  Handle<SceneObject> galleryPanel;
  Handle<Image> galleryCrankelSprite;
  Handle<Image> galleryEnemySprite;
  Handle<Image> galleryPowerUpSprite;
  Handle<SceneObject> portraitContainer;
  Handle<CharacterInfo> charInfo;
  Handle<PowerUpInfo> powerUpInfo;
  Handle<PowerUpStore> powerUpStore;
  // The tooltip panel the detail panels' icons use.
  Handle<SceneObject> tooltip;
  DataAsset<GameInfoDataContainer> dataContainer;
  DataAsset<GalleryFacts> facts;
  std::map<WeaponType, Characteristics> characteristics;
  std::map<Ability, Described> abilities;
  std::map<Restriction, Described> restrictions;
  TemplateRef portraitTemplate;
  TemplateRef crankelCardTemplate;
  TemplateRef enemyCardTemplate;
  TemplateRef powerUpCardTemplate;
  Handle<SceneObject> crankelCards;
  Handle<SceneObject> enemyCards;
  Handle<SceneObject> powerUpCards;

  void OpenGallery();
  void CloseGallery();
  void ResetGallery();
  void ClearGallery();
  void SetCrankelInfo(CrankelTypeID type);
  void SetEnemyInfo(EnemyTypeID type);
  void SetPowerUpInfo(PowerUpTypeID type);
  void ShowCrankels() { SetCrankelInfo(CrankelTypeID::Laser); }
  void ShowEnemies() { SetEnemyInfo(EnemyTypeID::Girl); }
  // The attack-speed power-up, or the table's first when it has none.
  void ShowPowerUps();
  void OpenStore();
  void OpenPowerUpInStore(PowerUpTypeID type);
  bool galleryOpen() const;

  std::string Translate(std::string_view key) const;
  // The translation of the key, or the fallback when it is missing or empty.
  std::string TranslateOr(std::string_view key, const std::string& fallback) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void MakeCards();
  bool cardsMade_ = false;
  static inline GeneralInfoManager* instance_ = nullptr;
  BOOST_DESCRIBE_CLASS(GeneralInfoManager, (),
                       (galleryPanel, galleryCrankelSprite, galleryEnemySprite, galleryPowerUpSprite, portraitContainer,
                        charInfo, powerUpInfo, powerUpStore, tooltip, dataContainer, facts, characteristics, abilities,
                        restrictions, portraitTemplate, crankelCardTemplate, enemyCardTemplate, powerUpCardTemplate,
                        crankelCards, enemyCards, powerUpCards, OpenGallery, CloseGallery, ShowCrankels, ShowEnemies,
                        ShowPowerUps, OpenStore),
                       (), ())
};

}  // namespace crankels
