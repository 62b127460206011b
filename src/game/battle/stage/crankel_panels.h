#pragma once
#include "engine/scene/component.h"

namespace crankels {

// What the stage controller tells the in-stage display's mutation panel as the Crankel selection changes. The
// display's own panel implements it.
class MutationPanel : public Component {
 public:
  virtual bool Opened() const = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void ForceClose() = 0;
  // Prices from the selected Crankel's kills and its inflation.
  virtual void CheckTransfCardsCost(int killCount, int costInflation) = 0;
  // Cards that cost more than the currency cannot be taken.
  virtual void ExcludeTransfCards(int currency) = 0;
  // The card the selected Crankel came from is not offered again; -1 is no card.
  virtual void ExcludeSelectedCrankel(int card) = 0;
  virtual void IncludePreviouslyExcludedCrankel(int card) = 0;
};

// The same for the power-up panel, opened beside the mutation panel for a Crankel that stands in a room.
class PowerUpPanelBase : public Component {
 public:
  virtual bool Opened() const = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void ForceClose() = 0;
};

}  // namespace crankels
