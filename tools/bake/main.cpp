// bake: turns the drawings under an art folder into atlases, redoing only what changed.
//   bake ART_FOLDER OUT_FOLDER
//   bake --preview DRAWING.svg OUT.png [--scale PIXELS_PER_DRAWING_UNIT]
#include <stb/stb_image_write.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>

#include "bake_error.h"
#include "baker.h"
#include "drawing.h"

// Fontconfig, under the SVG renderer, keeps its caches until the process ends; in a sanitizer build that is not
// a leak worth failing the build for.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  CLI::App app{"Bakes SVG drawings into atlas pages and their sprite index."};
  std::string art, out, preview;
  double scale = 1;
  int jobs = 4;
  app.add_option("art", art, "folder of drawings");
  app.add_option("out", out, "folder for the atlases");
  app.add_option("--preview", preview, "render one whole drawing to the PNG given as OUT instead");
  app.add_option("--jobs", jobs, "drawings rendered at once")->check(CLI::PositiveNumber);
  app.add_option("--scale", scale, "pixels per drawing unit for --preview")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  try {
    if (!preview.empty()) {
      if (art.empty()) throw crankels::bake::BakeError("--preview needs the PNG to write");
      const crankels::bake::Image image = crankels::bake::RenderWhole(preview, scale);
      if (!stbi_write_png(art.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw crankels::bake::BakeError(art + ": cannot be written");
      return 0;
    }
    if (art.empty() || out.empty()) {
      std::fputs(app.help().c_str(), stderr);
      return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const crankels::bake::BakeReport report = crankels::bake::Baker(art, out, {}, jobs).Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bake: %zu atlases baked (%d sprites), %zu unchanged, %.2f s\n", report.baked.size(), report.sprites,
                report.current.size(), seconds);
  } catch (const crankels::bake::BakeError& error) {
    std::fprintf(stderr, "bake: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bake: %s\n", error.what());
    return 1;
  }
  return 0;
}
