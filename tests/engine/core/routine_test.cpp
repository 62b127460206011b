/*
 * Tests routines stepped by hand with scaled and unscaled time, the frame clock, the seeded random
 * source, and events whose listeners change the list while it is being raised. A routine runs to
 * its first wait when it is made, then moves on through Step.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/random.h"

namespace crankels {
namespace {

Routine Steps(std::vector<int>& log) {
  log.push_back(1);
  co_await NextFrame();
  log.push_back(2);
  co_await Seconds(0.25f);
  log.push_back(3);
}

TEST(RoutineTest, FirstStepRunsAtOnceAndWaitsCountScaledTime) {
  std::vector<int> log;
  Routine routine = Steps(log);
  EXPECT_EQ(log, std::vector<int>({1}));
  // Step takes scaled time first, unscaled second. This one passes the NextFrame and starts the
  // 0.25 second wait without counting toward it: the later steps add 0.1, 0 and 0.1, which is 0.2
  // and too little, then 0.3, which ends it.
  routine.Step(0.1f, 0.1f);
  EXPECT_EQ(log, std::vector<int>({1, 2}));
  routine.Step(0.1f, 0.1f);
  routine.Step(0.0f, 0.1f);  // paused: scaled time stands still
  routine.Step(0.1f, 0.1f);
  EXPECT_EQ(log.size(), 2u);
  routine.Step(0.1f, 0.1f);
  EXPECT_EQ(log, std::vector<int>({1, 2, 3}));
  EXPECT_TRUE(routine.done());
}

Routine Child(int& value) {
  co_await NextFrame();
  value = 7;
}

Routine Parent(int& value, bool& after) {
  co_await Child(value);
  after = value == 7;
}

TEST(RoutineTest, AwaitedRoutineRunsAsChild) {
  int value = 0;
  bool after = false;
  Routine routine = Parent(value, after);
  EXPECT_FALSE(after);
  routine.Step(0.02f, 0.02f);
  EXPECT_TRUE(after);
  EXPECT_TRUE(routine.done());
}

Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("broken");
}

TEST(RoutineTest, ErrorReachesTheStepper) {
  Routine routine = Throws();
  EXPECT_THROW(routine.Step(0.02f, 0.02f), std::runtime_error);
}

TEST(ClockTest, CapsLongFramesAndScales) {
  Clock clock;
  clock.SetTimeScale(0.5f);
  clock.Advance(3.0f);
  // The cap comes before the scale: 3 seconds shrink to maxDelta, then half of that is the scaled
  // delta.
  EXPECT_FLOAT_EQ(clock.unscaledDelta(), Clock::maxDelta);
  EXPECT_FLOAT_EQ(clock.delta(), Clock::maxDelta * 0.5f);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int value = a.Range(-3, 3);
    EXPECT_EQ(value, b.Range(-3, 3));
    EXPECT_GE(value, -3);
    EXPECT_LE(value, 3);
    const float unit = a.Unit();
    // Drawn and dropped to keep b at the same place in its sequence as a.
    b.Unit();
    EXPECT_GE(unit, 0.0f);
    EXPECT_LT(unit, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(EventTest, ListenerMayUnsubscribeItselfAndOthersDuringRaise) {
  Event<int> event;
  std::vector<int> heard;
  Subscription second;
  // On the first raise, first records 1 and cancels second before its turn, so 101 is not heard.
  // late joins during that raise and is first called by the next one, giving 202. That leaves
  // adder and late.
  Subscription first = event.Subscribe([&](int value) {
    heard.push_back(value);
    first.Cancel();
    second.Cancel();
  });
  second = event.Subscribe([&](int value) { heard.push_back(100 + value); });
  Subscription late;
  Subscription adder = event.Subscribe([&](int) {
    if (!late.active()) late = event.Subscribe([&](int value) { heard.push_back(200 + value); });
  });
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(heard, std::vector<int>({1, 202}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST(EventTest, ListenerThatSubscribesOthersRunsOnUntouched) {
  // Adding listeners grows the list while the adder runs, and the event may go while it is raised: neither
  // moves or frees what the running listener holds.
  auto event = std::make_unique<Event<int>>();
  std::vector<Subscription> added;
  std::vector<std::string> heard;
  // At 48 characters the text is too long for the string's inline buffer, so it lives on the heap,
  // and the closure's copy would be lost if the listener were freed while it runs.
  const std::string name(48, 'a');
  Subscription ender = event->Subscribe([&](int value) {
    if (value == 2) event.reset();
  });
  Subscription adder = event->Subscribe([&, name](int value) {
    if (added.empty())
      for (int i = 0; i < 32; ++i)
        added.push_back(event->Subscribe([&heard, i](int) { heard.push_back(std::to_string(i)); }));
    heard.push_back(name + std::to_string(value));
  });
  event->Raise(1);
  ASSERT_EQ(heard, std::vector<std::string>({name + "1"}));
  event->Raise(2);
  // The event is destroyed at the start of the second raise, yet the later listeners still hear
  // it: one line from the first raise, then the adder's and the 32 others.
  ASSERT_EQ(heard.size(), 2u + 32u);
  EXPECT_EQ(heard[1], name + "2");
  EXPECT_EQ(heard.back(), "31");
  EXPECT_FALSE(event);
}

TEST(EventTest, SubscriptionOutlivingEventIsHarmless) {
  Subscription subscription;
  {
    Event<> event;
    subscription = event.Subscribe([] {});
  }
  subscription.Cancel();
  SUCCEED();
}

}  // namespace
}  // namespace crankels
