/*
 * Checks how browser input becomes engine input. The pointer tests feed made-up touch and mouse
 * events into a DomPointers, which remembers what is down and writes samples to an InputQueue;
 * taking the queue empties it, so each look sees only what came since the last. The key and
 * language tests are plain tables of input and expected answer.
 */
#include <gtest/gtest.h>

#include "host/web/dom_input.h"

namespace crankels {
namespace {

std::vector<PointerSample> Pointers(InputQueue& queue) {
  std::vector<PointerSample> samples;
  // std::get throws when an event holds something other than a pointer sample, so a stray event
  // fails the test here.
  for (const InputEvent& event : queue.Take()) samples.push_back(std::get<PointerSample>(event));
  return samples;
}

TEST(DomPointers, FingersGetSmallIdsAndPixelsFromTheBottomLeft) {
  InputQueue queue;
  DomPointers pointers;
  const glm::ivec2 screen{1600, 720};
  // Page coordinates grow downwards and are scaled by the pixel ratio: {100, 50} at 2 is 200 from
  // the left and 720 - 100 = 620 from the bottom.
  pointers.Touch(91234, DomPointerPhase::Began, {100, 50}, 2, screen, queue);
  pointers.Touch(-7, DomPointerPhase::Began, {300, 100}, 2, screen, queue);
  pointers.Touch(91234, DomPointerPhase::Moved, {110, 40}, 2, screen, queue);
  pointers.Touch(91234, DomPointerPhase::Moved, {110, 40}, 2, screen, queue);  // no movement: nothing
  pointers.Touch(91234, DomPointerPhase::Ended, {110, 40}, 2, screen, queue);
  pointers.Touch(-7, DomPointerPhase::Canceled, {300, 100}, 2, screen, queue);
  const auto samples = Pointers(queue);
  ASSERT_EQ(samples.size(), 5u);
  EXPECT_EQ(samples[0].id, 1);
  EXPECT_EQ(samples[0].position, glm::vec2(200, 620));
  EXPECT_EQ(samples[1].id, 2);
  EXPECT_EQ(samples[2].phase, PointerPhase::Moved);
  // (220, 640) less (200, 620): moving up the page gives a positive y.
  EXPECT_EQ(samples[2].delta, glm::vec2(20, 20));
  EXPECT_EQ(samples[3].phase, PointerPhase::Ended);
  EXPECT_EQ(samples[4].id, 2);
  EXPECT_EQ(samples[4].phase, PointerPhase::Canceled);
  EXPECT_EQ(pointers.down(), 0);
}

TEST(DomPointers, UnknownAndRepeatedFingersNeverReachTheEngineUnpaired) {
  InputQueue queue;
  DomPointers pointers;
  const glm::ivec2 screen{800, 360};
  pointers.Touch(5, DomPointerPhase::Moved, {1, 1}, 1, screen, queue);  // never went down
  pointers.Touch(5, DomPointerPhase::Ended, {1, 1}, 1, screen, queue);
  EXPECT_TRUE(queue.empty());
  pointers.Touch(5, DomPointerPhase::Began, {1, 1}, 1, screen, queue);
  pointers.Touch(5, DomPointerPhase::Began, {2, 2}, 1, screen, queue);  // a lost end: the first is ended
  const auto samples = Pointers(queue);
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[1].phase, PointerPhase::Ended);
  EXPECT_EQ(samples[1].id, samples[0].id);
  EXPECT_EQ(samples[2].phase, PointerPhase::Began);
  // The second press gets a fresh id, so the two strokes can't be joined into one.
  EXPECT_NE(samples[2].id, samples[0].id);
}

TEST(DomPointers, GoingToTheBackgroundCancelsEveryPointer) {
  InputQueue queue;
  DomPointers pointers;
  pointers.Mouse(DomPointerPhase::Began, {10, 10}, 1, {100, 100}, queue);
  pointers.Touch(3, DomPointerPhase::Began, {20, 20}, 1, {100, 100}, queue);
  // Throws the two presses away, so that only the cancels are counted below.
  queue.Take();
  pointers.CancelAll(queue);
  const auto samples = Pointers(queue);
  ASSERT_EQ(samples.size(), 2u);
  for (const auto& sample : samples) EXPECT_EQ(sample.phase, PointerPhase::Canceled);
  EXPECT_EQ(samples[0].id, DomPointers::mouseId);
  pointers.Mouse(DomPointerPhase::Ended, {10, 10}, 1, {100, 100}, queue);  // its release comes too late
  EXPECT_TRUE(queue.empty());
}

TEST(KeyFromDom, NamesTheKeysTheGameReads) {
  // The key's value decides, not its place on the keyboard: Q on the code KeyA, as on a French
  // layout, is Q. Keypad digits count as digits, and what has no Key of its own is Other.
  const struct {
    const char* key;
    const char* code;
    Key expected;
  } cases[] = {{"a", "KeyA", Key::A},
               {"Q", "KeyA", Key::Q},
               {"7", "Digit7", Key::Digit7},
               {"1", "Numpad1", Key::Digit1},
               {"Enter", "Enter", Key::Enter},
               {"Backspace", "", Key::Backspace},
               {" ", "Space", Key::Space},
               {"Escape", "Escape", Key::Escape},
               {"ArrowLeft", "ArrowLeft", Key::Left},
               {"é", "Quote", Key::Other},
               {"Unidentified", "", Key::Other}};
  for (const auto& test : cases) EXPECT_EQ(KeyFromDom(test.key, test.code), test.expected) << test.key;
}

TEST(LanguageFromTag, ReadsTheLanguageOfATag) {
  EXPECT_EQ(LanguageFromTag("es-ES"), "Spanish");
  EXPECT_EQ(LanguageFromTag("ES"), "Spanish");
  EXPECT_EQ(LanguageFromTag("en_GB"), "English");
  // A language without a translation and an empty tag both fall back to English.
  EXPECT_EQ(LanguageFromTag("ja"), "English");
  EXPECT_EQ(LanguageFromTag(""), "English");
}

}  // namespace
}  // namespace crankels
