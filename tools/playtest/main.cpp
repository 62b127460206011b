// playtest: the game's development tool. `check` loads all content with the real loader and reports every fault;
// `shots` walks the game by touch and photographs and checks every screen.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "content_check.h"
#include "engine/core/log.h"
#include "host/app/game_app.h"
#include "shots_command.h"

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
  crankels::ShotsOptions shotsOptions;
  std::string outDir;
  auto* shots = app.add_subcommand("shots", "walk the game by touch, write a PNG of every screen and check each");
  shots->add_option("DIR", outDir, "the folder for the pictures")->required();
  shots->add_option("--size", shotsOptions.size, "the screen's size, as WxH")->capture_default_str();
  shots->add_option("--language", shotsOptions.language, "the language to show")->capture_default_str();
  shots->add_option("--only", shotsOptions.only, "walk only the screens whose <scene>_<what> starts with this");
  shots->add_option("--content", contentDir, "the content folder");
  shots->add_option("--baked", bakedDir, "the folder of baked atlases");
  CLI11_PARSE(app, argc, argv);
  if (check->parsed()) return RunCheck(contentDir, bakedDir);
  if (shots->parsed()) {
    shotsOptions.outDir = outDir;
    shotsOptions.contentDir = contentDir;
    shotsOptions.bakedDir = bakedDir;
    return crankels::RunShots(shotsOptions);
  }
  return 0;
}
