#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/touch_driver.h"
#include "host/app/game_app.h"

namespace crankels {

// What a step of the walk has to hand: the running game and the finger that plays it.
struct WalkContext {
  GameApp& game;
  Player& player;
};

// One screen of the game that `playtest shots` photographs and checks. The walk loads `scene` afresh, then
// `open` brings the screen up by touch (or by what the scene's own code calls) and says why when it cannot;
// `leave`, when set, closes it again by touch, so a screen that no finger can leave fails too.
struct WalkStep {
  std::string scene;
  std::string what;  // names the picture: <scene>_<what>_<language>_<WxH>.png
  std::function<bool(WalkContext&, std::string& error)> open;
  std::function<bool(WalkContext&, std::string& error)> leave;
};

// Every screen the game has so far, in the order they are visited. Each scene lists its screens in a file of its
// own, screen_walk_<scene>.cpp; a new screen is one more entry there.
std::vector<WalkStep> GameWalk();
// The tutorial's lessons (tutorial_walk.cpp).
void AddTutorialWalk(std::vector<WalkStep>& steps);
// A newcomer's touches through the whole tutorial, from its scene's opening to the level menu it ends in.
bool PlayTutorialThrough(WalkContext& walk, std::string& error);

}  // namespace crankels
