#pragma once
#include "engine/platform/app_services.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/input_events.h"
#include "engine/platform/surface.h"
#include "engine/platform/time_source.h"

namespace crankels {

// The devices one host hands to the game. A pointer is none when the host has no such device: the headless host
// without drawing has no surface and no GL context.
struct Devices {
  Surface* surface = nullptr;
  GlContext* gl = nullptr;
  TimeSource* time = nullptr;
  AppServices* app = nullptr;
  InputQueue* input = nullptr;
};

}  // namespace crankels
