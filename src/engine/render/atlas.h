#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace crankels {

// A baked atlas: pages of premultiplied-alpha pictures and the named sprites cut from them. It is read from the
// baker's description file, which names its pages relative to itself:
//   {"pixelsPerUnit": 100, "pages": ["ui_0.png"],
//    "sprites": {"button": {"page": 0, "x": 0, "y": 0, "w": 64, "h": 64, "pivot": [32, 60],
//                           "border": [8, 8, 8, 8]}}}
class Atlas {
 public:
  // Reads the description and its pages. On failure returns none and says what is wrong, naming the file and
  // the field.
  static std::shared_ptr<Atlas> Load(const std::string& path, std::string& error);
  // Reads a description already in memory; pages are read from baseFolder.
  static std::shared_ptr<Atlas> Parse(std::string_view text, const std::string& name, const std::string& baseFolder,
                                      std::string& error);

  Atlas(std::string name, std::vector<TexturePtr> pages) : name_(std::move(name)), pages_(std::move(pages)) {}

  const std::string& name() const { return name_; }
  const std::vector<TexturePtr>& pages() const { return pages_; }
  SpritePtr Find(std::string_view sprite) const;
  const std::map<std::string, SpritePtr, std::less<>>& sprites() const { return sprites_; }
  void Add(Sprite sprite);

 private:
  std::string name_;
  std::vector<TexturePtr> pages_;
  std::map<std::string, SpritePtr, std::less<>> sprites_;
};

}  // namespace crankels
