#include "stats/stats_session.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../sound/wav_test_files.h"
#include "text/atomic_file.h"
#include "text/regular_file.h"

namespace voxtrel::stats {
namespace {

using testing::TempDir;

size_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

// One syllable for each length given, holding that many equal periods. The default of 100 samples
// is 160 Hz at the 16000 rate used below.
PickedItem Item(std::vector<int> lengths, int16_t period = 100) {
  PickedItem item;
  for (int l : lengths) item.syllables.push_back({0, std::vector<int16_t>(static_cast<size_t>(l), period)});
  return item;
}

TEST(StatsFilesTest, TheBaseNameIsCutAtTheFileNamesLastDot) {
  EXPECT_EQ(PathWithoutExtension("/data/speaker.1/tones.v2.pit"), "/data/speaker.1/tones.v2");
  EXPECT_EQ(PathWithoutExtension("/data/speaker.1/tones"), "/data/speaker.1/tones");
  EXPECT_EQ(PathWithoutExtension("tones.pit"), "tones");
}

TEST(StatsFilesTest, FailedReplaceKeepsTheOldAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("busy");
  std::filesystem::create_directory(path);
  std::ofstream(path + "/inside") << "x";  // a folder in the way: the rename fails
  EXPECT_FALSE(WriteFileAtomically(path, std::string("new")).ok());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.File(""))) ++entries;
  EXPECT_EQ(entries, 1);
  const std::string file = dir.File("f");
  ASSERT_TRUE(WriteFileAtomically(file, std::string("one")).ok());
  ASSERT_TRUE(WriteFileAtomically(file, std::string("two!")).ok());
  EXPECT_EQ(SizeOf(file), 4u);
}

TEST(ToneSessionTest, RunFromStartToGroupAndOnIntoTheSameGroup) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("s.1"));
  const std::string pit = dir.File("s.1/tones.pit");
  ToneRun run;
  ASSERT_EQ(StartRun(run, pit, 0).outcome, StartOutcome::kStarted);
  EXPECT_EQ(SizeOf(pit), 1024u);
  EXPECT_EQ(BinPath(run), dir.File("s.1/tones.bin"));
  ASSERT_FALSE(StorePickedItem(run, Item({10})));
  EXPECT_EQ(run.syllable_total, 1);
  const UndoResult undo = UndoPickedItem(run);
  EXPECT_TRUE(undo.undone);
  EXPECT_EQ(undo.message, kUndoneMessage);
  EXPECT_EQ(SizeOf(pit), 1024u);  // undoing the only item leaves the bare header
  EXPECT_TRUE(EndRunQuestions(run).empty);
  ASSERT_FALSE(StorePickedItem(run, Item({10})));
  ASSERT_FALSE(StorePickedItem(run, Item({12})));
  const EndRunNeeds needs = EndRunQuestions(run);
  EXPECT_TRUE(needs.new_group_file);
  EXPECT_TRUE(needs.ask_pattern);
  const EndRunResult ended = EndRun(run, {kSemitoneCoords, true, false}, 16000);
  ASSERT_TRUE(ended.built) << ended.message;
  EXPECT_EQ(ended.built->means[0].duration_ms, 110);
  EXPECT_EQ(SizeOf(BinPath(run)), 1906u);
  EXPECT_EQ(run.syllable_total, 0);
  ASSERT_FALSE(WriteToneReport(run));
  EXPECT_GT(SizeOf(ReportPath(run)), 100u);

  // A run adding to group 1; a new 40029 ends it with its own settings before storing the new choice.
  run.settings.new_group = false;
  ASSERT_EQ(StartRun(run, pit, 1).outcome, StartOutcome::kStarted);
  EXPECT_EQ(run.group_room, 74);
  ASSERT_FALSE(StorePickedItem(run, Item({20})));
  EXPECT_FALSE(EndRunQuestions(run).ask_pattern);
  ASSERT_TRUE(EndRun(run, {}, 16000).built);
  const BinRead bin = ReadBin(*ReadRegularFileBytes(BinPath(run)));
  ASSERT_TRUE(bin.file);
  EXPECT_EQ(bin.file->groups.size(), 1u);
  EXPECT_EQ(bin.file->groups[0].count, 3);
  EXPECT_EQ(bin.file->patterns[0][0], 160);

  EXPECT_EQ(StartRun(run, pit, 3).message, kNoSuchGroupMessage);
  EXPECT_EQ(StartRun(run, pit, 0).outcome, StartOutcome::kNoGroupNumber);
  run.settings.unit = 2;
  EXPECT_EQ(StartRun(run, pit, 1).message, kUnitMismatchMessage);
}

TEST(ToneSessionTest, BadGroupFileIsRefusedAndKept) {
  TempDir dir;
  ToneRun run;
  ASSERT_EQ(StartRun(run, dir.File("t.pit"), 0).outcome, StartOutcome::kStarted);
  ASSERT_FALSE(StorePickedItem(run, Item({10})));
  // Put in place after the run has started, so that EndRun is the step that meets it. The
  // temporary stream closes here, before the read.
  std::ofstream(BinPath(run), std::ios::binary) << std::string(301, '\0');
  const EndRunResult r = EndRun(run, {}, 16000);
  EXPECT_FALSE(r.built);
  EXPECT_EQ(r.message, kBinBadMessage);
  EXPECT_EQ(SizeOf(BinPath(run)), 301u);
  EXPECT_EQ(run.syllable_total, 1);  // the run and its items stay for another try
}

TEST(DurationSessionTest, GroupsGrowThroughTheirOwnState) {
  TempDir dir;
  const std::string path = dir.File("d.lgs");
  DurationGroupState state;
  ASSERT_FALSE(AddToNewGroup(state, path, "a", false, 2500));
  EXPECT_EQ(SizeOf(path), 202u);
  EXPECT_TRUE(state.open);
  EXPECT_EQ(state.offset, 2);
  ASSERT_FALSE(AddToNewGroup(state, path, "b", true, 100));
  EXPECT_EQ(state.group, 1u);
  EXPECT_EQ(state.offset, 202);  // the new group's offset, for the next addition
  ASSERT_FALSE(AddToOpenGroup(state, 200));
  ASSERT_FALSE(AddToNamedGroup(state, path, "a", 300));
  EXPECT_EQ(AddToNamedGroup(state, path, "c", 300), std::string(kNoSuchNameMessage));
  const auto file = ReadLgs(*ReadRegularFileBytes(path));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->groups[0].values, (std::vector<uint16_t>{2500, 300}));
  EXPECT_EQ(file->groups[1].values, (std::vector<uint16_t>{100, 200}));
  // An inconsistent file is refused and left as it was.
  std::ofstream(path, std::ios::binary | std::ios::app) << 'x';
  EXPECT_EQ(AddToOpenGroup(state, 1), std::string(kLgsBadMessage));
  EXPECT_EQ(SizeOf(path), 403u);
}

TEST(PitchSessionTest, SaveAnewOrAppend) {
  TempDir dir;
  const std::string path = dir.File("p.pdt");
  PitchRecord r{0, std::vector<float>(101, 100.0f)};
  // The last argument chooses between a new file and appending; appending needs a file that is
  // already there.
  EXPECT_EQ(SavePitchRecord(path, r, false), std::string(kNoFileMessage));
  ASSERT_FALSE(SavePitchRecord(path, r, true));
  ASSERT_FALSE(SavePitchRecord(path, r, false));
  ASSERT_FALSE(SavePitchRecord(path, r, false));
  EXPECT_EQ(SizeOf(path), 1248u);
  ASSERT_FALSE(SavePitchRecord(path, r, true));
  // Saving anew drops the three earlier records and leaves one of 416 bytes.
  EXPECT_EQ(SizeOf(path), 416u);
}

}  // namespace
}  // namespace voxtrel::stats
