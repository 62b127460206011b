/*
 * Checks how progress is kept on disk, from bytes to files to changes not yet confirmed. The codec
 * turns a record into checked bytes, the folder swaps whole files, and the offline buffer writes
 * itself through both. In the buffer, a saved cart is merged into what waits for its player;
 * preparing a send moves that under an id, and consuming the id drops only what was sent. Changes
 * made before anyone has signed in belong to the empty player name. Restarts are played by
 * building a second buffer on the same folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "game/player/offline_buffer.h"
#include "game/player/save_codec.h"
#include "support/temp_folder.h"

namespace crankels {
namespace {

using testing::TempFolder;

// Fills the record with values that differ from one another and lie in range, so a field that is
// lost or swapped in the codec breaks the comparison. The negative quantity is legal and must
// survive.
PlayerData SampleRecord() {
  PlayerData data;
  data.money = 1234;
  data.storyData = {3, 2};
  data.powerUpsQuantity = {{PowerUpTypeID::FixRoom, 4}, {PowerUpTypeID::TransformToIceBeam, -1}};
  data.lastSelectedPowerUps = {PowerUpTypeID::ClearSmoke, PowerUpTypeID::FixRoom};
  data.sudokuDifficulty = 2;
  // Covers the 9 by 9 board row by row: cell 40 gets row 4, column 4, value 0, is not original and
  // has its note at index 4 set.
  for (int i = 0; i < 81; ++i) {
    SudokuCellData cell;
    cell.row = i / 9;
    cell.col = i % 9;
    cell.value = i % 10;
    cell.original = i % 3 == 0;
    cell.noteNumbers[i % 9] = true;
    data.sudokuCells.push_back(cell);
  }
  data.slots = 2;
  data.survivalData = {7, 1};
  data.infiniteData = {5, 0};
  data.tapInfiniteData = {1, 9};
  return data;
}

TEST(SaveCodecTest, EveryRecordComesBackAsWritten) {
  const PlayerData data = SampleRecord();
  EXPECT_EQ(SaveCodec::DecodePlayerData(SaveCodec::Encode(data)).value, data);

  PlayerDataCart cart;
  // A power-up with quantity 0 is not the same as one that is missing, so the entry itself has to
  // come back.
  cart.powerUps = {{PowerUpTypeID::PutOutFire, 0}};
  cart.money = -50;
  cart.slots = 1;
  cart.survivalData = PlayerData::InfiniteData{2, 3};
  EXPECT_EQ(SaveCodec::DecodeCart(SaveCodec::Encode(cart)).value, cart);

  BufferRecord buffer;
  // One entry with a send under way and one unowned entry without an id, so the optional id is
  // written in both its states.
  buffer.players.push_back({"42", "abcdefabcdefabcdef", cart, PlayerDataCart{}});
  buffer.players.push_back({"", std::nullopt, {}, cart});
  EXPECT_EQ(SaveCodec::DecodeBuffer(SaveCodec::Encode(buffer)).value, buffer);
}

TEST(SaveCodecTest, ARecordOfAnotherKindIsNotTakenForTheOneAskedFor) {
  const auto result = SaveCodec::DecodePlayerData(SaveCodec::Encode(PlayerDataCart{}));
  // An intact file of the wrong kind has its own outcome, which keeps it apart from a damaged one.
  EXPECT_EQ(result.outcome, SaveCodec::Outcome::OtherKind);
  EXPECT_FALSE(result.value);
}

// Every truncation and every single flipped bit of a real file is refused, without a crash, and the reason
// names where it was found.
TEST(SaveCodecTest, TruncatedAndFlippedFilesAreUndecodable) {
  const std::string bytes = SaveCodec::Encode(SampleRecord());
  // Starts with an empty file and stops one byte short, since the full length is the one that
  // decodes.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    ASSERT_FALSE(SaveCodec::DecodePlayerData(bytes.substr(0, length)).value) << "truncated to " << length;
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::string damaged = bytes;
    // Bit 13, for example, is bit 5 of byte 1. The cast is needed because the exclusive or is
    // computed as int.
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    const auto result = SaveCodec::DecodePlayerData(damaged);
    ASSERT_FALSE(result.value) << "bit " << bit;
    ASSERT_FALSE(result.error.empty());
  }
}

// Values out of range are refused even in a file whose checksum is right, as one written by a faulty program.
TEST(SaveCodecTest, ValuesOutOfRangeAreUndecodable) {
  // Each of the three copies breaks a single rule, so no check can hide behind another one.
  PlayerData tooManySlots = SampleRecord();
  tooManySlots.slots = 4;
  PlayerData badCell = SampleRecord();
  badCell.sudokuCells[5].value = 10;
  PlayerData unknownPick = SampleRecord();
  unknownPick.lastSelectedPowerUps.push_back(static_cast<PowerUpTypeID>(55));
  for (const PlayerData& data : {tooManySlots, badCell, unknownPick}) {
    const auto result = SaveCodec::DecodePlayerData(SaveCodec::Encode(data));
    EXPECT_EQ(result.outcome, SaveCodec::Outcome::Undecodable);
    // The text must name the range: a failed checksum would be undecodable as well and would prove
    // nothing about the limits.
    EXPECT_NE(result.error.find("out of range"), std::string::npos) << result.error;
  }
}

TEST(DataFolderTest, ReplacesWholeFilesAndRefusesPaths) {
  TempFolder temp;
  DataFolder folder(temp.path());
  EXPECT_FALSE(folder.Read("a.dat"));
  EXPECT_TRUE(folder.Replace("a.dat", "first"));
  EXPECT_TRUE(folder.Replace("a.dat", "second, longer"));
  EXPECT_EQ(folder.Read("a.dat"), "second, longer");
  // Also shows that replacing leaves no helper file behind.
  EXPECT_EQ(folder.List(), std::vector<std::string>{"a.dat"});

  LogCapture log;
  for (const char* bad : {"../a.dat", "sub/a.dat", "", "..", "a\nb"}) {
    EXPECT_FALSE(folder.Replace(bad, "x")) << bad;
    EXPECT_FALSE(folder.Read(bad)) << bad;
  }
  // The first bad name would have landed here, one level above the folder.
  EXPECT_FALSE(std::filesystem::exists(temp.path().parent_path() / "a.dat"));

  EXPECT_EQ(folder.SetAside("a.dat"), "a.dat.damaged");
  EXPECT_TRUE(folder.Replace("a.dat", "third"));
  // The second damaged copy gets a number, so the first one keeps its bytes.
  EXPECT_EQ(folder.SetAside("a.dat"), "a.dat.damaged-2");
  EXPECT_EQ(folder.Read("a.dat.damaged"), "second, longer");
  EXPECT_TRUE(folder.Remove("a.dat.damaged"));
  EXPECT_FALSE(folder.Remove("a.dat.damaged"));
}

TEST(OfflineBufferTest, MergesKeepSumsAndTheLaterProgress) {
  TempFolder temp;
  DataFolder folder(temp.path());
  PlayerDataCart first;
  first.money = 10;
  first.slots = 1;
  first.storyData = PlayerData::InfiniteData{2, 0};
  first.powerUps = {{PowerUpTypeID::FixRoom, 2}};
  PlayerDataCart second;
  second.money = 5;
  // Adds -1 to the 2 already buffered, which leaves 1, and brings in a zero entry that the merge
  // must not drop.
  second.powerUps = {{PowerUpTypeID::FixRoom, -1}, {PowerUpTypeID::ShieldRoom, 0}};
  second.infiniteData = PlayerData::InfiniteData{1, 1};
  {
    OfflineBuffer buffer(folder);
    buffer.SaveBuffer(first, "");
    buffer.SaveBuffer(second, "");
  }
  // Built after the first buffer is gone, with no explicit save in between: SaveBuffer itself has
  // to write the file.
  OfflineBuffer reloaded(folder);
  const auto merged = reloaded.Buffer("");
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->money, 15);
  EXPECT_EQ(merged->slots, 1);
  EXPECT_EQ(merged->storyData, (PlayerData::InfiniteData{2, 0})) << "a cart without story keeps the buffer's";
  EXPECT_EQ(merged->infiniteData, (PlayerData::InfiniteData{1, 1}));
  EXPECT_EQ(merged->powerUps,
            (std::map<PowerUpTypeID, std::int32_t>{{PowerUpTypeID::FixRoom, 1}, {PowerUpTypeID::ShieldRoom, 0}}));
}

TEST(OfflineBufferTest, ChangesBelongToTheirPlayerAndTheFirstTakesTheUnowned) {
  TempFolder temp;
  DataFolder folder(temp.path());
  OfflineBuffer buffer(folder);
  PlayerDataCart coins;
  coins.money = 7;
  buffer.SaveBuffer(coins, "");
  // The first player to sign in takes over the unowned 7 coins.
  buffer.SetSignedIn("1");
  buffer.SaveBuffer(coins, "2");
  // Nothing unowned is left by now, so the second player keeps 7 and doesn't get 14.
  buffer.SetSignedIn("2");
  EXPECT_EQ(buffer.Buffer("1")->money, 7);
  EXPECT_EQ(buffer.Buffer("2")->money, 7);
  EXPECT_FALSE(buffer.Buffer(""));
}

// A send keeps its id until it is confirmed, also across a restart; what is committed meanwhile waits apart.
TEST(OfflineBufferTest, ASendKeepsItsIdUntilConfirmed) {
  TempFolder temp;
  DataFolder folder(temp.path());
  PlayerDataCart coins;
  coins.money = 3;
  {
    OfflineBuffer buffer(folder);
    buffer.SaveBuffer(coins, "9");
    ASSERT_EQ(buffer.PrepareSend("9", "id-one-0123456789")->sendId, "id-one-0123456789");
    // Saved after the send was prepared, so these 3 coins must not slip into it: the server may
    // already have applied that id with the first 3 alone.
    buffer.SaveBuffer(coins, "9");
  }
  OfflineBuffer buffer(folder);
  // Offers a new id, which is ignored as long as the old send is unconfirmed.
  const PendingChanges* again = buffer.PrepareSend("9", "id-two-0123456789");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->sendId, "id-one-0123456789");
  EXPECT_EQ(again->sending.money, 3);
  EXPECT_EQ(again->waiting.money, 3);
  buffer.ConsumeBuffer("9", "id-one-0123456789");
  // Only the confirmed 3 coins went; the 3 that waited remain and can now go out under the new id.
  EXPECT_EQ(buffer.Buffer("9")->money, 3);
  EXPECT_EQ(buffer.PrepareSend("9", "id-two-0123456789")->sendId, "id-two-0123456789");
  buffer.ConsumeBuffer("9", "id-two-0123456789");
  // With nothing sending and nothing waiting, the player reads as having no buffer, not an empty
  // cart.
  EXPECT_FALSE(buffer.Buffer("9"));
}

TEST(OfflineBufferTest, ADamagedFileIsSetAsideAndTheBufferStartsEmpty) {
  TempFolder temp;
  DataFolder folder(temp.path());
  folder.Replace(std::string(OfflineBuffer::fileName), "not a buffer");
  LogCapture log;
  OfflineBuffer buffer(folder);
  EXPECT_TRUE(buffer.record().players.empty());
  EXPECT_TRUE(log.Contains("Failed to deserialize. Reason: "));
  // The unreadable bytes are kept under another name, so starting empty destroys nothing.
  EXPECT_EQ(folder.Read("buffer.dat.damaged"), "not a buffer");
}

}  // namespace
}  // namespace crankels
