#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace crankels {

class LayoutGroup;

// Runs the interface of a world: fits every canvas to the screen, turns this frame's touches into pointer events
// (step 4) and builds the draw list (step 8). A touch goes to the topmost graphic under it that takes raycasts;
// when none does, to the world picker (objects in the scene), when one is set.
class UiSystem {
 public:
  static constexpr float dragThreshold = 10.0f;  // pixels a finger moves before a press becomes a drag

  UiSystem(World& world, Input& input, const UiResources& resources);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  const UiDrawList& drawList() const { return drawList_; }
  const UiResources& resources() const { return *resources_; }
  Input& input() { return *input_; }

  // The topmost graphic under a screen point that takes touches, or none.
  Graphic* Raycast(glm::vec2 screen) const;
  // The centre of an element on the screen, in pixels; for touch drivers.
  std::optional<glm::vec2> ScreenCenter(const SceneObject& object) const;
  // Whether a touch at the element's centre would reach it (nothing covers it, it is on the screen).
  bool Reachable(const SceneObject& object) const;
  // Screen pixels of a canvas point of an element's canvas.
  glm::vec2 ToScreen(const SceneObject& object, glm::vec2 canvasPoint) const;

  std::function<SceneObject*(glm::vec2 screen)> worldPicker;

  // Builds the draw list now (the draw step does it every frame).
  void Build();
  void FitCanvases();
  void ApplyLayouts();

 private:
  struct Entry {
    Graphic* graphic;
    Canvas* canvas;
    glm::vec4 clip;  // in screen pixels
    float alpha;
    bool blocks;
  };
  struct PointerState {
    Handle<SceneObject> hovered;
    Handle<SceneObject> pressedHit;
    Handle<SceneObject> downHandler;
    Handle<SceneObject> clickHandler;
    Handle<SceneObject> dragHandler;
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
  };

  void Dispatch();
  void Collect(std::vector<Entry>& out) const;
  void CollectFrom(SceneObject& object, Canvas* canvas, glm::vec4 clip, std::vector<Entry>& out,
                   std::vector<Canvas*>& nested) const;
  SceneObject* HitObject(glm::vec2 screen) const;

  World* world_;
  Input* input_;
  const UiResources* resources_;
  UiDrawList drawList_;
  // Lists a frame fills and the next empties, kept so that a frame like the last allocates nothing.
  struct Scratch {
    std::vector<Canvas*> canvases, found;
    std::vector<Image*> images;
    std::vector<LayoutGroup*> layoutGroups;
    std::vector<std::pair<std::pair<int, int>, LayoutGroup*>> layouts;  // by depth, then order in play
    std::vector<std::pair<std::pair<int, int>, Canvas*>> sorted;        // by sorting order, then order in play
    std::vector<Entry> entries;
    std::vector<UiQuad> quads;
  };
  mutable Scratch scratch_;
  std::map<int, PointerState> pointers_;
  Subscription pointerStep_;
  Subscription drawStep_;
};

// The first object, from this one up through its parents, with a component that takes the event. Every such
// component on it hears the event.
SceneObject* FindPointerHandler(SceneObject* object, std::uint32_t event);

}  // namespace crankels
