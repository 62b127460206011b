#include "game/menus/plain_text.h"

#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace crankels {

std::string CutToFit(std::string_view text, const std::function<bool(const std::string&)>& fits) {
  std::string whole(text);
  if (fits(whole)) return whole;
  const std::u32string characters = DecodeUtf8(text);
  // The fitting length is found by halving, since a long text would otherwise be laid out once per character.
  std::size_t low = 0;
  std::size_t high = characters.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(EncodeUtf8(characters.substr(0, middle)) + "..."))
      low = middle;
    else
      high = middle - 1;
  }
  return EncodeUtf8(characters.substr(0, low)) + "...";
}

void ShowPlainText(Label* label, std::string_view text, const World& world) {
  if (!label) return;
  label->richText = false;
  label->text = std::string(text);
  const UiSystem* ui = world.service<UiSystem>();
  const RectTransform* box = label->rect();
  // A label not yet laid out has no box to fit; it keeps the whole text.
  if (!ui || text.empty() || !box || box->LocalRect().size().x <= 0.0f) return;
  label->text = CutToFit(text, [&](const std::string& candidate) {
    label->text = candidate;
    return !label->Layout(ui->resources()).overflows;
  });
}

}  // namespace crankels
