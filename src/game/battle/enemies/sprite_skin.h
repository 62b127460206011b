#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class SpriteRenderer;

// The skins a character's body can wear. Every skin is an atlas drawn part for part like the everyday one, with
// the same drawing and group names: `SwapSprite` ("Space") puts on each part under the body the sprite of the
// same name from that skin's atlas, and `SwapSprite` ("None") puts the everyday ones back. A part the skin does
// not draw keeps the look it has; an unknown label changes nothing. The parts are the sprite renderers under the
// body when it is first asked, with the sprites they were drawn with.
class SetUpSpriteSkin : public Component {
  CRANKELS_COMPONENT(SetUpSpriteSkin)
 public:
  // The atlas of the everyday look.
  std::string drawnAtlas = "enemies";
  struct Skin {
    std::string label;
    std::string atlas;
    BOOST_DESCRIBE_CLASS(Skin, (), (label, atlas), (), ())
  };
  // The atlas of each skin, by label.
  std::vector<Skin> skins;

  void SwapSprite(std::string label);
  const std::string& currentLabel() const { return label_; }

 private:
  struct Piece {
    Handle<SpriteRenderer> renderer;
    std::string sprite;  // its name within the atlas: "goo/arm_l"
  };
  void Setup();

  std::vector<Piece> pieces_;
  bool setUp_ = false;
  std::string label_ = "None";
  BOOST_DESCRIBE_CLASS(SetUpSpriteSkin, (), (drawnAtlas, skins, SwapSprite), (), ())
};

}  // namespace crankels
