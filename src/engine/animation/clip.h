#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <variant>
#include <vector>

namespace crankels {

// What a clip's track changes on its target object.
enum class TrackProperty {
  Position,  // local position
  Rotation,  // local rotation, as angles in degrees about x, y and z
  Scale,     // local scale
  Tint,      // colour with alpha, through the object's AnimatedProperties
  Sprite,    // the sprite's name, through the object's AnimatedProperties; it switches, it never blends
};

// The value an operation is called with: nothing, a whole number, a number or a text.
using OperationArgument = std::variant<std::monostate, int, float, std::string>;

// One animated property of one object below the animated one, found by a path of names ("Body/Arm"; empty
// for the animated object itself). Keys are sorted by time; between two keys the value goes in a straight
// line, before the first and after the last it holds.
struct Track {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  std::vector<float> times;
  std::vector<glm::vec4> values;     // every property but Sprite
  std::vector<std::string> sprites;  // Sprite only

  glm::vec4 Sample(float time) const;
  const std::string& SpriteAt(float time) const;
  // The same, starting the search for the key from the one found last time: a clip that plays on finds it
  // there or just after it. The key found is written back.
  glm::vec4 Sample(float time, std::size_t& key) const;
  const std::string& SpriteAt(float time, std::size_t& key) const;
};

// A call made when the playing clip passes a moment of it.
struct ClipEvent {
  float time = 0;
  std::string operation;
  OperationArgument argument;
};

// A keyframed clip: tracks, events in time order, a length in seconds and whether it loops.
struct Clip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;
};

}  // namespace crankels
