/*
 * Checks the path from a view curve to a printed report: voiced runs are picked into an item,
 * items collect in a PitFile, BuildGroup averages them into a BinFile, and ToneReport prints that.
 * Mostly periods are set by hand, so results follow from two conversions at 16 kHz: 16000 / period
 * gives Hz and one column lasts 10 ms. Most functions report refusal by a message or an empty
 * optional, so ASSERT_FALSE on AddItem means the item was taken. The encoded bytes are compared or
 * altered in place to pin the file layouts.
 */
#include "stats/tone_stats.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace voxtrel::stats {
namespace {

constexpr int32_t kRate = 16000;

// A view curve of voiced runs (period p over `length` columns) separated by `gap` unvoiced columns.
std::vector<float> Runs(const std::vector<int>& lengths, float period = 100.0f, int gap = 5) {
  // The leading gap puts the first run at column `gap`, and the one after each run keeps
  // neighbours from merging.
  std::vector<float> curve(static_cast<size_t>(gap), 0.0f);
  for (int l : lengths) {
    curve.insert(curve.end(), static_cast<size_t>(l), period);
    curve.insert(curve.end(), static_cast<size_t>(gap), 0.0f);
  }
  return curve;
}

PickedItem Item(const std::vector<int>& lengths, int16_t period = 100) {
  PickedItem item;
  for (int l : lengths) item.syllables.push_back({0, std::vector<int16_t>(static_cast<size_t>(l), period)});
  return item;
}

TEST(ToneStatsTest, NinePointsOfA17And5ColumnSyllable) {
  // Nine points span the first to the last column: 17 columns give steps of 16 / 8 = 2. With 5
  // columns the step is 0.5, and halves go towards the nearer end: 0.5 gives 0, 1.5 gives 1, but
  // 2.5 gives 3 and 3.5 gives 4.
  EXPECT_EQ(NinePointColumns(17), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16}));
  EXPECT_EQ(NinePointColumns(5), (std::vector<int>{0, 0, 1, 1, 2, 3, 3, 4, 4}));
  EXPECT_EQ(NinePointColumns(1), std::vector<int>(9, 0));
  EXPECT_TRUE(NinePointColumns(0).empty());  // never index −1
  EXPECT_EQ(NinePointColumns(2000).back(), 511);  // only the first 512 columns are sampled
}

TEST(ToneStatsTest, PickingWalksVoicedRunsFromTheClickedRun) {
  std::vector<float> curve = Runs({4, 6, 3});  // runs at 5…8, 14…19, 25…27
  curve[16] = std::numeric_limits<float>::quiet_NaN();  // NaN is unvoiced: splits the second run
  curve[7] = -2.0f;                                     // so is a negative period
  // The click at 6 lies inside a run, so picking must step back to its start at 5. The negative
  // period at 7 ends the run after two columns.
  const auto one = PickItem(curve, 6, static_cast<int>(curve.size()), 1);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->syllables.size(), 1u);
  EXPECT_EQ(one->syllables[0].first_column, 5);
  EXPECT_EQ(one->syllables[0].periods.size(), 2u);
  const auto two = PickItem(curve, 14, static_cast<int>(curve.size()), 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->syllables[0].periods.size(), 2u);  // 14, 15
  EXPECT_EQ(two->syllables[1].first_column, 17);
  EXPECT_FALSE(PickItem(curve, 0, static_cast<int>(curve.size()), 1));  // unvoiced column
  // Cut by the right edge before its last syllable began: refused, not stored with stale lengths.
  EXPECT_FALSE(PickItem(curve, 25, static_cast<int>(curve.size()), 2));
  // The right edge is exclusive: columns 14 to 16 are in view, and the second syllable would begin
  // at 17.
  EXPECT_FALSE(PickItem(curve, 14, 17, 2));
  // From column 14 on there are three runs, 14–15, 17–19 and 25–27, so five syllables cannot be
  // filled.
  EXPECT_FALSE(PickItem(curve, 14, static_cast<int>(curve.size()), 5));
}

TEST(ToneStatsTest, RunHoldsWhatOneGroupHoldsAndUndoRestoresTheFile) {
  PitFile pit;
  pit.unit = 2;
  // 38 items of two syllables make 76, the most a group holds. The limit counts syllables, not
  // items, and an item that does not fit is refused whole.
  for (int i = 0; i < 38; ++i) ASSERT_FALSE(AddItem(pit, Item({3, 4}))) << i;
  EXPECT_EQ(pit.lengths.size(), 76u);
  EXPECT_EQ(AddItem(pit, Item({3, 4})), std::string(kGroupFullMessage));  // the 77th and 78th syllables
  EXPECT_EQ(pit.lengths.size(), 76u);
  // An existing group with 70 syllables leaves room for three more items of two.
  PitFile small;
  small.unit = 2;
  // The third argument is the room left in syllables: 76 − 70 = 6.
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(AddItem(small, Item({3, 4}), 6));
  EXPECT_TRUE(AddItem(small, Item({3, 4}), 6));
  EXPECT_TRUE(AddItem(small, Item({3}), 76));  // wrong unit

  PitFile one;
  ASSERT_FALSE(AddItem(one, Item({7})));
  // A header of 1024 bytes, then two bytes for each of the 7 periods. Undo must take the periods
  // away together with the length, or the size would not return to 1024.
  EXPECT_EQ(EncodePit(one).size(), 1024u + 14u);
  ASSERT_FALSE(UndoItem(one));
  EXPECT_EQ(EncodePit(one).size(), 1024u);
  EXPECT_EQ(UndoItem(one), std::string(kUndoBadMessage));
}

TEST(ToneStatsTest, PitReaderRefusesBadAndCutFiles) {
  PitFile pit;
  pit.unit = 2;
  ASSERT_FALSE(AddItem(pit, Item({3, 4}, 90)));
  const std::vector<uint8_t> bytes = EncodePit(pit);
  const auto back = ReadPit(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lengths, pit.lengths);
  EXPECT_EQ(back->periods, pit.periods);
  for (size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(ReadPit(std::span(bytes.data(), cut))) << cut;
  // Overwrites one 16-bit field, low byte first, and keeps the size, so a refusal comes from the
  // value and not from a cut file. For example −3 is stored as FD FF.
  auto with = [&](size_t at, int16_t v) {
    std::vector<uint8_t> b = bytes;
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
    return b;
  };
  EXPECT_FALSE(ReadPit(with(0, 0)));     // unit 0
  EXPECT_FALSE(ReadPit(with(0, 5)));     // unit above 4
  EXPECT_FALSE(ReadPit(with(2, 3)));     // S not a whole number of items
  // 512 is a multiple of the unit 2, so the whole-items rule lets it through and the table bound
  // has to catch it.
  EXPECT_FALSE(ReadPit(with(2, 512)));   // S beyond the table
  EXPECT_FALSE(ReadPit(with(4, -3)));    // negative length
  EXPECT_FALSE(ReadPit(with(1024, 0)));  // an unvoiced period stored
}

GroupRecord OnlyGroup(const BinFile& bin) { return bin.groups.at(0); }

TEST(ToneStatsTest, GroupOfTwoItemsGivesMeanDurationsAndIs1906Bytes) {
  PitFile pit;
  pit.unit = 2;
  ASSERT_FALSE(AddItem(pit, Item({20, 30}, 100)));
  ASSERT_FALSE(AddItem(pit, Item({24, 36}, 80)));
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  // The default choice opens a new group. The built means are per syllable position: (20 + 24) / 2
  // = 22 columns are 220 ms, and (30 + 36) / 2 = 33 are 330 ms.
  const GroupBuildResult r = BuildGroup(bin, pit, {}, kRate);
  ASSERT_TRUE(r.built) << r.refusal;
  EXPECT_EQ(r.built->means[0].duration_ms, 220);
  EXPECT_EQ(r.built->means[1].duration_ms, 330);
  EXPECT_EQ(r.built->means[0].f0[0], (160 + 200) / 2);
  // The unit is 2, so the third position is unused and stays zero.
  EXPECT_EQ(r.built->means[2].duration_ms, 0);
  // The range comes from the group's means, not from the single items, which lie at 160 and 200
  // Hz.
  EXPECT_EQ(bin.lowest, 180);
  EXPECT_EQ(bin.highest, 180);
  EXPECT_EQ(OnlyGroup(bin).number, 1);
  // Counts syllables: two items of two.
  EXPECT_EQ(OnlyGroup(bin).count, 4);
  EXPECT_EQ(OnlyGroup(bin).syllables[1].length, 30);
  EXPECT_EQ(EncodeBin(bin).size(), 1906u);
}

TEST(ToneStatsTest, AddingToGroupsChecksNumberUnitAndRoom) {
  PitFile pit;
  ASSERT_FALSE(AddItem(pit, Item({10}, 100)));
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  ASSERT_TRUE(BuildGroup(bin, pit, {}, kRate).built);
  ASSERT_TRUE(BuildGroup(bin, pit, {}, kRate).built);
  const std::vector<uint8_t> before = EncodeBin(bin);
  // Group numbers start at 1. The two builds above made groups 1 and 2, so 3 names none.
  GroupChoice existing{false, 3};
  EXPECT_EQ(BuildGroup(bin, pit, existing, kRate).refusal, kNoSuchGroupMessage);
  PitFile pair;
  pair.unit = 2;
  ASSERT_FALSE(AddItem(pair, Item({10, 10})));
  existing.group_number = 2;
  EXPECT_EQ(BuildGroup(bin, pair, existing, kRate).refusal, kUnitMismatchMessage);
  EXPECT_EQ(EncodeBin(bin), before);  // refusals leave the file as it was
  // Group 2 already holds one syllable, so 75 more fill it to 76.
  for (int i = 0; i < 75; ++i) ASSERT_TRUE(BuildGroup(bin, pit, existing, kRate).built) << i;
  EXPECT_EQ(bin.groups[1].count, 76);
  EXPECT_EQ(BuildGroup(bin, pit, existing, kRate).refusal, kGroupFullMessage);
  PitFile empty;
  // An empty pit is a third outcome, neither built nor refused, so callers cannot take a missing
  // `built` as proof that there is a message to show.
  const GroupBuildResult none = BuildGroup(bin, empty, {}, kRate);
  EXPECT_FALSE(none.built);
  EXPECT_TRUE(none.refusal.empty());
}

TEST(ToneStatsTest, PatternTableHoldsFifteenAndExistingPatternsFollowTheirGroup) {
  PitFile pit;
  ASSERT_FALSE(AddItem(pit, Item({10}, 100)));
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  // A new group that also enters the pattern table; each build below therefore adds one group and
  // one pattern with the same number.
  GroupChoice pattern{true, 0, true, false};
  for (int k = 0; k < kMaxPatterns; ++k) {
    pattern.short_syllable = k == 3;
    ASSERT_TRUE(BuildGroup(bin, pit, pattern, kRate).built) << k;
  }
  EXPECT_EQ(bin.pattern_count, 15);
  EXPECT_EQ(bin.flags[3], kShortSyllable);
  EXPECT_FALSE(CanAddPattern(bin, 1));
  const std::vector<uint8_t> before = EncodeBin(bin);
  EXPECT_EQ(BuildGroup(bin, pit, pattern, kRate).refusal, kPatternsFullMessage);
  EXPECT_EQ(EncodeBin(bin), before);
  // The refused sixteenth pattern must not leave its flag behind in the slot after the last one.
  EXPECT_EQ(bin.flags[15], 0);
  // More data for the group of pattern 2 rewrites that pattern.
  PitFile higher;
  ASSERT_FALSE(AddItem(higher, Item({10}, 50)));
  // The choice does not ask for a pattern, yet group 2 has one, and it must follow the new mean of
  // 160 and 320 Hz. Its neighbour, pattern 1, stays at 160.
  ASSERT_TRUE(BuildGroup(bin, higher, {false, 2}, kRate).built);
  EXPECT_EQ(bin.patterns[1][0], (160 + 320) / 2);
  EXPECT_EQ(bin.patterns[0][0], 160);
}

TEST(ToneStatsTest, BinReaderChecksEveryCountAndRefusesCutFiles) {
  PitFile pit;
  ASSERT_FALSE(AddItem(pit, Item({10}, 100)));
  BinFile bin = NewBinFile(kSemitoneCoords);
  ASSERT_TRUE(BuildGroup(bin, pit, {true, 0, true, false}, kRate).built);
  const std::vector<uint8_t> bytes = EncodeBin(bin);
  const BinRead back = ReadBin(bytes);
  ASSERT_TRUE(back.file);
  EXPECT_EQ(EncodeBin(*back.file), bytes);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_EQ(ReadBin(std::span(bytes.data(), cut)).problem, BinProblem::kLength) << cut;
  }
  // Changes a single byte and leaves the size alone. The group record starts at byte 300, after
  // the header, hence the offsets written as 300 + n.
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = bytes;
    b[at] = v;
    return ReadBin(b).problem;
  };
  EXPECT_EQ(with(0, 2), BinProblem::kCoords);
  EXPECT_EQ(with(2, 2), BinProblem::kLength);     // G = 2 with one record
  EXPECT_EQ(with(4, 16), BinProblem::kContent);   // K beyond the table
  EXPECT_EQ(with(300 + 2, 0), BinProblem::kContent);   // unit 0
  EXPECT_EQ(with(300 + 2, 5), BinProblem::kContent);   // unit 5
  EXPECT_EQ(with(300 + 3, 2), BinProblem::kContent);   // pattern beyond K
  EXPECT_EQ(with(300 + 4, 77), BinProblem::kContent);  // N beyond 76
}

TEST(ToneStatsTest, ReportOfSemitoneAndFiveDegreeGroups) {
  PitFile pit;
  ASSERT_FALSE(AddItem(pit, Item({10}, 125)));  // 128 Hz
  ASSERT_FALSE(AddItem(pit, Item({20}, 125)));
  BinFile bin = NewBinFile(kSemitoneCoords);
  // The last flag marks the pattern as short, which the report prints as 短音 in the line of means.
  ASSERT_TRUE(BuildGroup(bin, pit, {true, 0, true, true}, kRate).built);
  const ReportResult r = ToneReport(bin);
  ASSERT_TRUE(r.refusal.empty());
  EXPECT_NE(r.text.find("\r\n            第 1 组（单字组）\r\n"), std::string::npos);
  EXPECT_NE(r.text.find("\r\n第2个样本,音长：200ms\r\n频率值:       128   128   "), std::string::npos);
  // 128 Hz is 12 semitones, one octave, above the scale's zero at 64 Hz.
  EXPECT_NE(r.text.find("\r\n半音调值:    12.0  12.0  "), std::string::npos);
  EXPECT_NE(r.text.find("\r\n本组统计平均值:（声调格局 No.1，短音）音长=150ms\r\n"), std::string::npos);
  EXPECT_NE(r.text.find("\r\n标准差(Hz):   0.0   0.0"), std::string::npos);
  for (size_t i = 0; i < r.text.size(); ++i) {
    if (r.text[i] == '\n') {
      ASSERT_EQ(r.text[i - 1], '\r') << i;
    }
  }
  // With the single frequency 128 Hz there is no span to divide into five degrees, though the same
  // data printed well in semitones.
  bin.coords = kFiveDegreeCoords;
  EXPECT_EQ(ToneReport(bin).refusal, kNarrowRangeMessage);
  // A file without groups has nothing to report and is refused as bad data.
  EXPECT_EQ(ToneReport(NewBinFile(kSemitoneCoords)).refusal, kDataFileBadMessage);
}

TEST(ToneStatsTest, ReportStandardDeviationIsOverTheItems) {
  PitFile pit;
  ASSERT_FALSE(AddItem(pit, Item({10}, 100)));  // 160 Hz
  ASSERT_FALSE(AddItem(pit, Item({10}, 50)));   // 320 Hz
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  ASSERT_TRUE(BuildGroup(bin, pit, {}, kRate).built);
  // Set by hand because one group leaves lowest and highest both at its mean, 240 Hz, which would
  // be refused as too narrow. T is 5 · log(240 / 100) / log(400 / 100) = 3.16.
  bin.lowest = 100;
  bin.highest = 400;
  const ReportResult r = ToneReport(bin);
  ASSERT_TRUE(r.refusal.empty()) << r.refusal;
  EXPECT_NE(r.text.find("\r\n五度值(T值):  3.2   3.2"), std::string::npos) << r.text;  // 240 Hz: T = 3.16
  // Both items lie 80 Hz from the mean 240. Dividing by the item count 2 gives 80.0; dividing by
  // one less would give 113.1.
  EXPECT_NE(r.text.find("\r\n标准差(Hz):  80.0  80.0"), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::stats

namespace voxtrel::stats {
namespace {

TEST(ToneStatsTest, ReportOfAPatternGroupUsesThePatternsRange) {
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  // 16000 / 53 is 301.9, and the fraction is dropped.
  for (int16_t period : {160, 53}) {  // 100 Hz and 301 Hz at 16 kHz
    // A fresh pit for each period keeps the two frequencies in separate groups, and so in separate
    // patterns. In one pit they would be averaged.
    PitFile pit;
    PickedItem item;
    item.syllables.push_back({0, std::vector<int16_t>(10, period)});
    ASSERT_FALSE(AddItem(pit, item));
    ASSERT_TRUE(BuildGroup(bin, pit, {true, 0, true, false}, 16000).built);
  }
  const ReportResult r = ToneReport(bin);
  ASSERT_TRUE(r.refusal.empty()) << r.refusal;
  // Lo = trunc(0.98 · 100) = 98, Hi = trunc(1.02 · 301) = 307: 301 Hz is T = 4.89, not the 5.0 of the
  // header's own range, and 100 Hz is 0.1.
  EXPECT_NE(r.text.find("（声调格局 No.2）音长=100ms\r\n频率值:       301   "), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("\r\n五度值(T值):  4.9   4.9"), std::string::npos);
  EXPECT_NE(r.text.find("\r\n五度值(T值):  0.1   0.1"), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::stats
