#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "atlas_writer.h"
#include "stamp.h"

namespace crankels::bake {

// What one run of the baker did.
struct BakeReport {
  std::vector<std::string> baked;    // atlases made again, by name
  std::vector<std::string> current;  // atlases whose sources had not changed
  int sprites = 0;                   // sprites in the atlases made again
};

// Turns a tree of drawings into atlases. Every SVG below the art root belongs to one atlas (its settings say
// which); each atlas is baked again only when one of its drawings or settings files changed, was added or was
// removed, or its outputs are missing. An atlas that fails leaves no stamp, so the next run tries it again; one that
// no drawing makes any more is removed.
class Baker {
 public:
  // Renders up to `jobs` drawings, and writes up to `jobs` atlases, at once.
  Baker(std::filesystem::path artRoot, std::filesystem::path outFolder, PageLimits limits = {}, int jobs = 4);

  // Bakes what changed. Throws BakeError at the first bad drawing, naming its file and element.
  BakeReport Run() const;

 private:
  struct AtlasSources;
  // Removes the outputs of atlases that no drawing makes any more, so that nothing loads them.
  void RemoveStaleAtlases(const std::map<std::string, AtlasSources>& atlases) const;
  struct Job;
  SourceStamp StampOf(const AtlasSources& sources) const;
  void Write(Job& job) const;

  std::filesystem::path artRoot_;
  std::filesystem::path outFolder_;
  PageLimits limits_;
  int jobs_;
};

}  // namespace crankels::bake
