#include "baker.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <thread>

#include "bake_error.h"
#include "drawing.h"
#include "settings.h"
#include "stamp.h"

namespace crankels::bake {
namespace {

// Changes whenever the baker's output for the same sources would change, so that old atlases are redone.
const char* const outputFormat = "1";

}  // namespace

struct Baker::AtlasSources {
  std::string atlas;
  std::vector<std::filesystem::path> drawings;
  std::vector<DrawingSettings> settings;
};

Baker::Baker(std::filesystem::path artRoot, std::filesystem::path outFolder, PageLimits limits, int jobs)
    : artRoot_(std::move(artRoot)), outFolder_(std::move(outFolder)), limits_(limits), jobs_(jobs) {}

BakeReport Baker::Run() const {
  if (!std::filesystem::is_directory(artRoot_)) throw BakeError(artRoot_.string() + ": no such folder of drawings");
  std::vector<std::filesystem::path> drawings;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(artRoot_)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());

  std::map<std::string, AtlasSources> atlases;
  for (const std::filesystem::path& drawing : drawings) {
    DrawingSettings settings = SettingsFor(artRoot_, drawing);
    AtlasSources& sources = atlases[settings.atlas];
    sources.atlas = settings.atlas;
    sources.drawings.push_back(drawing);
    sources.settings.push_back(std::move(settings));
  }
  std::filesystem::create_directories(outFolder_);
  RemoveStaleAtlases(atlases);
  std::vector<const AtlasSources*> queue;
  for (const auto& [name, sources] : atlases) queue.push_back(&sources);

  // Atlases share nothing, so they bake side by side; the report and the error that is thrown do not depend on
  // which finished first.
  std::vector<int> made(queue.size(), -1);
  std::vector<std::exception_ptr> errors(queue.size());
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    for (std::size_t i = next++; i < queue.size(); i = next++) {
      try {
        made[i] = Bake(*queue[i]);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> workers;
  const std::size_t count = std::min<std::size_t>(queue.size(), static_cast<std::size_t>(std::max(1, jobs_)));
  for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();

  BakeReport report;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (errors[i]) std::rethrow_exception(errors[i]);
    if (made[i] < 0) {
      report.current.push_back(queue[i]->atlas);
    } else {
      report.baked.push_back(queue[i]->atlas);
      report.sprites += made[i];
    }
  }
  return report;
}

void Baker::RemoveStaleAtlases(const std::map<std::string, AtlasSources>& atlases) const {
  std::vector<std::string> stale;
  for (const auto& entry : std::filesystem::directory_iterator(outFolder_)) {
    const std::filesystem::path& file = entry.path();
    if (file.extension() == ".stamp" && !atlases.contains(file.stem().string())) stale.push_back(file.stem().string());
  }
  for (const std::string& atlas : stale) {
    std::filesystem::remove(outFolder_ / (atlas + ".json"));
    int page = 0;
    while (std::filesystem::remove(outFolder_ / PageFileName(atlas, page))) ++page;
    std::filesystem::remove(outFolder_ / (atlas + ".stamp"));
  }
}

int Baker::Bake(const AtlasSources& sources) const {
  SourceStamp stamp(artRoot_, std::string(outputFormat) + " " + std::to_string(limits_.maxSide) + " " +
                                  std::to_string(limits_.padding));
  for (const std::filesystem::path& drawing : sources.drawings) {
    stamp.Add(drawing);
    for (const std::filesystem::path& file : SettingsFilesFor(drawing)) stamp.Add(file);
  }
  const std::filesystem::path stampFile = outFolder_ / (sources.atlas + ".stamp");
  const bool outputsThere = std::filesystem::exists(outFolder_ / (sources.atlas + ".json"));
  if (outputsThere && stamp.Matches(stampFile)) return -1;
  std::filesystem::remove(stampFile);

  std::vector<SpriteImage> sprites;
  for (std::size_t i = 0; i < sources.drawings.size(); ++i) {
    const std::filesystem::path& drawing = sources.drawings[i];
    std::vector<SpriteImage> made = RenderDrawing(drawing, drawing.string(), sources.settings[i]);
    for (SpriteImage& sprite : made) sprite.file = drawing.lexically_relative(artRoot_).generic_string();
    std::move(made.begin(), made.end(), std::back_inserter(sprites));
  }
  const int count = static_cast<int>(sprites.size());
  WriteAtlas(outFolder_, sources.atlas, std::move(sprites), limits_);
  stamp.Write(stampFile);
  return count;
}

}  // namespace crankels::bake
