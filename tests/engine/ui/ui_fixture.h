#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_driver.h"
#include "engine/ui/ui_system.h"

namespace crankels {

// A world with one canvas on a screen of the given size, the interface system with fixed measures, and a touch
// driver: what the interface tests start from.
class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(glm::vec2 screenSize) : ui_(world_, input_, resources_), player_(world_, ui_) {
    input_.screenSize = screenSize;
    canvas_ = &world_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }

  // An image of this size at this offset from the middle of its parent (the canvas when none is given).
  SceneObject& Element(const std::string& name, glm::vec2 position, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject& object = world_.CreateObject(name, parent ? parent : canvas_);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    object.AddComponent<Image>();
    return object;
  }

  World world_;
  Input input_;
  FixedUiResources resources_;
  UiSystem ui_;
  Player player_;
  SceneObject* canvas_;
};

}  // namespace crankels
