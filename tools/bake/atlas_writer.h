#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "drawing.h"

namespace crankels::bake {

// The limits every atlas page keeps.
struct PageLimits {
  int maxSide = 2048;
  int padding = 2;
};

// Packs sprites onto pages and writes `<atlas>.png` (then `<atlas>.1.png`, `<atlas>.2.png`, ... for further pages)
// and `<atlas>.json` into `folder`. Pages hold premultiplied RGBA. The JSON maps each sprite's name to its page,
// its rectangle and pivot in pixels, its size, the pivot's place in the drawing and its named points in units,
// and its nine-slice insets when it has them. Pages left over from an earlier, larger bake are removed. Throws
// BakeError naming a sprite too big for a page, or an output that cannot be written. Returns the number of pages.
int WriteAtlas(const std::filesystem::path& folder, const std::string& atlas, std::vector<SpriteImage> sprites,
               const PageLimits& limits);

// The file name of an atlas's page.
std::string PageFileName(const std::string& atlas, int page);

}  // namespace crankels::bake
