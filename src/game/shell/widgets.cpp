/*
 * Runs small interface behaviours: button looks, filling bars, scrolling aids and movement along a
 * path. Bars, scroll hints and movers advance in OnFrame, while button scaling runs as a routine.
 * ButtonAnimationHelper turns pointer events and changes of interactability into calls on a
 * ScriptAnimation. ScrollControl works out its page offsets once the layout is ready, and
 * MoveToNextPage does nothing before that.
 */
#include "game/shell/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

constexpr float twoPi = 6.28318531f;

void SetAllActive(const std::vector<Handle<SceneObject>>& objects, bool active) {
  for (const auto& handle : objects)
    if (SceneObject* object = handle.get()) object->SetActive(active);
}

// Moves a rectangle so that its pivot lands on a canvas point.
void PlacePivotAt(RectTransform& rect, glm::vec2 canvasPoint) {
  const Rect local = rect.LocalRect();
  // The third component of 1 makes the matrix apply its translation as well, as needed for a
  // point.
  const glm::vec2 pivotNow = glm::vec2(rect.ToCanvas() * glm::vec3(local.min + local.size() * rect.pivot, 1.0f));
  rect.anchoredPosition += canvasPoint - pivotNow;
}

}  // namespace

void SimpleButtonAnimation::ScaleTo(float target) {
  StopRoutines();  // a newer change replaces a running one
  // Starts from the present scale, so a change in mid-animation goes on without a jump. Reading x
  // is enough, as Scale sets all three axes alike.
  StartRoutine(Scale(object().transform().scale.x, target));
}

Routine SimpleButtonAnimation::Scale(float from, float to) {
  float elapsed = 0;
  while (elapsed < scaleTime) {
    co_await NextFrame();
    elapsed += world().clock().unscaledDelta();
    // The min ends the last step on the target: from 1 to 1.2 with a scaleTime of 0.2, an elapsed
    // time of 0.25 gives 1.2 and not 1.25.
    const float value = from + (to - from) * std::min(1.0f, elapsed / scaleTime);
    object().transform().scale = glm::vec3(value);
  }
}

void SimpleButtonAnimation::Hover() {
  ScaleTo(hoverScale);
  SetAllActive(hoverEffects, true);
}

void SimpleButtonAnimation::Normal() {
  ScaleTo(1.0f);
  SetAllActive(hoverEffects, false);
}

void SimpleButtonAnimation::Selected(bool state) { SetAllActive(selectedEffects, state); }

void SimpleButtonAnimation::Disable() {
  // Stopped first, since a running scale would overwrite the reset in its next step.
  StopRoutines();
  object().transform().scale = glm::vec3(1.0f);
}

void SimpleButtonAnimation::Click() {
  SetAllActive(clickEffects, true);
  if (playLibraryClip && !onClick.empty()) playLibraryClip(onClick);
}

void ButtonAnimationHelper::OnEnable() {
  if (!buttonAnimator) buttonAnimator = GetComponent<ScriptAnimation>();
  selectable = GetComponent<Selectable>();
  Selectable* control = selectable.get();
  // A missing control counts as not interactable and so gets the disabled look.
  interactable = control && control->IsInteractable();
  if (ScriptAnimation* look = buttonAnimator.get()) {
    if (interactable) {
      look->Normal();
    } else {
      look->Disable();
    }
  }
}

void ButtonAnimationHelper::OnFrame() {
  Selectable* control = selectable.get();
  const bool now = control && control->IsInteractable();
  // Only a change goes further; otherwise the look would be applied afresh each frame.
  if (now == interactable) return;
  interactable = now;
  if (ScriptAnimation* look = buttonAnimator.get()) {
    if (now) {
      look->Normal();
    } else {
      look->Disable();
    }
  }
}

void ButtonAnimationHelper::OnPointerEnter(const PointerEvent&) {
  // interactable is the value last stored by OnEnable or OnFrame, not asked anew.
  if (ScriptAnimation* look = buttonAnimator.get(); look && interactable) look->Hover();
}

void ButtonAnimationHelper::OnPointerExit(const PointerEvent&) {
  if (ScriptAnimation* look = buttonAnimator.get(); look && interactable) look->Normal();
}

void ButtonAnimationHelper::OnPointerClick(const PointerEvent&) {
  if (ScriptAnimation* look = buttonAnimator.get(); look && interactable) look->Click();
}

void FillingBarUI::OnEnable() {
  blinking = true;
  blinkTargetAlpha = 0;
  lerpValue = 0;
}

void FillingBarUI::SetBarValue(float current, float max) {
  Image* image = fill.get();
  if (!image) return;
  // A max of zero gives an empty bar instead of a division by zero.
  image->SetFillAmount(max != 0 ? current / max : 0.0f);
  const glm::vec4 colour = gradient.Evaluate(image->fillAmount);
  image->color = {colour.r, colour.g, colour.b, colour.a};
}

// Only stores the goal; OnFrame moves the bar towards it while lerp is on.
void FillingBarUI::SetLerpValue(float current, float max) { lerpValue = max != 0 ? current / max : 0.0f; }

void FillingBarUI::OnFrame() {
  Image* image = fill.get();
  if (!image) return;
  const float dt = world().clock().delta();
  if (lerp) {
    // Closes a share of the remaining gap: at fill 0.2, goal 1.0, lerpSpeed 5 and dt 0.02 the
    // share is 0.1 and the fill becomes 0.28. The clamp keeps a long frame from overshooting.
    image->SetFillAmount(image->fillAmount + (lerpValue - image->fillAmount) * std::clamp(lerpSpeed * dt, 0.0f, 1.0f));
    const glm::vec4 colour = gradient.Evaluate(image->fillAmount);
    image->color = {colour.r, colour.g, colour.b, colour.a};
  }
  if (!blink) return;
  if (image->fillAmount <= blinkThreshold) {
    blinking = true;
    const float target = static_cast<float>(blinkTargetAlpha);
    const float step = blinkSpeed * dt;
    float alpha = image->color.a;
    // Lands exactly on the target, so the equality test below works for floats: alpha 0.95 with
    // target 1 and step 0.1 becomes 1, and the target turns to 0.
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    image->color.a = alpha;
    if (alpha == target) blinkTargetAlpha = 1 - blinkTargetAlpha;
  } else if (blinking) {
    // Cleared so that this branch runs once after the fill leaves the blinking range, not each
    // frame.
    blinking = false;
    const glm::vec4 colour = gradient.Evaluate(image->fillAmount);
    image->color = {colour.r, colour.g, colour.b, 1.0f};
    image->color = {colour.r, colour.g, colour.b, colour.a};
  }
}

void ScrollControl::OnCreate() {
  if (!scrollRect) scrollRect = GetComponent<ScrollView>();
  if (!gridLayoutGroup)
    if (ScrollView* view = scrollRect.get(); view && view->content)
      gridLayoutGroup = view->content->GetComponent<GridLayout>();
  // No column count equals -1, so OnFrame waits until SetHorzElements has been called.
  horzElementsCount = -1;
}

void ScrollControl::SetHorzElements(int count) {
  const GridLayout* grid = gridLayoutGroup.get();
  const int rows = grid ? std::max(1, grid->constraintCount) : 1;
  // Rounds up: 7 elements in 3 rows give (7 + 2) / 3 = 3 columns.
  horzElementsCount = (count + rows - 1) / rows;
}

void ScrollControl::ClearContent() {
  ScrollView* view = scrollRect.get();
  RectTransform* content = view ? view->content.get() : nullptr;
  if (!content) return;
  for (const auto& child : content->object().children()) child->Destroy();
  // Undoes the left pivot that OnFrame sets when there are several pages.
  content->pivot = {0.5f, 0.5f};
  view->SetHorizontalNormalizedPosition(0);
}

// Pages hold whole cells, at least one. With a view of 350, cells of 100 and content of 610, a
// page is 300 wide, the first estimate is 3 pages and the largest offset is 260. The starts are 0
// and then 260, because 300 would run past the end, which leaves 2 pages.
void ScrollControl::ComputePages(float contentWidth, float viewWidth, float cell) {
  scrollViewWidth = viewWidth;
  const int perPage = cell > 0 ? static_cast<int>(std::floor(viewWidth / cell)) : 1;
  pageSize = perPage < 2 ? cell : cell * static_cast<float>(perPage);
  numberOfPages = pageSize > 0 ? static_cast<int>(std::ceil(contentWidth / pageSize)) : 1;
  pages.clear();
  const float maxOffset = std::max(0.0f, contentWidth - viewWidth);
  for (int i = 0; i < numberOfPages; ++i) {
    const float start = pageSize * static_cast<float>(i);
    if (start > maxOffset) {
      pages.push_back(maxOffset);
      break;
    }
    pages.push_back(start);
  }
  numberOfPages = static_cast<int>(pages.size());
}

void ScrollControl::OnFrame() {
  ScrollView* view = scrollRect.get();
  const GridLayout* grid = gridLayoutGroup.get();
  RectTransform* content = view ? view->content.get() : nullptr;
  const RectTransform* viewport = view ? view->viewRect() : nullptr;
  if (!content || !grid || !viewport) return;
  const int rows = std::max(1, grid->constraintCount);
  const int columns = (static_cast<int>(content->object().children().size()) + rows - 1) / rows;
  const float contentWidth = content->LocalRect().size().x;
  // Waits until the children fill the announced number of columns and the layout has given the
  // content a width.
  if (horzElementsCount != columns || contentWidth <= 0) return;
  ComputePages(contentWidth, viewport->LocalRect().size().x, grid->cellSize.x + grid->spacing.x);
  const bool several = numberOfPages > 1;
  if (SceneObject* arrow = rightArrow.get()) arrow->SetActive(several);
  if (SceneObject* arrow = leftArrow.get()) arrow->SetActive(several);
  // Puts the pivot on the left edge, from which the page offsets are counted.
  if (several) content->pivot = {0.0f, 0.5f};
  // The pages are computed once; new content needs the component enabled again.
  SetEnabled(false);
}

void ScrollControl::MoveToNextPage(bool right) {
  ScrollView* view = scrollRect.get();
  RectTransform* content = view ? view->content.get() : nullptr;
  if (!content || pages.empty()) return;
  // The content moves left as the view moves right, hence the minus sign. A pull beyond the left
  // end counts as 0.
  const float x = std::max(-content->anchoredPosition.x, 0.0f);
  const int last = static_cast<int>(pages.size()) - 1;
  int target = 0;  // beyond every page start
  for (int i = 0; i <= last; ++i) {
    // Between two starts: with pages 0, 300, 600 and x = 400, right goes to 600 and left to 300.
    if (pages[i] > x) {
      target = right ? i : std::max(0, i - 1);
      break;
    }
    // An exact match is expected after an earlier move, which set this very value. From here the
    // ends wrap round: left from the first page goes to the last, and right from the last goes to
    // the first. The min keeps a single page on itself.
    if (pages[i] == x) {
      if (i == 0) {
        target = right ? std::min(1, last) : last;
      } else if (i == last) {
        target = right ? 0 : last - 1;
      } else {
        target = right ? i + 1 : i - 1;
      }
      break;
    }
  }
  content->anchoredPosition.x = -pages[target];
}

void ScrollForMore::OnFrame() {
  ScrollView* view = scrollRect.get();
  SceneObject* hint = container.get();
  if (!view || !hint) return;
  const RectTransform* content = view->content.get();
  const RectTransform* viewport = view->viewRect();
  if (!content || !viewport) return;
  const float viewHeight = viewport->LocalRect().size().y;
  // With a viewportSizePercent of 20 and a view of 500, the content must be taller than 600 for
  // the hint to show.
  if (!(content->LocalRect().size().y > viewHeight * (1.0f + viewportSizePercent / 100.0f))) {
    hint->SetActive(false);
    return;
  }
  const float p = view->verticalNormalizedPosition();
  RectTransform* rect = rectTransform.get();
  RectTransform* pointer = arrow.get();
  // Both parts of anchors are vertical: x is the lower anchor and y the upper. The direction
  // stored here is the one MoveOneStep follows.
  auto place = [&](glm::vec2 anchors, float degrees, int towards) {
    if (rect) {
      rect->anchorMin.y = anchors.x;
      rect->anchorMax.y = anchors.y;
    }
    if (pointer) pointer->object().transform().rotation = glm::quat(glm::vec3(0.0f, 0.0f, glm::radians(degrees)));
    direction = towards;
  };
  // Between the two limits neither branch runs, so the hint keeps its last place and direction.
  if (p <= 1.0f - scrollThreshold) {
    place(anchorPositionTop, 90.0f, 1);
  } else if (p >= scrollThreshold) {
    place(anchorPositionBottom, -90.0f, -1);
  }
  if (pointer) pointer->object().SetActive(useArrow);
  if (SceneObject* words = text.get()) words->SetActive(!useArrow);
  hint->SetActive(true);
}

void ScrollForMore::MoveOneStep() {
  ScrollView* view = scrollRect.get();
  if (!useAsButton || !view) return;
  const RectTransform* content = view->content.get();
  const RectTransform* viewport = view->viewRect();
  if (!content || !viewport) return;
  const float contentHeight = content->LocalRect().size().y;
  if (contentHeight <= 0) return;
  // A view of 500 over content of 2000 gives a step of 0.25, signed by direction.
  const float step = viewport->LocalRect().size().y / contentHeight * static_cast<float>(direction);
  view->SetVerticalNormalizedPosition(std::clamp(view->verticalNormalizedPosition() + step, 0.0f, 1.0f));
}

// Taken once, before the first move; read again later, it would drift along with the object.
void CircleCircumferenceMovement::OnFirstFrame() { center = object().transform().position + centerOffset; }

void CircleCircumferenceMovement::OnFrame() {
  const float dt = world().clock().delta();
  // fmod keeps the angle within one turn either way, so it does not grow until float precision
  // suffers.
  angle = std::fmod(angle + (clockwise ? speed : -speed) * dt, twoPi);
  Transform& transform = object().transform();
  transform.position = center + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
  if (speed != 0) {
    const glm::vec2 up =
        clockwise ? glm::vec2(-std::sin(angle), std::cos(angle)) : glm::vec2(std::sin(angle), -std::cos(angle));
    // This is the turn that brings the y axis onto up: (0, 1) gives 0 and (-1, 0) gives 90
    // degrees.
    transform.rotation = glm::quat(glm::vec3(0.0f, 0.0f, std::atan2(-up.x, up.y)));
  }
}

std::array<glm::vec2, 4> RectanglePerimeterMovement::Corners() const {
  const RectTransform* own = GetComponent<RectTransform>();
  return own ? own->CanvasCorners() : std::array<glm::vec2, 4>{};
}

void RectanglePerimeterMovement::PlaceTarget(glm::vec2 canvasPoint) {
  if (RectTransform* moved = target.get()) PlacePivotAt(*moved, canvasPoint);
}

void RectanglePerimeterMovement::OnFirstFrame() {
  // Used as an index into the four corners, so a value outside 0 to 3 becomes 0.
  currentSegment = startCorner >= 0 && startCorner <= 3 ? startCorner : 0;
  segmentProgress = 0;
  PlaceTarget(Corners()[currentSegment]);
}

void RectanglePerimeterMovement::OnFrame() {
  // Read each frame, so the path follows a rectangle that moves or changes size.
  const auto corners = Corners();
  // Adding 3 modulo 4 steps back by one without going negative: 0 becomes 3.
  const int next = clockwise ? (currentSegment + 1) % 4 : (currentSegment + 3) % 4;
  const glm::vec2 from = corners[currentSegment], to = corners[next];
  const float length = glm::length(to - from);
  // Dividing by the edge's length keeps the speed equal on long and short edges: speed 100, a
  // delta of 0.02 and a length of 400 add 0.005.
  if (length > 0) segmentProgress += speed * world().clock().delta() / length;
  PlaceTarget(glm::mix(from, to, std::clamp(segmentProgress, 0.0f, 1.0f)));
  if (segmentProgress >= 1) {
    currentSegment = next;
    // Progress beyond 1 is dropped, so the next edge starts exactly at its corner.
    segmentProgress = 0;
  }
}

}  // namespace crankels
