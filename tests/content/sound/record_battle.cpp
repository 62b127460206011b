// Plays the first stage on the desktop's sound device, as a player reaches it by touch, and keeps a heavy battle
// going for some seconds of real time, with more visitors sent in every half second. Run with SDL's disk audio
// driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=FILE), it leaves a recording of everything the game played.
//
//   record_battle --content DIR --data DIR [--seconds S] [--lowest]
//
// --lowest first drags the options' music and effects sliders to their left ends. It prints the device's format
// and, once the battle has begun, how far into the recording that was:
//   format RATE CHANNELS BITS
//   battle SECONDS
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/audio/sdl/sdl_mixer_device.h"
#include "engine/core/log.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/film/cinematic_manager.h"
#include "host/app/game_app.h"

namespace {

using namespace crankels;
using Wall = std::chrono::steady_clock;

int Fail(const std::string& what) {
  std::fprintf(stderr, "record_battle: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  GameOptions options;
  options.backend = "off";
  options.language = "English";
  double seconds = 8;
  bool lowest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--lowest") {
      lowest = true;
    } else if (i + 1 < argc && name == "--content") {
      options.contentDir = argv[++i];
    } else if (i + 1 < argc && name == "--data") {
      options.dataDir = argv[++i];
    } else if (i + 1 < argc && name == "--seconds") {
      seconds = std::atof(argv[++i]);
    } else {
      return Fail("unknown argument '" + name + "'");
    }
  }
  if (options.dataDir.empty()) return Fail("--data DIR is needed");
  Log::SetQuiet(true);

  std::string error;
  std::unique_ptr<SdlMixerDevice> device = SdlMixerDevice::Open(error);
  if (!device) return Fail("no sound device: " + error);
  const Wall::time_point opened = Wall::now();
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  std::printf("format %d %d %d\n", rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format)));

  FixedUiResources resources;
  GameApp game(options, resources, std::move(device));
  game.Feed({}, {1280, 720});
  if (!game.Start(error)) return Fail(error);
  game.preferences().SetInt(CinematicManager::seenCinematicKey, 1);
  DataBetweenScenes::PlayedTutorial = true;  // Story opens the first stage, not the tutorial
  Player player(game.world(), game.ui());
  const auto until = [&](const std::function<bool()>& condition, float limit) {
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
      if (condition()) return true;
      player.Frame();
    }
    return condition();
  };
  const auto tap = [&](const char* path) {
    if (!until([&] { return game.world().Find(path) && player.Tap(path); }, 10)) {
      throw std::runtime_error(std::string(path) + ": " + player.error());
    }
    player.Frame(10);
  };

  try {
    if (lowest) {
      tap("Menu/Main/Options");
      for (const char* slider : {"PopUps/options/Panel/Music/Slider", "PopUps/options/Panel/Effects/Slider"}) {
        if (!player.Drag(slider, {0, 360})) throw std::runtime_error(player.error());
      }
      tap("PopUps/options/Panel/Close");
    }
    for (const char* path : {"Menu/Main/Play", "Menu/Modes/Story", "Menu/LevelSelect/Stages/Stage1",
                             "Menu/LevelSelect/Board/Levels/Grid/Level1", "Menu/LevelSelect/Board/Start",
                             "CharSelect/Panel/Continue", "PowerUpSelect/Panel/Ready"})
      tap(path);
  } catch (const std::exception& failure) {
    return Fail(std::string("cannot reach the battle: ") + failure.what());
  }
  if (!until([] { return GameManager::Instance() && GameManager::Instance()->IsGameRunning(); }, 10))
    return Fail("the level did not begin");

  // From here the frames keep to the real time that the device plays in.
  const Wall::time_point begin = Wall::now();
  std::printf("battle %.3f\n", std::chrono::duration<double>(begin - opened).count());
  std::fflush(stdout);
  constexpr EnemyTypeID kVisitors[] = {EnemyTypeID::Goo, EnemyTypeID::Girl, EnemyTypeID::Mole, EnemyTypeID::Bee};
  const auto step = std::chrono::microseconds(1000000 / 60);
  Wall::time_point next = begin;
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    if (frame % 30 == 0)
      if (EnemyManager* enemies = EnemyManager::Instance())
        for (EnemyTypeID visitor : kVisitors) enemies->CreateEnemy(visitor, true);
    game.Frame(1.0f / 60.0f);
    next += step;
    std::this_thread::sleep_until(next);
  }
  if (GameManager* stage = GameManager::Instance(); !stage || !stage->IsGameRunning())
    return Fail("the battle ended before the recording did");
  return 0;
}
