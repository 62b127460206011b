// playtest: the game's development tool. `check` loads all content with the real loader and reports every fault;
// later commands play the game by touch.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "content_check.h"
#include "engine/core/log.h"
#include "host/app/game_app.h"

namespace {

int RunCheck(const std::filesystem::path& contentDir, const std::filesystem::path& bakedDir) {
  using namespace crankels;
  std::error_code error;
  if (!std::filesystem::is_directory(contentDir, error)) {
    std::fprintf(stderr, "playtest check: no content folder at %s\n", contentDir.string().c_str());
    return 2;
  }
  Log::SetQuiet(true);
  ComponentTypes types;
  RegisterAllComponents(types);
  ContentLibrary library(contentDir, types);
  const CheckReport report = CheckContent(library, bakedDir);
  for (const auto& fault : report.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  if (!report.faults.empty()) {
    std::fprintf(stderr, "playtest check: %zu faults\n", report.faults.size());
    return 1;
  }
  std::printf("playtest check: %zu scenes and %zu templates are sound\n", library.SceneNames().size(),
              library.TemplateNames().size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Plays and checks Crankels without a person at the screen.");
  app.require_subcommand(1);
  std::string contentDir = "content";
  std::string bakedDir = CRANKELS_BAKED_DIR;
  auto* check = app.add_subcommand("check", "load every scene, template and asset and report each fault");
  check->add_option("--content", contentDir, "the content folder");
  check->add_option("--baked", bakedDir, "the folder of baked atlases");
  CLI11_PARSE(app, argc, argv);
  if (check->parsed()) return RunCheck(contentDir, bakedDir);
  return 0;
}
