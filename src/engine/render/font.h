#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace crankels {

// One glyph's quad and advance in em units (1 = the font size), y upward from the baseline, and where its
// signed-distance picture lies on the font's page in pixels.
struct Glyph {
  float advance = 0;
  glm::vec2 quadMin{0.0f};
  glm::vec2 quadMax{0.0f};
  int pageX = 0;
  int pageY = 0;
  int pageWidth = 0;
  int pageHeight = 0;
  bool visible = false;
};

// A TrueType font drawn from signed-distance glyphs, so text stays sharp at any size and can carry an outline.
// Glyphs are made the first time they are asked for and kept on one single-channel page. A code point the font
// lacks shows as the font's missing-glyph box; when the page is full, new glyphs show as nothing and one warning
// is logged.
class Font {
 public:
  // The pixels per em of the distance pictures and the margin of distance around each.
  static constexpr int glyphPixels = 48;
  static constexpr int padding = 8;
  static constexpr int pageSize = 1024;
  // How far outside the outline the distance picture reaches, in em units; outlines are at most this wide.
  static constexpr float maxOutline = static_cast<float>(padding) / glyphPixels;

  static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
  static std::shared_ptr<Font> FromData(std::vector<unsigned char> data, std::string name, std::string& error);
  // The game's font; the host sets it from the content folder. Until then, the system's copy of the same font is
  // tried; none when neither can be read.
  static std::shared_ptr<Font> Default();
  static void SetDefault(std::shared_ptr<Font> font);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  const std::string& name() const { return name_; }
  const Glyph& GetGlyph(char32_t codepoint);
  float Kerning(char32_t left, char32_t right) const;
  float ascent() const { return ascent_; }    // above the baseline, em units
  float descent() const { return descent_; }  // below it, positive
  float lineHeight() const { return ascent_ + descent_ + lineGap_; }
  const TexturePtr& page() const { return page_; }

 private:
  Font() = default;
  Glyph Make(char32_t codepoint);

  struct Info;
  std::string name_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float scale_ = 1;
  float ascent_ = 0;
  float descent_ = 0;
  float lineGap_ = 0;
  TexturePtr page_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool warnedFull_ = false;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace crankels
