#pragma once
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

enum class MenuActionKind {
  OpenGallery,
  CloseGallery,
  ShowCrankels,
  ShowEnemies,
  ShowPowerUps,
  CloseCharacterInfo,
  ClosePowerUpInfo,
  BuyPowerUpInStore,
  OpenStore,
  StoreReady,
  BuyPowerUp,
  PowerUpDescription,
  BuySlot,
  SlotPrice,
  StartTowerLevel,
  CloseTower,
};
BOOST_DESCRIBE_ENUM(MenuActionKind, OpenGallery, CloseGallery, ShowCrankels, ShowEnemies, ShowPowerUps,
                    CloseCharacterInfo, ClosePowerUpInfo, BuyPowerUpInStore, OpenStore, StoreReady, BuyPowerUp,
                    PowerUpDescription, BuySlot, SlotPrice, StartTowerLevel, CloseTower)

// What a button of the gallery, the store or the tower does, for buttons deep inside those pieces: it acts on the
// scene's gallery and store, or on the cell, floor or panel the button sits in, so a piece works wherever a screen
// places it.
class MenuAction : public Component {
  CRANKELS_COMPONENT(MenuAction)
 public:
  MenuActionKind action = MenuActionKind::OpenGallery;

  void Press();

 private:
  BOOST_DESCRIBE_CLASS(MenuAction, (), (action, Press), (), ())
};

}  // namespace crankels
