#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
  // Or sound decoded elsewhere (a film's soundtrack): interleaved 16-bit samples.
  std::shared_ptr<const std::vector<std::int16_t>> samples;
  int sampleRate = 0;
  int sampleChannels = 0;
};

}  // namespace crankels
