#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/selectable.h"

namespace crankels {

class Options;

// The running stage as the options see it: the stage controller registers itself while it lives (the menus have
// none), so the options can hold its camera still behind the panel and pass the resize flag on.
class OptionsStage {
 public:
  static inline OptionsStage* current = nullptr;
  virtual ~OptionsStage() = default;
  virtual bool IsGameRunning() const = 0;
  virtual void SetCameraOn(bool on) = 0;
  virtual void SetCameraResize(bool on) = 0;
};

// The scene's settings service. On its first frame it applies the saved volumes and language and reads the
// camera flag and the quality level; each setter carries out one change of the options panel and stores it in
// the preferences (the quality level lasts only for the run). The first one of a scene is the one; a later one,
// brought by a scene loaded on top, removes itself.
class OptionsManager : public Component {
  CRANKELS_COMPONENT(OptionsManager)
 public:
  static constexpr const char* MUSIC_VOLUME = "MusicVolume";
  static constexpr const char* SFX_VOLUME = "SFXVolume";
  static constexpr const char* RESIZE_CAMERA = "ResizeCamera";
  static constexpr const char* SELECTED_LANGUAGE = "SelectedLanguange";

  static OptionsManager* Instance() { return instance_.get(); }

  float musicVolume = 1;
  float sfxVolume = 1;
  bool resize = true;
  int graphicsQuality = 0;
  int language = -1;  // -1 until the language has been set on the first frame
  std::vector<std::string> locales;

  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  void SetCameraResize(bool on);
  void SetGraphics(int level);
  void SetLanguage(int index);
  void SetLocales();
  const std::vector<std::string>& GetLocales() const { return locales; }
  void OpenOptions(Options& panel);
  void CloseOptions();
  // Opens the credits over the current scene.
  void LoadCredits();
  // Shows the opening film over the current scene, which goes on underneath afterwards.
  void PlayCinematic();

  // Whether the first frame has applied the saved settings.
  bool applied() const { return language != -1; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  float ReadVolume(const char* key);

  static inline Handle<OptionsManager> instance_;
  BOOST_DESCRIBE_CLASS(OptionsManager, (),
                       (SetMusicVolume, SetEffectsVolume, SetCameraResize, SetGraphics, SetLanguage), (), ())
};

// The options panel: two volume sliders, the camera toggle and the quality and language lists. It shows the
// settings in force when it opens and only then listens to its controls, so opening it changes nothing.
class Options : public Component {
  CRANKELS_COMPONENT(Options)
 public:
  Handle<Slider> musicVolume;
  Handle<Slider> effectsVolume;
  Handle<Toggle> resizeCamera;
  Handle<Dropdown> graphics;
  Handle<Dropdown> language;
  Handle<SceneObject> credits;
  Handle<SceneObject> cinematic;
  Handle<Button> closeButton;

  void Close();
  void OpenCredits();
  void OpenCinematic();

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void ShowQualityNames();

  std::vector<Subscription> controls_;
  BOOST_DESCRIBE_CLASS(Options, (),
                       (musicVolume, effectsVolume, resizeCamera, graphics, language, credits, cinematic, closeButton,
                        Close, OpenCredits, OpenCinematic),
                       (), ())
};

}  // namespace crankels
