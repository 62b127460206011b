// Writes the opening film's pictures: every frame as one stream of 4:2:0 pictures (YUV4MPEG2) for the encoder,
// or single frames as PNG to look at. Usage:
//   film_frames ART_FOLDER OUT.y4m|-        every frame, "-" for standard output
//   film_frames ART_FOLDER --still T OUT.png [T OUT.png ...]
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "shots.h"

namespace {

unsigned char Clamp(int value) { return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Studio-range BT.601, the colours the game's player turns back into RGB.
void WritePicture(cairo_surface_t* surface, std::FILE* out) {
  // Cairo may still hold back drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // The stride is in bytes and may be more than four times the width, so rows are found by stride
  // and not by w.
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = film::width, h = film::height;
  std::vector<unsigned char> luma(static_cast<std::size_t>(w) * h), blue(static_cast<std::size_t>(w / 2) * (h / 2)),
      red(blue.size());
  auto rgb = [&](int x, int y, int& r, int& g, int& b) {
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
    // RGB24 keeps each pixel in a native-endian 32-bit word with red in bits 16 to 23, so reading
    // whole words works on either byte order.
    r = (*pixel >> 16) & 0xff, g = (*pixel >> 8) & 0xff, b = *pixel & 0xff;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r, g, b;
      rgb(x, y, r, g, b);
      // The weights are in 256ths, and 128 rounds to nearest. White gives (220 * 255 + 128) >> 8 =
      // 219, plus 16 is 235; black gives 16.
      luma[static_cast<std::size_t>(y) * w + x] = Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    }
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x) {
      // One colour sample stands for the average of a 2 x 2 block, so the film's width and height
      // must be even: 960 x 540 gives 480 x 270.
      int sr = 0, sg = 0, sb = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          int r, g, b;
          rgb(2 * x + dx, 2 * y + dy, r, g, b);
          sr += r, sg += g, sb += b;
        }
      sr /= 4, sg /= 4, sb /= 4;
      // The weights in each of these two sums add up to zero, so a grey pixel gives exactly 128 in
      // both planes.
      blue[static_cast<std::size_t>(y) * (w / 2) + x] = Clamp(((-38 * sr - 74 * sg + 112 * sb + 128) >> 8) + 128);
      red[static_cast<std::size_t>(y) * (w / 2) + x] = Clamp(((112 * sr - 94 * sg - 18 * sb + 128) >> 8) + 128);
    }
  // The format wants this marker before each picture, then the planes in the order luma, blue,
  // red.
  std::fputs("FRAME\n", out);
  std::fwrite(luma.data(), 1, luma.size(), out);
  std::fwrite(blue.data(), 1, blue.size(), out);
  std::fwrite(red.data(), 1, red.size(), out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: film_frames ART_FOLDER OUT.y4m|- | --still T OUT.png ...\n");
    return 2;
  }
  try {
    film::Library art(argv[1]);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, film::width, film::height);
    cairo_t* cr = cairo_create(surface);
    if (std::string(argv[2]) == "--still") {
      // Arguments are taken in pairs of time and file. The surface can be reused because DrawFilm
      // starts by filling the whole frame with an opaque colour.
      for (int i = 3; i + 1 < argc; i += 2) {
        film::DrawFilm(cr, art, std::atof(argv[i]));
        cairo_surface_write_to_png(surface, argv[i + 1]);
      }
    } else {
      std::FILE* out = std::string(argv[2]) == "-" ? stdout : std::fopen(argv[2], "wb");
      if (!out) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
      std::fprintf(out, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg\n", film::width, film::height, film::framesPerSecond);
      // 38.4 s at 24 frames is 921.6, which rounds to 922 frames; the last is drawn at 921 / 24 =
      // 38.375 s, still inside the film.
      const int frames = static_cast<int>(film::length * film::framesPerSecond + 0.5);
      for (int frame = 0; frame < frames; ++frame) {
        // Working the time out from the frame number keeps rounding errors from adding up.
        film::DrawFilm(cr, art, static_cast<double>(frame) / film::framesPerSecond);
        WritePicture(surface, out);
      }
      if (out != stdout) std::fclose(out);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "film_frames: %s\n", fault.what());
    return 1;
  }
  return 0;
}
