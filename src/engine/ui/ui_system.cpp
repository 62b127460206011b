/*
 * Runs the interface in two phases of the world's frame. The Pointer phase starts the frame's
 * input, fits canvases, images and layouts, and turns touches into handler calls; the Draw phase
 * fits again and fills drawList_ with quads in screen pixels. Drawing and hit testing both take
 * their graphics from Collect, back to front, so what is drawn on top is hit first. The state of
 * each finger stays in pointers_ until its touch ends or is canceled.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"

namespace crankels {
namespace {

constexpr glm::vec4 noClip{-1e9f, -1e9f, 1e9f, 1e9f};

// Clips hold low x, low y, high x, high y in screen pixels. {0, 0, 100, 100} and {50, 20, 200, 80}
// give {50, 20, 100, 80}; rectangles that do not meet give a low above its high, which InClip
// rejects for every point.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

bool InClip(glm::vec4 clip, glm::vec2 point) {
  return point.x >= clip.x && point.x <= clip.z && point.y >= clip.y && point.y <= clip.w;
}

}  // namespace

// One matching bit of the event mask is enough. The result is the object, not the component, since
// Dispatch then calls each matching handler on it. A null object finds nothing.
SceneObject* FindPointerHandler(SceneObject* object, std::uint32_t event) {
  for (SceneObject* at = object; at; at = at->parent()) {
    for (const auto& component : at->components()) {
      auto* handler = dynamic_cast<PointerHandler*>(component.get());
      if (handler && component->isActiveAndEnabled() && (handler->pointerEvents() & event)) return at;
    }
  }
  return nullptr;
}

UiSystem::UiSystem(World& world, Input& input, const UiResources& resources)
    : world_(&world), input_(&input), resources_(&resources) {
  world.SetService<Input>(&input);
  world.SetService<UiSystem>(this);
  // Fitting comes before Dispatch, so touches are tested against this frame's screen size and
  // layout.
  pointerStep_ = world.OnPhase(FramePhase::Pointer, [this] {
    input_->BeginFrame();
    FitCanvases();
    Dispatch();
  });
  drawStep_ = world.OnPhase(FramePhase::Draw, [this] { Build(); });
}

UiSystem::~UiSystem() {
  // Only services that still point here are cleared, so one set later by someone else stays.
  if (world_->service<UiSystem>() == this) world_->SetService<UiSystem>(nullptr);
  if (world_->service<Input>() == input_) world_->SetService<Input>(nullptr);
}

// The order matters: rectangles derive from the canvas size, and layouts run last so that they
// work with fitted canvases and images.
void UiSystem::FitCanvases() {
  world_->FindComponents(scratch_.canvases);
  for (Canvas* canvas : scratch_.canvases)
    if (canvas->isRoot()) canvas->Fit(input_->screenSize, input_->safeInsets);
  world_->FindComponents(scratch_.images);
  for (Image* image : scratch_.images) image->FitToSprite(*resources_);
  ApplyLayouts();
}

void UiSystem::ApplyLayouts() {
  // Parents before children, so that a nested layout works inside its parent's final rectangle; among equals in
  // the order they came into play. (Sorted by that order rather than stably, since a stable sort takes memory.)
  world_->FindComponents(scratch_.layoutGroups);
  auto& layouts = scratch_.layouts;
  layouts.clear();
  for (LayoutGroup* layout : scratch_.layoutGroups) {
    int depth = 0;
    for (const SceneObject* at = layout->object().parent(); at; at = at->parent()) ++depth;
    layouts.push_back({{depth, static_cast<int>(layouts.size())}, layout});
  }
  std::sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, layout] : layouts) world_->Guard(*layout, "a layout", [layout = layout] { layout->Apply(); });
}

// A walk starts at each root canvas and each canvas with overrideSorting. The index in the key
// settles ties: sorting orders 0, 5, 0 are walked as first, third, second, and later ones lie on
// top.
void UiSystem::Collect(std::vector<Entry>& out) const {
  world_->FindComponents(scratch_.found);
  auto& canvases = scratch_.sorted;
  canvases.clear();
  for (Canvas* canvas : scratch_.found)
    if (canvas->isRoot() || canvas->overrideSorting)
      canvases.push_back({{canvas->sortingOrder, static_cast<int>(canvases.size())}, canvas});
  std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, canvas] : canvases) {
    std::vector<Canvas*> nested;
    glm::vec4 clip = noClip;
    // A nested canvas starts with the clip of the masks above it.
    for (SceneObject* at = canvas->object().parent(); at; at = at->parent()) {
      if (const RectMask* mask = at->GetComponent<RectMask>(); mask && mask->enabled()) {
        if (const RectTransform* rect = at->GetComponent<RectTransform>()) {
          const Rect r = rect->CanvasRect();
          // Canvas y grows up and screen y down, so the canvas top left corner gives the low
          // screen coordinates and the bottom right the high ones.
          const glm::vec2 a = ToScreen(*at, {r.min.x, r.max.y}), b = ToScreen(*at, {r.max.x, r.min.y});
          clip = Intersect(clip, {a.x, a.y, b.x, b.y});
        }
      }
    }
    CollectFrom(canvas->object(), canvas, clip, out, nested);
  }
}

// Adds an object's own graphics before its children's, so children lie on top of their parent and
// later siblings on top of earlier ones. The clip is passed by value, so a mask narrows its own
// object and what is below it, not its siblings.
void UiSystem::CollectFrom(SceneObject& object, Canvas* canvas, glm::vec4 clip, std::vector<Entry>& out,
                           std::vector<Canvas*>& nested) const {
  if (!object.activeInHierarchy()) return;
  // Collect starts a separate walk at such a canvas; going on here would add its graphics twice.
  // The own != canvas test lets that walk pass its own starting point.
  if (Canvas* own = object.GetComponent<Canvas>(); own && own != canvas && own->overrideSorting) return;
  if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
      const Rect r = rect->CanvasRect();
      const glm::vec2 a = ToScreen(object, {r.min.x, r.max.y}), b = ToScreen(object, {r.max.x, r.min.y});
      clip = Intersect(clip, {a.x, a.y, b.x, b.y});
    }
  }
  const GroupState group = GroupStateOf(object);
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled()) continue;
    out.push_back({graphic, canvas, clip, group.alpha, group.blocksRaycasts});
  }
  for (std::size_t i = 0; i < object.children().size(); ++i)
    CollectFrom(*object.children()[i], canvas, clip, out, nested);
}

glm::vec2 UiSystem::ToScreen(const SceneObject& object, glm::vec2 canvasPoint) const {
  const Canvas* root = RootCanvasOf(object);
  return root ? root->CanvasToScreen(canvasPoint) : canvasPoint;
}

void UiSystem::Build() {
  // Fits again because handlers and other steps may have moved or changed elements since the
  // Pointer phase.
  FitCanvases();
  drawList_.Clear();
  std::vector<Entry>& entries = scratch_.entries;
  entries.clear();
  Collect(entries);
  std::vector<UiQuad>& quads = scratch_.quads;
  for (const Entry& entry : entries) {
    quads.clear();
    entry.graphic->Build(quads, *resources_, entry.alpha);
    const Canvas* root = RootCanvasOf(entry.graphic->object());
    if (!root) continue;
    const float scale = root->scale();
    for (UiQuad& quad : quads) {
      for (auto& corner : quad.corners) corner = root->CanvasToScreen(corner);
      // Font size and outline width are in canvas units like the corners: at scale 2, a size of 20
      // becomes 40 pixels.
      quad.fontSize *= scale;
      quad.outlineWidth *= scale;
      quad.clip = entry.clip;
      drawList_.quads.push_back(quad);
    }
  }
}

// Goes from the last drawn graphic back, so the topmost one wins. The element is tested in its own
// unrotated frame, so a turned element is hit on its true shape and not on its bounding box.
Graphic* UiSystem::Raycast(glm::vec2 screen) const {
  std::vector<Entry> entries;
  Collect(entries);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocks || !InClip(it->clip, screen)) continue;
    const RectTransform* rect = it->graphic->rect();
    const Canvas* root = RootCanvasOf(it->graphic->object());
    if (!rect || !root) continue;
    if (rect->Contains(root->ScreenToCanvas(screen))) return it->graphic;
  }
  return nullptr;
}

SceneObject* UiSystem::HitObject(glm::vec2 screen) const {
  if (Graphic* graphic = Raycast(screen)) return &graphic->object();
  // The world is asked only when no graphic was hit, so the interface covers what lies behind it.
  return worldPicker ? worldPicker(screen) : nullptr;
}

std::optional<glm::vec2> UiSystem::ScreenCenter(const SceneObject& object) const {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const auto corners = rect->CanvasCorners();
  // Corners 0 and 2 are opposite, so their midpoint is the centre even when the element is turned.
  return ToScreen(object, (corners[0] + corners[2]) * 0.5f);
}

bool UiSystem::Reachable(const SceneObject& object) const {
  auto center = ScreenCenter(object);
  if (!center || center->x < 0 || center->y < 0 || center->x > input_->screenSize.x || center->y > input_->screenSize.y)
    return false;
  // A hit on a descendant counts, such as the label on a button. Only the centre is tried, so an
  // object covered there is unreachable even if its edges show.
  for (SceneObject* at = HitObject(*center); at; at = at->parent())
    if (at == &object) return true;
  return false;
}

void UiSystem::Dispatch() {
  const auto& touches = input_->touches();
  for (const Touch& touch : touches) {
    // Receivers are kept as handles because their objects may go away between frames; sendTo skips
    // a handle that gives null.
    PointerState& state = pointers_[touch.id];
    PointerEvent event;
    event.pointerId = touch.id;
    event.position = touch.position;
    event.delta = touch.delta;
    event.touchCount = static_cast<int>(touches.size());
    auto sendTo = [&](Handle<SceneObject>& receiver, std::uint32_t kind, auto method) {
      SceneObject* object = receiver.get();
      if (!object) return;
      // Copy: a handler may add or remove components.
      const std::vector<std::shared_ptr<Component>> components = object->components();
      for (const auto& component : components) {
        auto* target = dynamic_cast<PointerHandler*>(component.get());
        if (!target || !component->isActiveAndEnabled() || !(target->pointerEvents() & kind)) continue;
        world_->Guard(*component, "a pointer event", [&] { (target->*method)(event); });
      }
    };
    auto handlerOf = [](SceneObject* object, std::uint32_t kind) {
      return Handle<SceneObject>(FindPointerHandler(object, kind));
    };
    SceneObject* hit = HitObject(touch.position);
    event.hit = hit;
    auto hover = [&](SceneObject* now) {
      // Compares the objects hit, not their handlers, so moving between two children of one button
      // sends that button an exit and then an enter.
      if (state.hovered.get() == now) return;
      Handle<SceneObject> exit = handlerOf(state.hovered.get(), kPointerExit);
      sendTo(exit, kPointerExit, &PointerHandler::OnPointerExit);
      state.hovered = Handle<SceneObject>(now);
      Handle<SceneObject> enter = handlerOf(now, kPointerEnter);
      sendTo(enter, kPointerEnter, &PointerHandler::OnPointerEnter);
    };
    switch (touch.phase) {
      case TouchPhase::Began: {
        // Drops whatever an earlier touch with the same id left behind.
        state = PointerState{};
        state.pressPosition = touch.position;
        event.pressPosition = touch.position;
        hover(hit);
        state.pressedHit = Handle<SceneObject>(hit);
        state.downHandler = handlerOf(hit, kPointerDown);
        state.clickHandler = handlerOf(hit, kPointerClick);
        sendTo(state.downHandler, kPointerDown, &PointerHandler::OnPointerDown);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        event.pressPosition = state.pressPosition;
        // Measured from the press, not from the last position, so slow movement adds up to a drag
        // too.
        if (!state.dragging && glm::length(touch.position - state.pressPosition) > dragThreshold) {
          // Searched from the object pressed, not the one under the finger now. A button takes no
          // drag events, so a drag begun on one inside a ScrollView reaches the ScrollView. With
          // no handler, dragging stays false and the release can still click.
          state.dragHandler = handlerOf(state.pressedHit.get(), kBeginDrag | kDrag);
          if (state.dragHandler) {
            state.dragging = true;
            sendTo(state.dragHandler, kBeginDrag, &PointerHandler::OnBeginDrag);
          }
        }
        if (state.dragging && touch.phase == TouchPhase::Moved)
          sendTo(state.dragHandler, kDrag, &PointerHandler::OnDrag);
        hover(hit);
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        event.pressPosition = state.pressPosition;
        // Goes to the object that took the press, wherever the finger is now, so a Selectable can
        // clear its pressed look after the finger slid off.
        sendTo(state.downHandler, kPointerUp, &PointerHandler::OnPointerUp);
        if (state.dragging) {
          // A drag rules out a click, and so does a canceled touch. Otherwise press and release
          // must lead to the same click handler: pressing a button's label and releasing on its
          // icon still clicks.
          sendTo(state.dragHandler, kEndDrag, &PointerHandler::OnEndDrag);
        } else if (touch.phase == TouchPhase::Ended && state.clickHandler &&
                   state.clickHandler == handlerOf(hit, kPointerClick)) {
          sendTo(state.clickHandler, kPointerClick, &PointerHandler::OnPointerClick);
        }
        // Sends the exit while the state still exists; state refers into pointers_ and must not be
        // used after the erase.
        hover(nullptr);
        pointers_.erase(touch.id);
        break;
      }
    }
  }
}

}  // namespace crankels
