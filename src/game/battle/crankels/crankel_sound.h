#pragma once
#include <string>
#include <vector>

namespace crankels {

// Plays a Crankel's or a weapon's sound at medium priority; nothing for no clip or no audio manager.
void PlayCrankelSound(const std::string& clip);
// One of the clips at random; nothing for none.
void PlayOneOf(const std::vector<std::string>& clips, int pick);

}  // namespace crankels
