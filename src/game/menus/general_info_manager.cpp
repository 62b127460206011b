/*
 * Fills and opens the gallery and its information panels from the data tables. The manager makes
 * the cards on first need; a tap on a card goes back to the manager by its static instance, which
 * clears, fills and opens the matching panel. The panels in turn read the manager's tables, icons
 * and translations, and on closing have it pick new gallery pictures. Texts are looked up by keys
 * built from enum names, with the table's own text as a fallback.
 */
#include "game/menus/general_info_manager.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/shell/localization_manager.h"

namespace crankels {
namespace {

// The described name of a value, used in translation keys and object names. A value without a
// description gives the empty text.
template <typename E>
std::string NameOf(E value) {
  const char* name = boost::describe::enum_to_string(value, nullptr);
  return name ? name : std::string();
}

void Show(const Handle<SceneObject>& part, bool shown) {
  if (SceneObject* object = part.get()) object->SetActive(shown);
}

void DestroyChildren(SceneObject* parent) {
  if (!parent) return;
  for (const auto& child : parent->children()) child->Destroy();
}

// The map must not be empty: five entries give the bounds 0 and 4, but none would give -1 and no
// entry to read. The callers check this first.
template <typename Map>
auto RandomKey(const Map& map, Random& random) {
  auto at = map.begin();
  std::advance(at, random.Range(0, static_cast<int>(map.size()) - 1));
  return at->first;
}

}  // namespace

// A path with two or more slashes is taken as complete. "crankels/bob" has one and becomes
// "crankels/bob/portrait"; "crankels/bob/happy" stays as it is, and so does an empty path.
std::string PortraitSprite(const CharacterData& data) {
  const auto slashes = std::count(data.portrait.begin(), data.portrait.end(), '/');
  return slashes >= 2 || data.portrait.empty() ? data.portrait : data.portrait + "/portrait";
}

// A character's own album template is used as it stands; only the shared fallback gets the
// portrait picture put into it. The result is null when no copy could be made.
SceneObject* MakePortrait(World& world, const CharacterData& data, const TemplateRef& fallback, SceneObject* parent) {
  const TemplateRef& chosen = data.albumTemplate.empty() ? fallback : data.albumTemplate;
  SceneObject* made = chosen.Instantiate(world, parent);
  if (made && data.albumTemplate.empty())
    if (Image* picture = made->GetComponentInChildren<Image>(true)) picture->sprite = PortraitSprite(data);
  return made;
}

void PortraitIdle::OnFirstFrame() {
  // Each frame's scale is worked out from this one, not from the last frame's, so the changes do
  // not add up over time.
  rest_ = object().transform().scale;
  // Each portrait starts at its own point of the breath, so a row of them does not move as one.
  time_ = world().random().Range(0.0f, period);
}

void PortraitIdle::OnFrame() {
  // Avoids a division by zero and leaves the portrait still.
  if (period <= 0) return;
  // Unscaled time keeps the portrait moving while game time is slowed or stopped.
  time_ += world().clock().unscaledDelta();
  const float phase = 6.28318531f * time_ / period;
  // The width shrinks by half the share the height grows by. With breath 0.02, the peak gives 1.02
  // times the height and 0.99 times the width.
  object().transform().scale = {rest_.x * (1.0f - 0.5f * breath * std::sin(phase)),
                                rest_.y * (1.0f + breath * std::sin(phase)), rest_.z};
  // Half the phase makes one sway last two breaths. The rotation is set outright, so one given by
  // the template is replaced.
  object().transform().rotation = glm::quat(glm::vec3(0.0f, 0.0f, glm::radians(sway * std::sin(0.5f * phase))));
}

// Made at the first call and shared by all managers, so listeners can subscribe before a manager
// exists and stay subscribed after it goes.
GeneralInfoManager::StoreClosedEvent& GeneralInfoManager::OnStoreClosed() {
  static StoreClosedEvent event;
  return event;
}

void GeneralInfoManager::OnCreate() { instance_ = this; }

void GeneralInfoManager::OnDestroy() {
  // Leaves the pointer alone when a newer manager has already taken it.
  if (instance_ == this) instance_ = nullptr;
}

std::string GeneralInfoManager::Translate(std::string_view key) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string();
}

std::string GeneralInfoManager::TranslateOr(std::string_view key, const std::string& fallback) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  // The table is asked for the key in the current language first, so a missing entry gives the
  // fallback and not whatever GetTranslation returns for it. An entry with empty text counts as
  // missing too.
  if (!texts || !texts->table().Find(key, texts->currentLanguage())) return fallback;
  std::string text = texts->GetTranslation(key);
  return text.empty() ? fallback : text;
}

bool GeneralInfoManager::galleryOpen() const {
  const SceneObject* panel = galleryPanel.get();
  return panel && panel->activeInHierarchy();
}

// Runs once, but a call without the data tables does not count, so a later one can still make the
// cards. A parent that already has children is left as it is.
void GeneralInfoManager::MakeCards() {
  if (cardsMade_ || !dataContainer) return;
  cardsMade_ = true;
  if (SceneObject* parent = crankelCards.get(); parent && parent->children().empty())
    for (const auto& [type, data] : dataContainer->crankelsDict) {
      SceneObject* made = crankelCardTemplate.Instantiate(world(), parent);
      CrankelCard* card = made ? made->GetComponent<CrankelCard>() : nullptr;
      if (!card) continue;
      made->SetName(NameOf(type));
      // The type must be set before SetContent, which looks up the record by it.
      card->crankelType = type;
      card->SetContent(*dataContainer);
    }
  if (SceneObject* parent = enemyCards.get(); parent && parent->children().empty())
    for (const auto& [type, data] : dataContainer->enemiesDict) {
      SceneObject* made = enemyCardTemplate.Instantiate(world(), parent);
      EnemyCard* card = made ? made->GetComponent<EnemyCard>() : nullptr;
      if (!card) continue;
      made->SetName(NameOf(type));
      card->enemyType = type;
      card->SetContent(*dataContainer);
    }
  if (SceneObject* parent = powerUpCards.get(); parent && parent->children().empty())
    for (const auto& [type, data] : dataContainer->powerUpsDict) {
      SceneObject* made = powerUpCardTemplate.Instantiate(world(), parent);
      PowerUpCard* card = made ? made->GetComponent<PowerUpCard>() : nullptr;
      if (!card) continue;
      made->SetName(std::string(PowerUpName(type)));
      // Power-up cards get their type and icon directly and need no lookup.
      card->SetContent(type, data.icon);
    }
}

void GeneralInfoManager::OpenGallery() {
  MakeCards();
  // The panel must be shown first, as ResetGallery does nothing while the gallery is closed.
  Show(galleryPanel, true);
  ResetGallery();
}

void GeneralInfoManager::CloseGallery() { Show(galleryPanel, false); }

// Picks a new random Crankel, enemy and power-up for the gallery's pictures. The information
// panels also call it when they close, which has no effect unless the gallery is open.
void GeneralInfoManager::ResetGallery() {
  if (!galleryOpen() || !dataContainer) return;
  Random& random = world().random();
  if (Image* picture = galleryCrankelSprite.get(); picture && !dataContainer->crankelsDict.empty())
    picture->sprite = PortraitSprite(dataContainer->crankelsDict.at(RandomKey(dataContainer->crankelsDict, random)));
  if (Image* picture = galleryEnemySprite.get(); picture && !dataContainer->enemiesDict.empty())
    picture->sprite = PortraitSprite(dataContainer->enemiesDict.at(RandomKey(dataContainer->enemiesDict, random)));
  if (Image* picture = galleryPowerUpSprite.get(); picture && !dataContainer->powerUpsDict.empty())
    picture->sprite = dataContainer->powerUpsDict.at(RandomKey(dataContainer->powerUpsDict, random)).icon;
}

// Removes the portrait shown in the information panel; the cards stay.
void GeneralInfoManager::ClearGallery() { DestroyChildren(portraitContainer.get()); }

void GeneralInfoManager::SetCrankelInfo(CrankelTypeID type) {
  // A panel can be asked for without the gallery ever having been opened, so its album may still
  // lack cards.
  MakeCards();
  CharacterInfo* panel = charInfo.get();
  if (!panel) return;
  // The fill below only adds icons, so those of the character shown before must go first.
  panel->ClearContainers();
  panel->SetCrankelInfo(type);
  panel->Open();
}

void GeneralInfoManager::SetEnemyInfo(EnemyTypeID type) {
  MakeCards();
  CharacterInfo* panel = charInfo.get();
  if (!panel) return;
  panel->ClearContainers();
  panel->SetEnemyInfo(type);
  panel->Open();
}

void GeneralInfoManager::SetPowerUpInfo(PowerUpTypeID type) {
  MakeCards();
  PowerUpInfo* panel = powerUpInfo.get();
  if (!panel) return;
  // Nothing is cleared beforehand, since this panel overwrites fixed labels and one picture.
  panel->SetPowerUpInfo(type);
  panel->Open();
}

// Opens on one preferred power-up, or on the first in the table when that has no record. With an
// empty table the preferred one is still asked for and the panel shows its empty look.
void GeneralInfoManager::ShowPowerUps() {
  PowerUpTypeID shown = PowerUpTypeID::IncreaseCrankelAttackSpeed;
  if (dataContainer && !dataContainer->GetPowerUpData(shown) && !dataContainer->powerUpsDict.empty())
    shown = dataContainer->powerUpsDict.begin()->first;
  SetPowerUpInfo(shown);
}

void GeneralInfoManager::OpenStore() {
  if (PowerUpStore* store = powerUpStore.get()) store->OpenPowerUpStore();
}

void GeneralInfoManager::OpenPowerUpInStore(PowerUpTypeID type) {
  PowerUpStore* store = powerUpStore.get();
  if (!store) return;
  // The store is opened before it is told to scroll to the item.
  store->OpenPowerUpStore();
  store->ScrollToTargetItem(type);
}

void CharacterInfo::Open() { object().SetActive(true); }

void CharacterInfo::Close() {
  object().SetActive(false);
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->ResetGallery();
}

// Empties the three icon rows; their titles stay and are overwritten by the next fill.
void CharacterInfo::ClearContainers() {
  for (IconContainer* row : {&iconContainer_1, &iconContainer_2, &iconContainer_3})
    DestroyChildren(row->container.get());
}

// Pads a row with invisible icons, where count is the number of real icons expected: 2 adds
// MAX_ABILITY_ICONS - 2 of them, and a count at or above the limit adds none.
void CharacterInfo::SetEmptyIcons(int count, IconContainer& row) {
  for (int i = count; i < MAX_ABILITY_ICONS; ++i) {
    SceneObject* made = iconTemplate.Instantiate(world(), row.container.get());
    if (!made) return;
    made->SetName("Empty");
    if (Image* picture = made->GetComponent<Image>()) {
      picture->sprite.clear();
      // Fully transparent and not interactable, but still active, so the filler keeps its place in
      // the row.
      picture->color = Color{0, 0, 0, 0};
    }
    if (Button* button = made->GetComponent<Button>()) button->SetInteractable(false);
    for (const auto& child : made->children()) child->SetActive(false);
  }
}

void CharacterInfo::AddIcon(IconContainer& row, const std::string& sprite, const std::string& tooltip) {
  SceneObject* made = iconTemplate.Instantiate(world(), row.container.get());
  if (!made) return;
  made->SetName("Icon");
  // The picture goes on the child named "Picture" when there is one, otherwise on the icon itself.
  SceneObject* holder = made->FindChild("Picture");
  if (Image* picture = (holder ? holder : made)->GetComponent<Image>()) picture->sprite = sprite;
  if (PopUpText* tip = made->GetComponent<PopUpText>()) {
    // The panel's own pop-up comes first; without one the manager's shared tooltip is used.
    SceneObject* panel = popUpPanel.get();
    if (!panel)
      if (const GeneralInfoManager* info = GeneralInfoManager::Instance()) panel = info->tooltip.get();
    tip->SetUp(panel, true);
    tip->size = PopUpSize::Medium;
    tip->message = tooltip;
  }
}

void CharacterInfo::AddNotAvailable(IconContainer& row) {
  if (SceneObject* made = notAvailableItem.Instantiate(world(), row.container.get())) made->SetName("NotAvailable");
}

void CharacterInfo::ShowAlbum(bool crankels) {
  SceneObject* shown = (crankels ? crankelsAlbum : enemiesAlbum).get();
  SceneObject* hidden = (crankels ? enemiesAlbum : crankelsAlbum).get();
  if (hidden) hidden->SetActive(false);
  // The scroll position is reset only when the album was not showing, so choosing another
  // character from the same album keeps the player's place in it.
  if (shown && !shown->activeSelf()) {
    shown->SetActive(true);
    if (ScrollView* scroll = (crankels ? crankelsAlbumScroll : enemiesAlbumScroll).get())
      scroll->SetVerticalNormalizedPosition(1);
  }
}

namespace {
void SetTitle(CharacterInfo::IconContainer& row, const std::string& text) {
  if (Label* title = row.title.get()) title->SetText(text);
}
void SetText(const Handle<Label>& label, const std::string& text) {
  if (Label* shown = label.get()) shown->SetText(text);
}
}  // namespace

// Fills the three rows with attack mode, abilities and restrictions, then the texts and the
// portrait. It expects rows already emptied, as the manager does before calling it.
void CharacterInfo::SetCrankelInfo(CrankelTypeID type) {
  const GeneralInfoManager* info = GeneralInfoManager::Instance();
  const CharacterData* data = info && info->dataContainer ? info->dataContainer->GetCrankelData(type) : nullptr;
  // Without a record the function stops before it changes anything.
  if (!data) {
    Log::Error("the gallery has no record of the Crankel {}", NameOf(type));
    return;
  }
  // The damage type the Crankel deals.
  WeaponType weapon = WeaponType::Normal;
  // A Crankel that the facts do not list keeps the normal damage type.
  if (info->facts)
    if (auto found = info->facts->crankelWeapons.find(type); found != info->facts->crankelWeapons.end())
      weapon = found->second;
  // The fillers are made before the real icon and so come earlier among the row's children. The 1
  // is the single icon for the damage type.
  SetEmptyIcons(1, iconContainer_1);
  if (auto entry = info->characteristics.find(weapon); entry != info->characteristics.end()) {
    // The type's name is translated first and then put into the sentence of "Gallery_WeaponType"
    // as its argument.
    const std::string kind = info->TranslateOr("Gallery_WeaponType_" + NameOf(weapon), entry->second.name);
    AddIcon(iconContainer_1, entry->second.icon,
            LocalizationManager::ReplaceArguments(info->Translate("Gallery_WeaponType"), {kind}));
  }
  SetTitle(iconContainer_1, info->Translate("Gallery_AttackMode"));
  SetTitle(iconContainer_2, info->Translate("Gallery_Abilities"));
  SetTitle(iconContainer_3, info->Translate("Gallery_Restrictions"));

  SetEmptyIcons(static_cast<int>(data->abilities.size()), iconContainer_2);
  // An empty list gets the item for "not available" where the icons would be.
  if (data->abilities.empty()) AddNotAvailable(iconContainer_2);
  for (Ability ability : data->abilities)
    if (auto entry = info->abilities.find(ability); entry != info->abilities.end())
      AddIcon(iconContainer_2, entry->second.icon,
              info->TranslateOr("Gallery_Abilities_" + NameOf(ability), entry->second.description));

  SetEmptyIcons(static_cast<int>(data->restrictions.size()), iconContainer_3);
  if (data->restrictions.empty()) AddNotAvailable(iconContainer_3);
  for (Restriction restriction : data->restrictions)
    if (auto entry = info->restrictions.find(restriction); entry != info->restrictions.end())
      AddIcon(iconContainer_3, entry->second.icon,
              info->TranslateOr("Gallery_Restrictions_" + NameOf(restriction), entry->second.description));

  SetText(nameText, info->TranslateOr("Crankel_" + NameOf(type) + "_Name", data->name));
  SetText(description, info->TranslateOr("Crankel_" + NameOf(type) + "_Desc", data->description));
  // The manager is surely there, since the record came from its tables; this pointer is not const
  // because ClearGallery changes the scene.
  GeneralInfoManager* owner = GeneralInfoManager::Instance();
  // Must come before the new portrait is made, or the clearing would remove that one as well.
  owner->ClearGallery();
  MakePortrait(world(), *data, owner->portraitTemplate, owner->portraitContainer.get());
  ShowAlbum(true);
}

// Works like SetCrankelInfo with other rows: abilities in the first, strengths in the second,
// weaknesses in the third.
void CharacterInfo::SetEnemyInfo(EnemyTypeID type) {
  const GeneralInfoManager* info = GeneralInfoManager::Instance();
  const CharacterData* data = info && info->dataContainer ? info->dataContainer->GetEnemyData(type) : nullptr;
  if (!data) {
    Log::Error("the gallery has no record of the visitor {}", NameOf(type));
    return;
  }
  // An empty list that outlives the call. An enemy without facts points to it, so the code below
  // needs no null checks and shows both rows as not available.
  static const std::vector<WeaponType> none;
  const std::vector<WeaponType>* strengths = &none;
  const std::vector<WeaponType>* weaknesses = &none;
  if (info->facts) {
    if (auto found = info->facts->enemyStrengths.find(type); found != info->facts->enemyStrengths.end())
      strengths = &found->second;
    if (auto found = info->facts->enemyWeaknesses.find(type); found != info->facts->enemyWeaknesses.end())
      weaknesses = &found->second;
  }
  SetTitle(iconContainer_1, info->Translate("Gallery_Abilities"));
  SetTitle(iconContainer_2, info->Translate("Gallery_Strengths"));
  SetTitle(iconContainer_3, info->Translate("Gallery_Weaknesses"));
  SetEmptyIcons(static_cast<int>(weaknesses->size()), iconContainer_3);
  SetEmptyIcons(static_cast<int>(strengths->size()), iconContainer_2);
  SetEmptyIcons(static_cast<int>(data->abilities.size()), iconContainer_1);
  if (data->abilities.empty()) AddNotAvailable(iconContainer_1);
  if (strengths->empty()) AddNotAvailable(iconContainer_2);
  if (weaknesses->empty()) AddNotAvailable(iconContainer_3);
  // Shared by both rows of damage types; key chooses the sentence that the type's name is put
  // into. A type without an entry in characteristics adds no icon.
  const auto typeIcons = [&](const std::vector<WeaponType>& kinds, IconContainer& row, const char* key) {
    for (WeaponType kind : kinds)
      if (auto entry = info->characteristics.find(kind); entry != info->characteristics.end()) {
        const std::string name = info->TranslateOr("Gallery_WeaponType_" + NameOf(kind), entry->second.name);
        AddIcon(row, entry->second.icon, LocalizationManager::ReplaceArguments(info->Translate(key), {name}));
      }
  };
  typeIcons(*strengths, iconContainer_2, "Gallery_StrongAgainst");
  typeIcons(*weaknesses, iconContainer_3, "Gallery_WeakAgainst");
  for (Ability ability : data->abilities)
    if (auto entry = info->abilities.find(ability); entry != info->abilities.end())
      AddIcon(iconContainer_1, entry->second.icon,
              info->TranslateOr("Gallery_Abilities_" + NameOf(ability), entry->second.description));

  SetText(nameText, info->TranslateOr("Enemy_" + NameOf(type) + "_Name", data->name));
  SetText(description, info->TranslateOr("Enemy_" + NameOf(type) + "_Desc", data->description));
  GeneralInfoManager* owner = GeneralInfoManager::Instance();
  owner->ClearGallery();
  MakePortrait(world(), *data, owner->portraitTemplate, owner->portraitContainer.get());
  // An enemy was chosen, so the enemies' album replaces the Crankels'.
  ShowAlbum(false);
}

void PowerUpInfo::SetPowerUpInfo(PowerUpTypeID type) {
  const GeneralInfoManager* info = GeneralInfoManager::Instance();
  const PowerUpData* data = info && info->dataContainer ? info->dataContainer->GetPowerUpData(type) : nullptr;
  Show(emptyLook, !data);
  // Set before the early return, so OpenStoreToBuy asks for the power-up last requested even when
  // it has no record.
  currentPowerUp = type;
  if (!data) return;
  if (Image* picture = powerUpImage.get()) picture->sprite = data->icon;
  SetText(costText, std::to_string(data->cost));
  const std::string name(PowerUpName(type));
  SetText(nameText, info->TranslateOr("PowerUp_" + name + "_Name", data->name));
  SetText(descriptionText, info->TranslateOr("PowerUp_" + name + "_Desc", data->description));
  // The stock is read at this moment; the label does not follow later changes until the panel is
  // filled again.
  SetText(quantityText, std::to_string(StoreStock::PowerUps(type)));
}

void PowerUpInfo::Open() { object().SetActive(true); }

void PowerUpInfo::Close() {
  object().SetActive(false);
  // Unlike the characters' albums, this one is reset at each closing.
  if (ScrollView* scroll = albumScroll.get()) scroll->SetVerticalNormalizedPosition(1);
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->ResetGallery();
}

void PowerUpInfo::OpenStoreToBuy() {
  // The panel closes before the store opens; currentPowerUp survives the closing and names the
  // item to scroll to.
  Close();
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->OpenPowerUpInStore(currentPowerUp);
}

// Needs crankelType set beforehand. With no record or no portrait path, the template's own picture
// stays.
void CrankelCard::SetContent(const GameInfoDataContainer& tables) {
  const CharacterData* data = tables.GetCrankelData(crankelType);
  if (Image* picture = portraitImage.get(); picture && data && !data->portrait.empty())
    picture->sprite = PortraitSprite(*data);
}

void CrankelCard::OnTap() {
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->SetCrankelInfo(crankelType);
}

// Reads the record by enemyType, so that must be set first; an unknown type leaves the picture
// unchanged.
void EnemyCard::SetContent(const GameInfoDataContainer& tables) {
  if (const CharacterData* data = tables.GetEnemyData(enemyType))
    if (Image* picture = portraitImage.get()) picture->sprite = PortraitSprite(*data);
}

// The card holds only its type; the manager looks up the rest when it opens the panel.
void EnemyCard::OnTap() {
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->SetEnemyInfo(enemyType);
}

// Fills only the portrait; the number on the card comes separately through SetAmount.
void EnemyCardLevel::SetContent(const GameInfoDataContainer& tables) {
  if (const CharacterData* data = tables.GetEnemyData(enemyType))
    if (Image* picture = portraitImage.get()) picture->sprite = PortraitSprite(*data);
}

void EnemyCardLevel::SetAmount(int amount) { SetText(amountText, std::to_string(amount)); }

void EnemyCardLevel::OnTap() {
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->SetEnemyInfo(enemyType);
}

// Remembers the type as well as showing the icon, because OnTap passes it on to the manager.
void PowerUpCard::SetContent(PowerUpTypeID type, const std::string& icon) {
  powerUpType = type;
  if (Image* picture = powerUpImage.get()) picture->sprite = icon;
}

void PowerUpCard::OnTap() {
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->SetPowerUpInfo(powerUpType);
}

}  // namespace crankels
