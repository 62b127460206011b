/*
 * Keeps the player's settings in force and connects them to the options panel. On the first frame
 * the manager reads the preferences and applies them to the mixer and the texts; the panel then
 * copies the manager's fields into its controls and afterwards sends each change back through the
 * manager's setters. Both sides meet through the static instance, which may be null, so callers
 * test it each time. While the panel is open over a running stage, the stage's camera is switched
 * off, and the panel's destruction switches it on again.
 */
#include "game/menus/options_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/quality.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/data_between_scenes.h"
#include "game/shell/localization_manager.h"

namespace crankels {

// The language goes back to -1 first, so applied() answers false until the first frame has run. A
// second manager destroys itself and returns before touching instance_, which leaves the earlier
// one in charge.
void OptionsManager::OnCreate() {
  language = -1;
  locales.clear();
  if (instance_ && instance_.get() != this) {
    Destroy();
    return;
  }
  instance_ = Handle<OptionsManager>(this);
}

void OptionsManager::OnDestroy() {
  // A duplicate also passes through here when it is destroyed; without the comparison it would
  // clear the handle of the manager that stays.
  if (instance_.get() == this) instance_ = nullptr;
}

// A stored volume of 0 means none was chosen: the mixer's own level stands and nothing is written.
float OptionsManager::ReadVolume(const char* key) {
  // The same key names both the preference and the mixer parameter, so the two have to be spelled
  // alike. Preferences hold a linear value and the mixer holds decibels: with no mixer or no such
  // parameter, 0 dB is assumed, which comes back as a linear 1.
  const Preferences* preferences = world().service<Preferences>();
  const float stored = preferences ? preferences->GetFloat(key, 0) : 0;
  if (stored != 0) return stored;
  Audio* audio = world().service<Audio>();
  const float decibels = audio ? audio->mixer().Parameter(key).value_or(0) : 0;
  return DecibelsToLinear(decibels);
}

void OptionsManager::OnFirstFrame() {
  const Preferences* preferences = world().service<Preferences>();
  musicVolume = ReadVolume(MUSIC_VOLUME);
  // Only a stored choice is sent on to the mixer. Calling the setter without this test would write
  // the mixer's default level into the preferences as if the player had picked it.
  if (preferences && preferences->GetFloat(MUSIC_VOLUME, 0) != 0) SetMusicVolume(musicVolume);
  sfxVolume = ReadVolume(SFX_VOLUME);
  if (preferences && preferences->GetFloat(SFX_VOLUME, 0) != 0) SetEffectsVolume(sfxVolume);
  resize = !preferences || preferences->GetInt(RESIZE_CAMERA, 1) == 1;
  graphicsQuality = Quality::level();
  // A stored -1 stands for no choice yet. It is handed to SetLanguage as it is, and the index that
  // comes back is the one kept; the block below saves that index only when nothing had been
  // stored, so later runs start with the same language.
  const int stored = preferences ? preferences->GetInt(SELECTED_LANGUAGE, -1) : -1;
  LocalizationManager* texts = LocalizationManager::Instance();
  language = texts ? texts->SetLanguage(stored) : 0;
  if (stored < 0) {
    if (auto* writable = world().service<Preferences>()) writable->SetInt(SELECTED_LANGUAGE, language);
  }
  SetLocales();
}

// The field and the preference keep the linear slider value, and only the mixer gets decibels, so
// a volume of 1 is stored as 1 and sent as 0 dB. Either service may be missing without stopping
// the other step.
void OptionsManager::SetMusicVolume(float volume) {
  musicVolume = volume;
  if (Audio* audio = world().service<Audio>()) audio->mixer().SetParameter(MUSIC_VOLUME, LinearToDecibels(volume));
  if (auto* preferences = world().service<Preferences>()) preferences->SetFloat(MUSIC_VOLUME, volume);
}

void OptionsManager::SetEffectsVolume(float volume) {
  sfxVolume = volume;
  if (Audio* audio = world().service<Audio>()) audio->mixer().SetParameter(SFX_VOLUME, LinearToDecibels(volume));
  if (auto* preferences = world().service<Preferences>()) preferences->SetFloat(SFX_VOLUME, volume);
}

// A stage's camera reads the flag when the stage starts, and a running one is told at once.
void OptionsManager::SetCameraResize(bool on) {
  resize = on;
  if (auto* preferences = world().service<Preferences>()) preferences->SetInt(RESIZE_CAMERA, on ? 1 : 0);
  if (OptionsStage* stage = OptionsStage::current) stage->SetCameraResize(on);
}

// The level is read back from Quality after being set, so the field holds what is really in force,
// even if that differs from the level asked for.
void OptionsManager::SetGraphics(int level) {
  Quality::SetLevel(level);
  graphicsQuality = Quality::level();
}

void OptionsManager::SetLanguage(int index) {
  LocalizationManager* texts = LocalizationManager::Instance();
  // The index returned by the texts is what gets kept and stored, not the one requested; the
  // request is used directly only when there is no LocalizationManager.
  language = texts ? texts->SetLanguage(index) : index;
  if (auto* preferences = world().service<Preferences>()) preferences->SetInt(SELECTED_LANGUAGE, language);
}

void OptionsManager::SetLocales() {
  locales.clear();
  if (const LocalizationManager* texts = LocalizationManager::Instance())
    locales.assign(texts->GetLanguageNames().begin(), texts->GetLanguageNames().end());
}

// Credits and the cinematic are offered only while the game is not paused. A running stage's camera does not
// follow the drags on the panel until it closes.
void OptionsManager::OpenOptions(Options& panel) {
  // The stage pointer is null in the menus, and a stage whose game is not running keeps its camera
  // state untouched.
  if (OptionsStage* stage = OptionsStage::current; stage && stage->IsGameRunning()) stage->SetCameraOn(false);
  // A time scale of 0 is what counts as paused here; any other value leaves both entries visible.
  const bool running = world().clock().timeScale() != 0;
  if (SceneObject* credits = panel.credits.get()) credits->SetActive(running);
  if (SceneObject* cinematic = panel.cinematic.get()) cinematic->SetActive(running);
}

void OptionsManager::CloseOptions() {
  if (OptionsStage* stage = OptionsStage::current; stage && stage->IsGameRunning()) stage->SetCameraOn(true);
}

// The buttons are connected before the manager is looked up, so the panel can still be closed in a
// scene that has no manager.
void Options::OnFirstFrame() {
  if (Button* button = closeButton.get()) controls_.push_back(button->clicked.Subscribe([this] { Close(); }));
  if (Button* button = credits.get() ? credits.get()->GetComponent<Button>() : nullptr)
    controls_.push_back(button->clicked.Subscribe([this] { OpenCredits(); }));
  if (Button* button = cinematic.get() ? cinematic.get()->GetComponent<Button>() : nullptr)
    controls_.push_back(button->clicked.Subscribe([this] { OpenCinematic(); }));
  OptionsManager* manager = OptionsManager::Instance();
  if (!manager) return;
  if (Toggle* toggle = resizeCamera.get()) toggle->SetIsOnWithoutNotify(manager->resize);
  if (Slider* slider = musicVolume.get()) slider->SetValueWithoutNotify(manager->musicVolume);
  if (Slider* slider = effectsVolume.get()) slider->SetValueWithoutNotify(manager->sfxVolume);
  // The names go in before the selected level, since an index only makes sense against a filled
  // list. The language list below follows the same order.
  ShowQualityNames();
  if (Dropdown* list = graphics.get()) list->SetValueWithoutNotify(manager->graphicsQuality);
  // The quality names are translated text, so they are rebuilt on each language change, including
  // one made from this very panel.
  controls_.push_back(LocalizationManager::OnLanguageChanged().Subscribe([this] { ShowQualityNames(); }));
  if (Dropdown* list = language.get()) {
    list->SetOptions(manager->GetLocales());
    list->SetValueWithoutNotify(manager->language);
  }
  // Connected only now, so that showing the current values changes nothing.
  if (Slider* slider = musicVolume.get())
    controls_.push_back(slider->changed.Subscribe([](float v) {
      // The manager is looked up on each change instead of being captured, so a handler that
      // outlives it finds null rather than a dangling pointer.
      if (auto* m = OptionsManager::Instance()) m->SetMusicVolume(v);
    }));
  if (Slider* slider = effectsVolume.get())
    controls_.push_back(slider->changed.Subscribe([](float v) {
      if (auto* m = OptionsManager::Instance()) m->SetEffectsVolume(v);
    }));
  if (Toggle* toggle = resizeCamera.get())
    controls_.push_back(toggle->changed.Subscribe([](bool on) {
      if (auto* m = OptionsManager::Instance()) m->SetCameraResize(on);
    }));
  if (Dropdown* list = graphics.get())
    controls_.push_back(list->changed.Subscribe([](int level) {
      if (auto* m = OptionsManager::Instance()) m->SetGraphics(level);
    }));
  if (Dropdown* list = language.get())
    controls_.push_back(list->changed.Subscribe([](int index) {
      if (auto* m = OptionsManager::Instance()) m->SetLanguage(index);
    }));
  manager->OpenOptions(*this);
}

void Options::OnDestroy() {
  // Dropping the subscriptions matters most for the language event, which is static and outlives
  // the panel while its handler captures this.
  controls_.clear();
  if (OptionsManager* manager = OptionsManager::Instance()) manager->CloseOptions();
}

// Destroying the object is the whole of closing: OnDestroy then gives the camera back, so the same
// happens however the panel goes away.
void Options::Close() { object().Destroy(); }

// The engine names its quality levels in English; the texts table has each one as "Options_Quality" + name.
void Options::ShowQualityNames() {
  Dropdown* list = graphics.get();
  if (!list) return;
  const LocalizationManager* texts = LocalizationManager::Instance();
  std::vector<std::string> names;
  for (const QualityLevel& level : Quality::Levels())
    names.push_back(texts ? texts->GetTranslation("Options_Quality" + level.name) : level.name);
  // The selection is remembered before the list is refilled and put back without notifying, so a
  // change of language does not count as a new choice of quality.
  const int chosen = list->value;
  list->SetOptions(std::move(names));
  list->SetValueWithoutNotify(chosen);
}

void Options::OpenCredits() {
  if (OptionsManager* manager = OptionsManager::Instance()) manager->LoadCredits();
}

void Options::OpenCinematic() {
  if (OptionsManager* manager = OptionsManager::Instance()) manager->PlayCinematic();
}

namespace {

void LoadOver(World& world, const char* scene) {
  // The load is additive, so the current scene stays loaded. Only a failure already known when
  // LoadScene returns is logged; a load still in progress is not waited for.
  const std::shared_ptr<SceneLoad> load = world.LoadScene(scene, LoadMode::Additive);
  if (load && load->isDone && load->failed) Log::Error("the scene {} cannot be opened: {}", scene, load->error);
}

}  // namespace

void OptionsManager::LoadCredits() { LoadOver(world(), scenes::Credits); }

void OptionsManager::PlayCinematic() {
  // Set before the load is started, so the flag is already in place when the cinematic's scene
  // comes up.
  DataBetweenScenes::LoadMenuAfterCinematic = false;
  LoadOver(world(), scenes::Cinematic);
}

}  // namespace crankels
