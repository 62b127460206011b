/*
 * Enters the shell's text and sound components into the given type registry, each under a string
 * equal to its class name. Content refers to a component by that string, so renaming one here
 * means changing the content that uses it.
 */
#include "game/shell/shell_components.h"

#include "engine/content/component_types.h"
#include "game/shell/audio_library.h"
#include "game/shell/audio_manager.h"
#include "game/shell/localization_dropdown.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_object.h"
#include "game/shell/localization_subtitles.h"

namespace crankels {

void RegisterShellComponents(ComponentTypes& types) {
  types.Register<LocalizationManager>("LocalizationManager");
  types.Register<LocalizationObject>("LocalizationObject");
  types.Register<LocalizationDropdown>("LocalizationDropdown");
  types.Register<LocalizationSubtitles>("LocalizationSubtitles");
  types.Register<AudioManager>("AudioManager");
  types.Register<AudioLibrary>("AudioLibrary");
  types.Register<CoinSounds>("CoinSounds");
}

}  // namespace crankels
