/*
 * Checks the animation files that ship with the game, then feeds broken texts to ParseController
 * and ParseRig and compares the errors they throw. Each broken text carries one fault, and its
 * error must give the file, the path to the field and the reason. The last test tries names that
 * point outside the library's folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/animation/animation_content.h"

namespace crankels {
namespace {

std::filesystem::path AnimationFolder() {
  // Without the variable the folder is taken relative to the working directory, so the test must
  // then run from the directory that holds content.
  const char* content = std::getenv("CRANKELS_CONTENT");
  return std::filesystem::path(content ? content : "content") / "animation";
}

TEST(AnimationContentTest, TheShippedFilesLoad) {
  AnimationLibrary library(AnimationFolder());
  // Compared with an empty list rather than tested for emptiness, so that a failure prints each
  // fault found.
  EXPECT_EQ(library.CheckAll(), std::vector<std::string>{});
  const auto controller = library.LoadController("controllers/example_walker");
  // Asserted, because the lines below index into the states and would read past the end of a
  // shorter list.
  ASSERT_EQ(controller->states.size(), 4u);
  EXPECT_EQ(controller->states[controller->initialState].name, "Idle");
  EXPECT_EQ(controller->states[2].clip->events.at(0).operation, "DealDamage");
  // The pointers are compared, not the contents: a second load must return the same object.
  EXPECT_EQ(library.LoadController("controllers/example_walker"), controller) << "read once, then shared";
}

TEST(AnimationContentTest, EveryFaultNamesItsFileAndField) {
  const std::string rig = R"({ "clips": { "Idle": { "tracks": [] } } })";
  struct Case {
    const char* what;
    // Holds the text to parse. The rig cases further down reuse this struct and put a rig's text
    // here.
    std::string controller;
    std::string expected;
  };
  const Case cases[] = {
      {"not JSON", R"({ "states": )", "walker.json: (file): not valid JSON"},
      {"unknown key", R"({ "states": { "Idle": { "clips": "Idle" } } })",
       "walker.json: states.Idle.clips: is not a field"},
      {"no states", R"({ "states": {} })", "walker.json: states: a controller needs at least one state"},
      {"unknown clip", R"({ "rig": "r", "states": { "Idle": { "clip": "Dance" } } })",
       "walker.json: states.Idle.clip: rig 'r' has no clip 'Dance'"},
      {"unknown rig", R"({ "rig": "nothing", "states": { "Idle": {} } })", "walker.json: rig: names no rig"},
      {"unknown state",
       R"({ "states": { "Idle": {} }, "transitions": [{ "from": "Idle", "to": "Run", "exitTime": 1 }] })",
       "walker.json: transitions[0].to: names no state 'Run'"},
      {"a trigger waited on as false",
       R"({ "parameters": { "Attack": "Trigger" }, "states": { "Idle": {} },
            "transitions": [{ "from": "Any", "to": "Idle", "when": { "Attack": false } }] })",
       "walker.json: transitions[0].when.Attack: a trigger can only be waited for"},
      {"a transition taken at once for ever",
       R"({ "states": { "Idle": {} }, "transitions": [{ "from": "Idle", "to": "Idle" }] })",
       "walker.json: transitions[0]: a transition needs a condition or an exit time"},
      {"a kind of parameter", R"({ "parameters": { "Speed": "Float" }, "states": { "Idle": {} } })",
       "walker.json: parameters.Speed: 'Float' is not a kind of parameter"},
  };
  // Only the name r leads to a rig. Any other gives null, which ParseController must turn into an
  // error about the rig field.
  const auto rigs = [&](std::string_view name) -> std::shared_ptr<const Rig> {
    return name == "r" ? ParseRig(rig, "r.json", "r") : nullptr;
  };
  for (const Case& c : cases) {
    try {
      ParseController(c.controller, "walker.json", "walker", rigs);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const AnimationContentError& error) {
      // The expected text is looked for inside the message, so the parser may add detail after it,
      // as with the JSON error.
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << c.what << ": " << error.what();
    }
  }

  // A key is a pair of time and value, so keys[0][1] in a message means the value of the first
  // key, while keys[1] alone means the whole second key.
  const Case rigCases[] = {
      {"keys out of order",
       R"({ "clips": { "A": { "tracks": [{ "property": "Position", "keys": [[1, [0,0,0]], [0.5, [0,0,0]]] }] } } })",
       "rig.json: clips.A.tracks[0].keys[1]: keys must come in time order"},
      {"a position of two numbers",
       R"({ "clips": { "A": { "tracks": [{ "property": "Position", "keys": [[0, [1, 2]]] }] } } })",
       "rig.json: clips.A.tracks[0].keys[0][1]: must be a list of 3 numbers"},
      {"an unknown property", R"({ "clips": { "A": { "tracks": [{ "property": "Colour", "keys": [[0, 1]] }] } } })",
       "rig.json: clips.A.tracks[0].property: 'Colour' is not a property"},
      {"an event past the end", R"({ "clips": { "A": { "length": 1, "events": [{ "time": 2, "call": "Hit" }] } } })",
       "rig.json: clips.A.length: a key or an event at 2 lies past the end"},
      {"a bad colour", R"({ "clips": { "A": { "tracks": [{ "property": "Tint", "keys": [[0, "#ff"]] }] } } })",
       "rig.json: clips.A.tracks[0].keys[0][1]: a colour is"},
  };
  for (const Case& c : rigCases) {
    try {
      ParseRig(c.controller, "rig.json", "rig");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const AnimationContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << c.what << ": " << error.what();
    }
  }
}

TEST(AnimationContentTest, ANameCannotLeaveTheAnimationFolder) {
  AnimationLibrary library(AnimationFolder());
  // This path leads back into the same folder and must still be refused: a name may not climb out,
  // wherever it ends.
  EXPECT_THROW(library.LoadRig("../animation/rigs/example_walker"), AnimationContentError);
  // Joining an absolute path to a folder drops the folder, so such a name has to be refused before
  // it is joined.
  EXPECT_THROW(library.LoadRig("/etc/passwd"), AnimationContentError);
}

}  // namespace
}  // namespace crankels
