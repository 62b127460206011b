#pragma once
#include <filesystem>
#include <string>

namespace crankels {

// A sound as the game names it: a name from the sound manifest, the file behind it, and what the device made of
// it. The audio service owns its clips; sources refer to them by name.
struct AudioClip {
  std::string name;
  std::filesystem::path file;  // none for a clip made in code, which then keeps the length it was given
  float length = 0;            // seconds
  bool loop = false;           // made to loop seamlessly: it always plays looped
  bool loaded = false;
  bool failed = false;
  int deviceSlot = -1;  // the device's own index for the loaded samples
};

}  // namespace crankels
