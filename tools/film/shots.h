#pragma once
#include <cairo.h>

#include "stage.h"

namespace film {

constexpr int width = 960;
constexpr int height = 540;
constexpr int framesPerSecond = 24;
// Sixteen bars of the film's tune at 100 beats a minute.
constexpr double length = 38.4;

// Draws the opening film's picture at time t (seconds): six shots that tell the game's idea.
void DrawFilm(cairo_t* cr, Library& art, double t);

}  // namespace film
