#pragma once
#include <boost/describe.hpp>
#include <cstdint>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Enemy;

// The stage's enemy skin, put on every enemy the spawner makes: with a label other than None, the enemy's body
// container is asked to swap its sprites to that label ("Space"). A body that offers no swap keeps its look.
class SpriteSwapperHelper : public Component {
  CRANKELS_COMPONENT(SpriteSwapperHelper)
 public:
  enum class StageLabel : std::int32_t { None = 0, Space = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(StageLabel, None, Space)

  // The operation a skin component offers: it takes the label's name.
  static constexpr const char* swapOperation = "SwapSprite";

  StageLabel stageLabel = StageLabel::None;

  static SpriteSwapperHelper* Instance() { return instance_.get(); }
  void SwapEnemySprite(Enemy& enemy) const;

 protected:
  void OnCreate() override { instance_ = Handle<SpriteSwapperHelper>(this); }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline Handle<SpriteSwapperHelper> instance_;
  BOOST_DESCRIBE_CLASS(SpriteSwapperHelper, (), (stageLabel), (), ())
};

}  // namespace crankels
