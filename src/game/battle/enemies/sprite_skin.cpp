/*
 * Dresses a body by looking up its parts' sprite names in another atlas. The first swap that gets
 * past the label check records the parts and the names they hold at that moment. Later swaps go by
 * those recorded names, not by what is drawn now, so skins can follow one another in any order.
 */
#include "game/battle/enemies/sprite_skin.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace crankels {

void SetUpSpriteSkin::Setup() {
  setUp_ = true;
  std::vector<SpriteRenderer*> renderers;
  if (auto* own = GetComponent<SpriteRenderer>()) renderers.push_back(own);
  object().GetComponentsInChildren(renderers, true);
  for (SpriteRenderer* renderer : renderers)
    if (renderer->sprite) pieces_.push_back({Handle<SpriteRenderer>(renderer), renderer->sprite->name});
}

void SetUpSpriteSkin::SwapSprite(std::string label) {
  std::string atlasName = drawnAtlas;
  if (label != "None") {
    const auto found = std::find_if(skins.begin(), skins.end(), [&](const Skin& skin) { return skin.label == label; });
    if (found == skins.end()) {
      Log::Warning("SetUpSpriteSkin on '{}': no skin labelled '{}'", object().name(), label);
      return;
    }
    atlasName = found->atlas;
  }
  if (!setUp_) Setup();
  const auto atlas = SpriteCatalog::FindAtlas(atlasName);
  // Stored before the atlas test, so currentLabel gives the last known label asked for, even if
  // its atlas was not found.
  label_ = std::move(label);
  if (!atlas) return;  // the skin is not baked: the body keeps its look
  for (const Piece& piece : pieces_) {
    SpriteRenderer* renderer = piece.renderer.get();
    if (!renderer) continue;
    if (SpritePtr sprite = atlas->Find(piece.sprite)) renderer->sprite = std::move(sprite);
  }
}

}  // namespace crankels
