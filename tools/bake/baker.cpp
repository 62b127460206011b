/*
 * Finds the SVG drawings below the art root, groups them by the atlas their settings name, and
 * redoes the atlases whose index or stamp no longer fits the sources. Run gathers and compares on
 * the calling thread, renders the drawings of outdated atlases on a set of threads, then packs and
 * writes those atlases on a second set. Both stages share one vector of jobs, in which each task
 * touches only its own slots, so no lock is needed. Errors are held as exception pointers until
 * the threads have joined.
 */
#include "baker.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <iterator>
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

// Runs job(0) .. job(count - 1) on up to `jobs` threads, this one included.
void RunSideBySide(std::size_t count, int jobs, const std::function<void(std::size_t)>& job) {
  // Each thread claims the next index from this counter, so a slow drawing holds up only its own
  // thread. A job must not let an exception out, since one that leaves a std::thread ends the
  // program.
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> workers;
  // With 3 items and 4 jobs this gives 3: two workers start and the calling thread is the third.
  // No items start no worker.
  const std::size_t threads = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1, jobs)));
  for (std::size_t i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

// drawings[i] and settings[i] belong together, so both must grow in the same step.
struct Baker::AtlasSources {
  std::string atlas;
  std::vector<std::filesystem::path> drawings;
  std::vector<DrawingSettings> settings;
};

// An atlas being baked: its sources, the stamp it gets once written, and each drawing's sprites or error.
struct Baker::Job {
  // Points into the map held by Run, which outlives the jobs and is not changed once they exist.
  const AtlasSources* sources;
  SourceStamp stamp;
  std::vector<std::vector<SpriteImage>> drawn;
  std::vector<std::exception_ptr> errors;
};

Baker::Baker(std::filesystem::path artRoot, std::filesystem::path outFolder, PageLimits limits, int jobs)
    : artRoot_(std::move(artRoot)), outFolder_(std::move(outFolder)), limits_(limits), jobs_(jobs) {}

BakeReport Baker::Run() const {
  if (!std::filesystem::is_directory(artRoot_)) throw BakeError(artRoot_.string() + ": no such folder of drawings");
  std::vector<std::filesystem::path> drawings;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(artRoot_)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") drawings.push_back(entry.path());
  }
  // Directory order is unspecified; sorting fixes the order of the sprites and which error is
  // reported first.
  std::sort(drawings.begin(), drawings.end());

  std::map<std::string, AtlasSources> atlases;
  for (const std::filesystem::path& drawing : drawings) {
    DrawingSettings settings = SettingsFor(artRoot_, drawing);
    AtlasSources& sources = atlases[settings.atlas];
    sources.atlas = settings.atlas;
    sources.drawings.push_back(drawing);
    sources.settings.push_back(std::move(settings));
  }
  // The folder must exist before stale atlases are looked for, because iterating a missing folder
  // throws.
  std::filesystem::create_directories(outFolder_);
  RemoveStaleAtlases(atlases);

  BakeReport report;
  std::vector<Job> work;
  for (const auto& [name, sources] : atlases) {
    SourceStamp stamp = StampOf(sources);
    if (std::filesystem::exists(outFolder_ / (name + ".json")) && stamp.Matches(outFolder_ / (name + ".stamp"))) {
      report.current.push_back(name);
    } else {
      // The old stamp goes before any work starts, so a bake that fails or is cut short is not
      // taken for a finished one.
      std::filesystem::remove(outFolder_ / (name + ".stamp"));
      work.push_back({&sources, std::move(stamp), {}, {}});
    }
  }

  // Drawings share nothing, so they render side by side, and then atlases are packed and written side by side.
  // The outcome, and the error that is thrown, do not depend on which finished first.
  std::vector<std::pair<std::size_t, std::size_t>> renders;  // (job, drawing)
  for (std::size_t i = 0; i < work.size(); ++i) {
    // Sized before the threads start, so that each render assigns to an existing element and no
    // vector grows while shared.
    work[i].drawn.resize(work[i].sources->drawings.size());
    work[i].errors.resize(work[i].sources->drawings.size());
    for (std::size_t d = 0; d < work[i].sources->drawings.size(); ++d) renders.emplace_back(i, d);
  }
  RunSideBySide(renders.size(), jobs_, [&](std::size_t r) {
    auto [i, d] = renders[r];
    const std::filesystem::path& drawing = work[i].sources->drawings[d];
    try {
      work[i].drawn[d] = RenderDrawing(drawing, drawing.string(), work[i].sources->settings[d]);
      for (SpriteImage& sprite : work[i].drawn[d]) sprite.file = drawing.lexically_relative(artRoot_).generic_string();
    } catch (...) {
      work[i].errors[d] = std::current_exception();
    }
  });
  std::vector<std::exception_ptr> writeErrors(work.size());
  RunSideBySide(work.size(), jobs_, [&](std::size_t i) {
    // One failed drawing keeps its whole atlas from being written; the loop after the threads
    // rethrows the error.
    for (const std::exception_ptr& error : work[i].errors) {
      if (error) return;
    }
    try {
      Write(work[i]);
    } catch (...) {
      writeErrors[i] = std::current_exception();
    }
  });

  // Goes by atlas name, then drawing path: if atlases a and b both fail, a's error is thrown.
  // Sound atlases have been written and stamped by then.
  for (std::size_t i = 0; i < work.size(); ++i) {
    for (const std::exception_ptr& error : work[i].errors) {
      if (error) std::rethrow_exception(error);
    }
    if (writeErrors[i]) std::rethrow_exception(writeErrors[i]);
    report.baked.push_back(work[i].sources->atlas);
    for (const std::vector<SpriteImage>& drawn : work[i].drawn) report.sprites += static_cast<int>(drawn.size());
  }
  return report;
}

void Baker::RemoveStaleAtlases(const std::map<std::string, AtlasSources>& atlases) const {
  // Names are collected first, so that no file is removed while the folder is being iterated.
  std::vector<std::string> stale;
  for (const auto& entry : std::filesystem::directory_iterator(outFolder_)) {
    const std::filesystem::path& file = entry.path();
    if (file.extension() == ".stamp" && !atlases.contains(file.stem().string())) stale.push_back(file.stem().string());
  }
  for (const std::string& atlas : stale) {
    std::filesystem::remove(outFolder_ / (atlas + ".json"));
    int page = 0;
    while (std::filesystem::remove(outFolder_ / PageFileName(atlas, page))) ++page;
    // The stamp goes last because it is what marks an atlas as stale; an interrupted removal is
    // picked up by the next run.
    std::filesystem::remove(outFolder_ / (atlas + ".stamp"));
  }
}

SourceStamp Baker::StampOf(const AtlasSources& sources) const {
  SourceStamp stamp(artRoot_, std::string(outputFormat) + " " + std::to_string(limits_.maxSide) + " " +
                                  std::to_string(limits_.padding));
  for (const std::filesystem::path& drawing : sources.drawings) {
    stamp.Add(drawing);
    for (const std::filesystem::path& file : SettingsFilesFor(drawing)) stamp.Add(file);
  }
  return stamp;
}

void Baker::Write(Job& job) const {
  std::vector<SpriteImage> sprites;
  for (std::vector<SpriteImage>& drawn : job.drawn) {
    // Moves the sprites one by one, which leaves each inner vector its size; Run still counts them
    // from it afterwards.
    std::move(drawn.begin(), drawn.end(), std::back_inserter(sprites));
  }
  WriteAtlas(outFolder_, job.sources->atlas, std::move(sprites), limits_);
  job.stamp.Write(outFolder_ / (job.sources->atlas + ".stamp"));
}

}  // namespace crankels::bake
