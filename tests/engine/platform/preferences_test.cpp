/*
 * Checks that preferences keep their values and kinds across a restart, write when something
 * changed, and survive damaged or foreign text. A restart is played by destroying one Preferences
 * and building another over the same backing, either a MemoryPreferenceStorage or a real folder.
 * Each Preferences owns its storage object, so the backing is declared first and outlives it.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace crankels {
namespace {

// Storage whose text a test can look at and whose writes can be made to fail.
class SharedStorage : public PreferenceStorage {
 public:
  explicit SharedStorage(MemoryPreferenceStorage& backing) : backing_(backing) {}
  std::optional<std::string> Read(std::string& error) override { return backing_.Read(error); }
  bool Replace(std::string_view text, std::string& error) override {
    // Returns before the backing is reached, so a failed write leaves its text and its `writes`
    // count as they were.
    if (failing) {
      error = "disk full";
      return false;
    }
    return backing_.Replace(text, error);
  }
  bool failing = false;

 private:
  MemoryPreferenceStorage& backing_;
};

TEST(PreferencesTest, ValuesSurviveARestartWithTheirKinds) {
  MemoryPreferenceStorage disk;
  {
    // Save is not called in this block; the values have to be on `disk` by the time it ends.
    Preferences preferences(std::make_unique<SharedStorage>(disk));
    EXPECT_EQ(preferences.GetInt("SelectedLanguange", -1), -1) << "absent gives the default";
    preferences.SetFloat("MusicVolume", 0.1f);
    preferences.SetInt("SelectedLanguange", 1);
    // Tab and newline separate fields and entries in the stored text and a backslash starts an
    // escape, so each of them has to be escaped to come back intact.
    preferences.SetString("alias", "Tab\there\nand \\ back");
    preferences.SetInt("ResizeCamera", 0);
    preferences.Delete("ResizeCamera");
  }
  Preferences preferences(std::make_unique<SharedStorage>(disk));
  EXPECT_EQ(preferences.GetFloat("MusicVolume"), 0.1f) << "a real reads back exactly";
  EXPECT_EQ(preferences.GetInt("SelectedLanguange", -1), 1);
  EXPECT_EQ(preferences.GetString("alias"), "Tab\there\nand \\ back");
  EXPECT_FALSE(preferences.Has("ResizeCamera"));
  // A stored real is not converted: asking for it as an integer gives 7, the caller's default, and
  // not 0.
  EXPECT_EQ(preferences.GetInt("MusicVolume", 7), 7) << "another kind gives the default";
  EXPECT_EQ(preferences.GetString("SelectedLanguange", "none"), "none");
}

TEST(PreferencesTest, SaveWritesOnlyChangesAndRetriesAFailedWrite) {
  MemoryPreferenceStorage disk;
  auto storage = std::make_unique<SharedStorage>(disk);
  // Taken before the move: ownership passes to `preferences`, but the object stays where it is and
  // can still be switched to failing.
  SharedStorage& shared = *storage;
  Preferences preferences(std::move(storage));
  preferences.SetInt("SeenCinematic", 1);
  EXPECT_TRUE(preferences.Save());
  preferences.SetInt("SeenCinematic", 1);
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(disk.writes, 1) << "setting the same value changes nothing";

  shared.failing = true;
  preferences.SetInt("SeenCinematic", 0);
  LogCapture capture;
  EXPECT_FALSE(preferences.Save());
  EXPECT_TRUE(capture.Contains("disk full"));
  // A failed write leaves the change pending, which is why the next Save writes without another
  // SetInt.
  EXPECT_TRUE(preferences.dirty());
  shared.failing = false;
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(disk.writes, 2);
}

TEST(PreferencesTest, ADamagedTextKeepsWhatCanBeRead) {
  MemoryPreferenceStorage disk;
  disk.text = "crankels-preferences 1\ni\tgood\t3\ni\tbad\tthree\nx\tkind\t1\nf\tinf\tinf\ns\tnotab\ns\tok\tyes\\";
  LogCapture capture;
  Preferences preferences(std::make_unique<SharedStorage>(disk));
  EXPECT_EQ(preferences.GetInt("good"), 3);
  EXPECT_FALSE(preferences.Has("bad"));
  EXPECT_FALSE(preferences.Has("ok")) << "a dangling escape";
  EXPECT_EQ(capture.errors(), 5) << capture.text();
  EXPECT_TRUE(capture.Contains("preferences: line 3: damaged"));
}

TEST(PreferencesTest, TheDataFolderKeepsThemAndSetsAForeignFileAside) {
  const auto root = std::filesystem::temp_directory_path() / "crankels_preferences_test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  DataFolder folder(root);
  {
    Preferences preferences(std::make_unique<DataFolderPreferenceStorage>(folder));
    preferences.SetInt("SeenCinematic", 1);
  }
  EXPECT_EQ(Preferences(std::make_unique<DataFolderPreferenceStorage>(folder)).GetInt("SeenCinematic"), 1);

  folder.Replace(DataFolderPreferenceStorage::fileName, "not ours");
  // In place before the Preferences is built, so a complaint made while loading is caught too.
  LogCapture capture;
  {
    Preferences preferences(std::make_unique<DataFolderPreferenceStorage>(folder));
    EXPECT_FALSE(preferences.Has("SeenCinematic"));
    EXPECT_TRUE(capture.Contains("not a preferences text"));
    // This change gets written to the usual file name, so the foreign text must have been moved
    // away before then.
    preferences.SetInt("ResizeCamera", 0);
  }
  EXPECT_EQ(folder.Read("preferences.txt.damaged"), "not ours") << "kept, not overwritten";
  EXPECT_EQ(Preferences(std::make_unique<DataFolderPreferenceStorage>(folder)).GetInt("ResizeCamera", 1), 0);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace crankels
