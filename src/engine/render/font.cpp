/*
 * Turns TrueType data into signed-distance glyphs packed on one page texture. Load reads a file
 * and passes its bytes to FromData, which opens the font, takes its line metrics and makes the
 * digits. GetGlyph answers from a cache and calls Make for a new code point, which draws the
 * picture, places it on the page and measures the quad in em units.
 */
#include "engine/render/font.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace crankels {

struct Font::Info {
  stbtt_fontinfo font;
};

namespace {

std::shared_ptr<Font>& DefaultSlot() {
  static std::shared_ptr<Font> font;
  return font;
}

constexpr const char* systemFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto font = FromData(std::move(data), path, error);
  if (!font) error = path + ": " + error;
  return font;
}

std::shared_ptr<Font> Font::FromData(std::vector<unsigned char> data, std::string name, std::string& error) {
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  // The bytes must live in the font before stbtt_InitFont, since the font info keeps pointing into
  // them for later glyph and metric calls.
  font->data_ = std::move(data);
  font->info_ = std::make_unique<Info>();
  const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
    error = "not a TrueType font";
    return nullptr;
  }
  font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->info_->font, static_cast<float>(glyphPixels));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font->info_->font, &ascent, &descent, &lineGap);
  // `scale_` takes font units to pixels at 48 per em, so dividing by 48 again gives ems: with 1000
  // units per em, an ascent of 750 becomes 36 pixels, then 0.75.
  const float toEm = font->scale_ / glyphPixels;
  font->ascent_ = ascent * toEm;
  font->descent_ = -descent * toEm;
  font->lineGap_ = lineGap * toEm;
  Bitmap page(pageSize, pageSize, 1);
  font->page_ = std::make_shared<Texture>(font->name_ + " glyphs", std::move(page));
  // The digits are made now: the texts that change while a level plays are its numbers, and a glyph made for the
  // first time in the middle of play is an allocation in a frame that otherwise makes nothing.
  font->glyphs_.reserve(256);
  for (const char32_t digit : std::u32string_view(U"0123456789")) font->GetGlyph(digit);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  auto& slot = DefaultSlot();
  static bool tried = false;  // a missing font is reported once, not on every frame of every label
  if (!slot && !tried) {
    tried = true;
    std::string error;
    slot = Load(systemFont, error);
    if (!slot) Log::Error("no font for text: {}", error);
  }
  return slot;
}

void Font::SetDefault(std::shared_ptr<Font> font) { DefaultSlot() = std::move(font); }

const Glyph& Font::GetGlyph(char32_t codepoint) {
  auto found = glyphs_.find(codepoint);
  if (found != glyphs_.end()) return found->second;
  // A glyph without a picture is cached too, so it is not tried again. References stay valid as
  // the map grows, because rehashing does not move its elements.
  return glyphs_.emplace(codepoint, Make(codepoint)).first->second;
}

Glyph Font::Make(char32_t codepoint) {
  Glyph glyph;
  const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
  glyph.advance = advance * scale_ / glyphPixels;
  int width = 0, height = 0, xoff = 0, yoff = 0;
  constexpr unsigned char onEdge = 128;
  // This is 128 / 8 = 16 steps per pixel: the value is 128 on the outline and falls to 0 at 8
  // pixels outside it, just where the padding ends.
  constexpr float distanceScale = static_cast<float>(onEdge) / padding;
  unsigned char* picture =
      stbtt_GetGlyphSDF(&info_->font, scale_, index, padding, onEdge, distanceScale, &width, &height, &xoff, &yoff);
  if (!picture) return glyph;  // a space, or a glyph with no outline
  // Glyphs fill shelves from left to right with a pixel between them. At x 1000, a picture 30 wide
  // needs 1031 of 1024 pixels, so a new shelf starts below the tallest glyph of this one.
  if (shelfX_ + width + 1 > pageSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height > pageSize) {
    if (!warnedFull_) Log::Warning("font '{}': the glyph page is full; further glyphs are not shown", name_);
    warnedFull_ = true;
    stbtt_FreeSDF(picture, nullptr);
    // The advance is already set, so text keeps its spacing around a glyph that is not shown.
    return glyph;
  }
  Bitmap& page = page_->pixels();
  for (int row = 0; row < height; ++row)
    std::memcpy(page.At(shelfX_, shelfY_ + row), picture + static_cast<std::ptrdiff_t>(row) * width,
                static_cast<std::size_t>(width));
  stbtt_FreeSDF(picture, nullptr);
  page_->Touch();
  glyph.pageX = shelfX_;
  glyph.pageY = shelfY_;
  glyph.pageWidth = width;
  glyph.pageHeight = height;
  const float toEm = 1.0f / glyphPixels;
  // stb measures `yoff` downward from the baseline to the picture's top, hence the signs: a `yoff`
  // of -40 and a height of 50 give a top of 40/48 and a bottom of -10/48.
  glyph.quadMin = {xoff * toEm, -(yoff + height) * toEm};
  glyph.quadMax = {(xoff + width) * toEm, -yoff * toEm};
  glyph.visible = true;
  shelfX_ += width + 1;
  shelfHeight_ = std::max(shelfHeight_, height);
  return glyph;
}

float Font::Kerning(char32_t left, char32_t right) const {
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right)) * scale_ /
         glyphPixels;
}

}  // namespace crankels
