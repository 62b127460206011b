/*
 * Feeds the credits roll from a queue. BeginCredits fills the queue from the file and starts the
 * first line; after that the lines themselves call SpawnNext for the next one and CallbackDeleted
 * when they leave. When the count of unfinished lines reaches zero, EndListeners is raised, and
 * End, subscribed on the first frame, begins again. The lines reach the roll through the static
 * instance.
 */
#include "game/film/credits.h"

#include <algorithm>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/film/credit_line_instance.h"

namespace crankels {

void Credits::OnCreate() { instance_ = Handle<Credits>(this); }

void Credits::OnDestroy() {
  // Cleared only while it still points here, so a roll created later keeps its place.
  if (instance_.get() == this) instance_ = nullptr;
}

void Credits::OnFirstFrame() {
  if (playOnAwake) BeginCredits();
  // This subscription is what makes the roll repeat.
  Keep(EndListeners.Subscribe([this](Credits& roll) { End(roll); }));
}

void Credits::BeginCredits() {
  if (started) return;
  // The lower bound keeps the lines moving, since each waits for the one before it to rise: a
  // speed of 0 becomes 10.
  speed = std::clamp(speed, 10, 1000);
  const RectTransform* place = GetComponent<RectTransform>();
  height = place ? static_cast<int>(place->size().y) : 0;
  lines.clear();
  const ContentLibrary* content = world().service<ContentLibrary>();
  const std::optional<std::string> text = content ? content->ReadText(creditsFile) : std::nullopt;
  if (!text) {
    Log::Error("{}: the credits cannot be read", creditsFile);
  } else {
    std::string error;
    std::vector<CreditLine> read = ReadCreditLines(*text, error);
    if (!error.empty()) Log::Error("{}: {}", creditsFile, error);
    lines.assign(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  }
  started = true;
  // Must be set before SpawnNext, which may already count lines off when it skips a kind.
  count = static_cast<int>(lines.size());
  SpawnNext();
}

const TemplateRef& Credits::TemplateFor(CreditType type) const {
  switch (type) {
    case CreditType::Title:
      return titleTemplate;
    case CreditType::SingleColumn:
      return singleColumnTemplate;
    case CreditType::TwoColumns:
      return twoColumnsTemplate;
    case CreditType::Image:
      return imageTemplate;
    case CreditType::EmptySpace:
      return emptySpaceTemplate;
    case CreditType::TwoColumnsHeader:
      return twoColumnsHeaderTemplate;
    case CreditType::DoubleHeader:
      return doubleHeaderTemplate;
    case CreditType::TwoImages:
      return twoImagesTemplate;
    case CreditType::Subtitle:
      return subtitleTemplate;
  }
  // Reached only by a value outside the named kinds.
  return twoColumnsTemplate;
}

// Starts one line and returns; the loop goes round again only for lines that could not be made.
void Credits::SpawnNext() {
  while (!lines.empty()) {
    const CreditLine line = std::move(lines.front());
    lines.pop_front();
    const TemplateRef& from = TemplateFor(line.type);
    SceneObject* made = from.empty() ? nullptr : from.Instantiate(world(), &object());
    CreditLineInstance* instance = made ? made->GetComponent<CreditLineInstance>() : nullptr;
    if (instance) {
      instance->Go(line.data, line.data2, line.data3, line.data4, height, static_cast<float>(speed), fadeTime);
      return;
    }
    // A kind without a working template is skipped, so the roll neither stalls nor ends early.
    Log::Error("credits: no line template for the kind '{}'", CreditLine::TypeToText(static_cast<int>(line.type)));
    // The object may exist without a line component; it is removed so it does not stay in the
    // roll.
    if (made) made->Destroy();
    CallbackDeleted();
  }
}

void Credits::End(Credits&) {
  // BeginCredits returns at once while this is set, so it must be cleared first.
  started = false;
  lines.clear();
  BeginCredits();
}

// Waiting lines count too, so a moment with nothing on screen does not end the roll. With three
// entries the count goes 2, 1, 0 and the third call raises the event.
void Credits::CallbackDeleted() {
  --count;
  if (count <= 0) EndListeners.Raise(*this);
}

}  // namespace crankels
