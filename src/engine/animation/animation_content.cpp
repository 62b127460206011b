/*
 * Reads rigs and animator controllers from JSON text into objects ready to play, and stops at the
 * first fault with an exception that names the file and the field. A Reader carries the file name
 * through the parsing functions and does the basic type and range checks. A rig yields clips by
 * name; a controller takes its clips from a rig and turns the names of states and parameters into
 * indices, so those lists must be filled before the transitions are read. AnimationLibrary finds
 * the files, keeps what it has loaded by name, and can check a whole folder.
 */
#include "engine/animation/animation_content.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace crankels {
namespace {

using Json = nlohmann::ordered_json;

// Accepted as the "from" of a transition. ReadStates refuses it as a state name, so the word
// cannot mean two things.
constexpr std::string_view anyStateName = "Any";

// Walks one file and names the field of every fault it finds.
class Reader {
 public:
  // The name is copied, so the reader does not depend on the caller's text staying alive.
  explicit Reader(std::string_view file) : file_(file) {}

  // Being noreturn, it may end a function that returns a value, as in PropertyNamed and
  // ReadArgument. A message reads like "hero.jsonc: clips.Run.loop: must be true or false".
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    throw AnimationContentError(fmt::format("{}: {}: {}", file_, field, message));
  }

  Json Parse(std::string_view text) const {
    try {
      // The arguments after the text are no callback, exceptions on, and comments ignored. With
      // exceptions on, a syntax error reaches the catch below and leaves as the same exception
      // type as other faults.
      return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& error) {
      Fail("(file)", fmt::format("not valid JSON: {}", error.what()));
    }
  }

  void Object(const Json& value, const std::string& field) const {
    if (!value.is_object()) Fail(field, "must be an object");
  }

  // Refuses unknown keys, so a misspelt optional field is reported instead of quietly leaving its
  // default. Missing keys are not noticed here; callers test for the ones they need.
  void OnlyKeys(const Json& value, const std::string& field, std::initializer_list<std::string_view> keys) const {
    Object(value, field);
    for (const auto& [key, unused] : value.items())
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(Join(field, key), "is not a field of this kind");
  }

  // The bound is inclusive, so a low of 0 accepts 0 and refuses -0.1. The default bound serves
  // fields that may be negative.
  float Number(const Json& value, const std::string& field, float low = -1e30f) const {
    if (!value.is_number()) Fail(field, "must be a number");
    const float number = value.get<float>();
    if (number < low) Fail(field, fmt::format("must be at least {}", low));
    return number;
  }

  std::string Text(const Json& value, const std::string& field) const {
    // The type is tested first because get<std::string> throws the JSON library's own exception on
    // another type, which would carry no field name.
    if (!value.is_string() || value.get<std::string>().empty()) Fail(field, "must be a text that is not empty");
    return value.get<std::string>();
  }

  bool Flag(const Json& value, const std::string& field) const {
    if (!value.is_boolean()) Fail(field, "must be true or false");
    return value.get<bool>();
  }

  // Components beyond the list stay 0, so [1, 2, 3] gives (1, 2, 3, 0). The upper count must not
  // exceed 4, the size of the result.
  glm::vec4 Numbers(const Json& value, const std::string& field, std::size_t least, std::size_t most) const {
    if (!value.is_array() || value.size() < least || value.size() > most)
      Fail(field, least == most ? fmt::format("must be a list of {} numbers", least)
                                : fmt::format("must be a list of {} to {} numbers", least, most));
    glm::vec4 numbers(0.0f);
    for (std::size_t i = 0; i < value.size(); ++i) numbers[static_cast<int>(i)] = Number(value[i], Index(field, i));
    return numbers;
  }

  // An empty field means the root of the file: "" and "clips" give "clips", while "clips" and
  // "Run" give "clips.Run".
  static std::string Join(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : fmt::format("{}.{}", field, key);
  }
  static std::string Index(const std::string& field, std::size_t index) { return fmt::format("{}[{}]", field, index); }

 private:
  std::string file_;
};

// Names match exactly, including case, so "position" is refused. A new property needs an entry
// here, a case in ReadKey and its name in the message.
TrackProperty PropertyNamed(const Reader& reader, const Json& value, const std::string& field) {
  const std::string name = reader.Text(value, field);
  static const std::pair<std::string_view, TrackProperty> names[] = {{"Position", TrackProperty::Position},
                                                                     {"Rotation", TrackProperty::Rotation},
                                                                     {"Scale", TrackProperty::Scale},
                                                                     {"Tint", TrackProperty::Tint},
                                                                     {"Sprite", TrackProperty::Sprite}};
  for (const auto& [known, property] : names)
    if (name == known) return property;
  reader.Fail(field, fmt::format("'{}' is not a property; one of Position, Rotation, Scale, Tint, Sprite", name));
}

glm::vec4 Colour(const Reader& reader, const Json& value, const std::string& field) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    // The whole text is checked before any digit is converted, so std::stoi below gets two hex
    // digits each time and cannot throw.
    const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c) != 0; });
    if (!hex) reader.Fail(field, "a colour is #rrggbb, #rrggbbaa or a list of 3 or 4 numbers");
    glm::vec4 colour(1.0f);
    // Each pair of digits fills one channel. For "#ff8000" the pairs at 1, 3 and 5 give 255/255 =
    // 1, 128/255 = about 0.502 and 0; alpha keeps the 1 it started with unless a fourth pair
    // replaces it.
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel)
      colour[static_cast<int>(channel)] = static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    return colour;
  }
  // Numbers in a list are taken as they are, without the division by 255 used for hex, so full red
  // is [1, 0, 0].
  glm::vec4 colour = reader.Numbers(value, field, 3, 4);
  // Numbers leaves the missing fourth component at 0, which would make a three-number colour fully
  // transparent.
  if (value.size() == 3) colour.a = 1;
  return colour;
}

// Adds exactly one entry, to sprites for a Sprite track and to values for the others, so that list
// stays in step with the track's times. The property must be set before the first key is read.
void ReadKey(const Reader& reader, const Json& value, const std::string& field, Track& track) {
  switch (track.property) {
    case TrackProperty::Position:
      track.values.push_back(reader.Numbers(value, field, 3, 3));
      break;
    case TrackProperty::Scale:
      // A single number scales all three axes alike: 2 becomes (2, 2, 2, 0).
      track.values.push_back(value.is_number() ? glm::vec4(glm::vec3(reader.Number(value, field)), 0)
                                               : reader.Numbers(value, field, 3, 3));
      break;
    case TrackProperty::Rotation:
      // A single number turns about z only: 90 becomes (0, 0, 90, 0).
      track.values.push_back(value.is_number() ? glm::vec4(0, 0, reader.Number(value, field), 0)
                                               : reader.Numbers(value, field, 3, 3));
      break;
    case TrackProperty::Tint:
      track.values.push_back(Colour(reader, value, field));
      break;
    case TrackProperty::Sprite:
      track.sprites.push_back(reader.Text(value, field));
      break;
  }
}

// A track that is returned has at least one key and its times never decrease; ReadClip relies on
// both when it takes the last time. A missing path becomes an empty text.
Track ReadTrack(const Reader& reader, const Json& value, const std::string& field) {
  reader.OnlyKeys(value, field, {"path", "property", "keys"});
  Track track;
  if (value.contains("path") && !(value["path"].is_string()))
    reader.Fail(Reader::Join(field, "path"), "must be a text");
  track.path = value.value("path", std::string());
  if (!value.contains("property")) reader.Fail(Reader::Join(field, "property"), "is missing");
  track.property = PropertyNamed(reader, value["property"], Reader::Join(field, "property"));
  const std::string keysField = Reader::Join(field, "keys");
  if (!value.contains("keys") || !value["keys"].is_array() || value["keys"].empty())
    reader.Fail(keysField, "must be a list of one or more [time, value] keys");
  for (std::size_t i = 0; i < value["keys"].size(); ++i) {
    const Json& key = value["keys"][i];
    const std::string keyField = Reader::Index(keysField, i);
    if (!key.is_array() || key.size() != 2) reader.Fail(keyField, "a key is [time, value]");
    const float time = reader.Number(key[0], keyField + "[0]", 0);
    // Only a step back is refused. Keys at 0, 0.5, 0.5 and 1 are accepted, so two keys may share a
    // time.
    if (!track.times.empty() && time < track.times.back()) reader.Fail(keyField, "keys must come in time order");
    track.times.push_back(time);
    ReadKey(reader, key[1], keyField + "[1]", track);
  }
  return track;
}

// The kind of the argument follows how it is written: true becomes the integer 1, 3 stays an
// integer and 3.0 becomes a float. The integer test must come before is_number, which holds for
// integers too and would turn them all into floats.
OperationArgument ReadArgument(const Reader& reader, const Json& value, const std::string& field) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer()) return value.get<int>();
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) return value.get<std::string>();
  reader.Fail(field, "an argument is a number, a text, or true or false");
}

// Every field is optional, so {} gives a clip without tracks or events and with length 0.
std::shared_ptr<Clip> ReadClip(const Reader& reader, const Json& value, const std::string& field, std::string name) {
  reader.OnlyKeys(value, field, {"length", "loop", "tracks", "events"});
  auto clip = std::make_shared<Clip>();
  clip->name = std::move(name);
  if (value.contains("loop")) clip->loop = reader.Flag(value["loop"], Reader::Join(field, "loop"));
  float last = 0;
  if (value.contains("tracks")) {
    const std::string tracksField = Reader::Join(field, "tracks");
    if (!value["tracks"].is_array()) reader.Fail(tracksField, "must be a list");
    for (std::size_t i = 0; i < value["tracks"].size(); ++i) {
      clip->tracks.push_back(ReadTrack(reader, value["tracks"][i], Reader::Index(tracksField, i)));
      // The latest time over all tracks and events, needed for the length at the end. The last key
      // of a track is its latest because ReadTrack insists on time order.
      last = std::max(last, clip->tracks.back().times.back());
    }
  }
  if (value.contains("events")) {
    const std::string eventsField = Reader::Join(field, "events");
    if (!value["events"].is_array()) reader.Fail(eventsField, "must be a list");
    for (std::size_t i = 0; i < value["events"].size(); ++i) {
      const Json& event = value["events"][i];
      const std::string eventField = Reader::Index(eventsField, i);
      reader.OnlyKeys(event, eventField, {"time", "call", "argument"});
      ClipEvent read;
      if (!event.contains("time")) reader.Fail(Reader::Join(eventField, "time"), "is missing");
      if (!event.contains("call")) reader.Fail(Reader::Join(eventField, "call"), "is missing");
      read.time = reader.Number(event["time"], Reader::Join(eventField, "time"), 0);
      read.operation = reader.Text(event["call"], Reader::Join(eventField, "call"));
      if (event.contains("argument"))
        read.argument = ReadArgument(reader, event["argument"], Reader::Join(eventField, "argument"));
      last = std::max(last, read.time);
      clip->events.push_back(std::move(read));
    }
    // Events, unlike keys, may be written in any order. The sort is stable so that events at the
    // same time keep their order in the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  // Without a length of its own a clip lasts until its last key or event.
  clip->length = last;
  if (value.contains("length")) {
    clip->length = reader.Number(value["length"], Reader::Join(field, "length"), 0);
    // A stated length may add a pause after the last key but not cut one off: with a last key at
    // 1.2, a length of 1.5 or 1.2 is accepted and 1 is refused.
    if (last > clip->length)
      reader.Fail(Reader::Join(field, "length"), fmt::format("a key or an event at {} lies past the end", last));
  }
  return clip;
}

// Finds only states already in the controller, so ReadStates must have run. The result is a
// position in the list of states, which must not be reordered afterwards.
int StateIndex(const Reader& reader, const AnimatorController& controller, const Json& value,
               const std::string& field) {
  const std::string name = reader.Text(value, field);
  const int index = controller.FindState(name);
  if (index < 0) reader.Fail(field, fmt::format("names no state '{}'", name));
  return index;
}

void ReadParameters(const Reader& reader, const Json& value, AnimatorController& controller) {
  reader.Object(value, "parameters");
  for (const auto& [name, kind] : value.items()) {
    const std::string field = Reader::Join("parameters", name);
    AnimatorController::Parameter parameter;
    parameter.name = name;
    std::string kindName;
    // A parameter is written either as its kind alone, "Bool", or as an object such as {"kind":
    // "Bool", "initial": true} when it needs a starting value.
    if (kind.is_object()) {
      reader.OnlyKeys(kind, field, {"kind", "initial"});
      if (!kind.contains("kind")) reader.Fail(Reader::Join(field, "kind"), "is missing");
      kindName = reader.Text(kind["kind"], Reader::Join(field, "kind"));
      if (kind.contains("initial")) parameter.initial = reader.Flag(kind["initial"], Reader::Join(field, "initial"));
    } else {
      kindName = reader.Text(kind, field);
    }
    if (kindName == "Bool") {
      parameter.kind = AnimatorController::ParameterKind::Bool;
    } else if (kindName == "Trigger") {
      parameter.kind = AnimatorController::ParameterKind::Trigger;
      if (parameter.initial) reader.Fail(Reader::Join(field, "initial"), "a trigger starts unset");
    } else {
      reader.Fail(field, fmt::format("'{}' is not a kind of parameter; Bool or Trigger", kindName));
    }
    controller.parameters.push_back(std::move(parameter));
  }
}

// The rig may be null, which is a fault only when a state names a clip. States are added in file
// order, since ordered_json keeps the order of keys, and that order sets their indices.
void ReadStates(const Reader& reader, const Json& value, const std::shared_ptr<const Rig>& rig,
                AnimatorController& controller) {
  reader.Object(value, "states");
  if (value.empty()) reader.Fail("states", "a controller needs at least one state");
  for (const auto& [name, state] : value.items()) {
    const std::string field = Reader::Join("states", name);
    if (name == anyStateName) reader.Fail(field, "'Any' stands for every state and cannot name one");
    reader.OnlyKeys(state, field, {"clip", "speed"});
    AnimatorController::State read;
    read.name = name;
    if (state.contains("speed")) read.speed = reader.Number(state["speed"], Reader::Join(field, "speed"), 0);
    // The name is resolved to the rig's clip now, so a misspelt one fails on loading and not
    // during play. A state without a clip is accepted.
    if (state.contains("clip")) {
      const std::string clipField = Reader::Join(field, "clip");
      const std::string clip = reader.Text(state["clip"], clipField);
      if (!rig) reader.Fail(clipField, "the controller names no rig to take clips from");
      const auto found = rig->clips.find(clip);
      if (found == rig->clips.end()) reader.Fail(clipField, fmt::format("rig '{}' has no clip '{}'", rig->name, clip));
      read.clip = found->second;
    }
    controller.states.push_back(std::move(read));
  }
}

void ReadTransitions(const Reader& reader, const Json& value, AnimatorController& controller) {
  if (!value.is_array()) reader.Fail("transitions", "must be a list");
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& transition = value[i];
    const std::string field = Reader::Index("transitions", i);
    reader.OnlyKeys(transition, field, {"from", "to", "when", "exitTime", "blend"});
    AnimatorController::Transition read;
    if (!transition.contains("from")) reader.Fail(Reader::Join(field, "from"), "is missing");
    if (!transition.contains("to")) reader.Fail(Reader::Join(field, "to"), "is missing");
    // "Any" is not looked up as a state, so read.from keeps the value it was built with, which the
    // exit time check below compares with anyState.
    if (!(transition["from"].is_string() && transition["from"].get<std::string>() == anyStateName))
      read.from = StateIndex(reader, controller, transition["from"], Reader::Join(field, "from"));
    read.to = StateIndex(reader, controller, transition["to"], Reader::Join(field, "to"));
    if (transition.contains("blend")) read.blend = reader.Number(transition["blend"], Reader::Join(field, "blend"), 0);
    if (transition.contains("exitTime")) {
      if (read.from == AnimatorController::Transition::anyState)
        reader.Fail(Reader::Join(field, "exitTime"), "a transition from any state has no exit time");
      read.exitTime = reader.Number(transition["exitTime"], Reader::Join(field, "exitTime"), 0);
    }
    if (transition.contains("when")) {
      const std::string whenField = Reader::Join(field, "when");
      reader.Object(transition["when"], whenField);
      for (const auto& [name, wanted] : transition["when"].items()) {
        const std::string conditionField = Reader::Join(whenField, name);
        // Conditions hold the parameter's index, not its name, so ReadParameters must have filled
        // the list first.
        const int parameter = controller.FindParameter(name);
        if (parameter < 0) reader.Fail(conditionField, fmt::format("names no parameter '{}'", name));
        const bool value = reader.Flag(wanted, conditionField);
        if (controller.parameters[parameter].kind == AnimatorController::ParameterKind::Trigger && !value)
          reader.Fail(conditionField, "a trigger can only be waited for: write true");
        read.conditions.push_back({parameter, value});
      }
    }
    // An empty "when" object counts as no condition, so it needs an exit time just as a missing
    // one does.
    if (read.conditions.empty() && !read.exitTime)
      reader.Fail(field, "a transition needs a condition or an exit time, or it is taken at once for ever");
    controller.transitions.push_back(std::move(read));
  }
}

}  // namespace

// The "clips" field must be there but may be an empty object. The text is parsed as given and no
// file is opened; the file name serves only the messages.
std::shared_ptr<const Rig> ParseRig(std::string_view text, std::string_view file, std::string name) {
  const Reader reader(file);
  const Json root = reader.Parse(text);
  reader.OnlyKeys(root, "", {"clips"});
  if (!root.contains("clips")) reader.Fail("clips", "is missing");
  reader.Object(root["clips"], "clips");
  auto rig = std::make_shared<Rig>();
  rig->name = std::move(name);
  for (const auto& [clipName, clip] : root["clips"].items())
    rig->clips[clipName] = ReadClip(reader, clip, Reader::Join("clips", clipName), clipName);
  return rig;
}

// The caller supplies rigs through a function, so this needs no folder or cache of its own. That
// function may report an unknown rig by returning null or by throwing AnimationContentError.
std::shared_ptr<const AnimatorController> ParseController(
    std::string_view text, std::string_view file, std::string name,
    const std::function<std::shared_ptr<const Rig>(std::string_view)>& rigs) {
  const Reader reader(file);
  const Json root = reader.Parse(text);
  reader.OnlyKeys(root, "", {"rig", "parameters", "initial", "states", "transitions"});
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  std::shared_ptr<const Rig> rig;
  if (root.contains("rig")) {
    const std::string rigName = reader.Text(root["rig"], "rig");
    try {
      rig = rigs(rigName);
    } catch (const AnimationContentError& error) {
      // The rig's fault is wrapped, so the message names this controller and its "rig" field first
      // and then the rig's own file and field.
      reader.Fail("rig", fmt::format("'{}' cannot be read: {}", rigName, error.what()));
    }
    if (!rig) reader.Fail("rig", fmt::format("names no rig '{}'", rigName));
  }
  // The order of these steps is fixed by what they look up: states need the rig, "initial" needs
  // the states, and transitions need both states and parameters.
  if (root.contains("parameters")) ReadParameters(reader, root["parameters"], *controller);
  if (!root.contains("states")) reader.Fail("states", "is missing");
  ReadStates(reader, root["states"], rig, *controller);
  if (root.contains("initial")) controller->initialState = StateIndex(reader, *controller, root["initial"], "initial");
  if (root.contains("transitions")) ReadTransitions(reader, root["transitions"], *controller);
  return controller;
}

std::string AnimationLibrary::Read(std::string_view name, std::string& file) const {
  // Normalising first folds inner steps away: "a/../b" becomes "b" and is accepted, while
  // "a/../../b" becomes "../b" and is refused. An absolute name is refused because joining it to
  // the folder would drop the folder.
  const std::string relative = std::filesystem::path(name).lexically_normal().generic_string();
  if (relative.empty() || relative.starts_with("..") || std::filesystem::path(name).is_absolute())
    throw AnimationContentError(fmt::format("'{}' is not a name inside the animation folder", name));
  // With both files present the .jsonc one is read and the .json one is ignored.
  for (const char* extension : {".jsonc", ".json"}) {
    const std::filesystem::path path = folder_ / (relative + extension);
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    file = path.generic_string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // When neither opens, the message names the .jsonc path, the first one tried.
  file = (folder_ / (relative + ".jsonc")).generic_string();
  throw AnimationContentError(fmt::format("{}: cannot be read", file));
}

// Each name is read from disk once, and later changes to its file are not seen. A fault throws
// before the rig is stored, so the next call tries again. The key is the name as given, so "b" and
// "a/../b" would be held as two rigs.
std::shared_ptr<const Rig> AnimationLibrary::LoadRig(std::string_view name) {
  if (auto found = rigs_.find(name); found != rigs_.end()) return found->second;
  std::string file;
  const std::string text = Read(name, file);
  auto rig = ParseRig(text, file, std::string(name));
  rigs_.emplace(std::string(name), rig);
  return rig;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view name) {
  if (auto found = controllers_.find(name); found != controllers_.end()) return found->second;
  std::string file;
  const std::string text = Read(name, file);
  // Rigs come through LoadRig and its cache, so controllers that name the same rig share one
  // object.
  auto controller =
      ParseController(text, file, std::string(name), [this](std::string_view rig) { return LoadRig(rig); });
  controllers_.emplace(std::string(name), controller);
  return controller;
}

// Gathers faults instead of stopping at the first, but at most one for each file, since reading a
// file ends at its first fault. A broken rig is reported for itself and again for each controller
// that names it. What loads stays in the caches.
std::vector<std::string> AnimationLibrary::CheckAll() {
  std::vector<std::string> faults;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, error))
    if (entry.is_regular_file() && (entry.path().extension() == ".jsonc" || entry.path().extension() == ".json"))
      files.push_back(entry.path());
  if (error) faults.push_back(fmt::format("{}: cannot be listed: {}", folder_.generic_string(), error.message()));
  // Directory iteration has no set order; sorting makes the list of faults come out the same each
  // time.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    // Turns a path back into the name a caller would use: "hero/walk.jsonc" below the folder
    // becomes "hero/walk".
    const std::string name = path.lexically_relative(folder_).replace_extension().generic_string();
    try {
      // A rig holds clips; anything else is read as a controller, whose reader names what is wrong with it.
      std::string file;
      const std::string text = Read(name, file);
      // Exceptions are off here, so broken JSON gives a discarded value that is not an object. It
      // therefore goes to LoadController, which parses again and reports the syntax error with the
      // file name.
      const Json root = Json::parse(text, nullptr, false, true);
      if (root.is_object() && root.contains("clips"))
        LoadRig(name);
      else
        LoadController(name);
    } catch (const AnimationContentError& fault) {
      faults.emplace_back(fault.what());
    }
  }
  return faults;
}

}  // namespace crankels
