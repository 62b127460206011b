#pragma once

namespace crankels {

// What the mutation cards need of the selected Crankel: its kill count and cost inflation re-price the cards,
// and the card it came from (-1 for the base form) is the one it may not use again. A Crankel implements it.
class CardOwner {
 public:
  virtual ~CardOwner() = default;
  virtual int CardKillCount() const = 0;
  virtual int CardCostInflation() const = 0;
  virtual int RelatedCard() const = 0;
  // Its selection has moved elsewhere or ended.
  virtual void CardDeselected() = 0;
};

}  // namespace crankels
