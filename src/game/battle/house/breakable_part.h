#pragma once

namespace crankels {

// A part of the house that drops pieces as the house breaks: each Rotate turns its pieces a little and lets those
// turned too far fall; Rollback puts every piece back. A motion component beside the pieces implements it.
class BreakablePart {
 public:
  virtual ~BreakablePart() = default;
  virtual void Rotate() = 0;
  // It still has pieces to drop.
  virtual bool IsDestroyable() const = 0;
  virtual void Rollback() = 0;
};

}  // namespace crankels
