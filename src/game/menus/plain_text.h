#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace crankels {

class Label;
class World;

// What players type (aliases, addresses, another player's name on a board) is shown exactly as typed, never
// read as markup, and cut at the end with "..." where it would not fit its label even at the smallest size.
void ShowPlainText(Label* label, std::string_view text, const World& world);

// The longest start of text, by characters, that fits, followed by "..."; the whole text when it fits.
std::string CutToFit(std::string_view text, const std::function<bool(const std::string&)>& fits);

}  // namespace crankels
