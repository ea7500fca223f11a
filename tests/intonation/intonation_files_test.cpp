/*
 * Encodes records and training data built in memory, checks single values at fixed byte offsets,
 * and decodes the bytes again, whole, cut short or with a changed count. The .itn tests then go
 * through the disk, where a save reads the existing file, adds one record and is refused once five
 * are stored. The training tests do the same for the 194-byte format and also derive such a file
 * from a record's pitch extremes. Multi-byte values are low byte first, which the two small
 * readers below rely on.
 */
#include "intonation/intonation_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../sound/wav_test_files.h"
#include "dsp/semitones.h"
#include "intonation/intonation_messages.h"

namespace voxtrel::testing {
namespace {

// Fills each array by its own formula of the index, so a shifted or swapped array shows up as a
// wrong number. Only the two pitch contours are scaled by tag, which lets tests tell otherwise
// equal records apart; g and b are stored unchecked, so bad counts can be made too.
IntonationRecord SampleRecord(int16_t g = 3, int16_t b = 6, float tag = 1.0f) {
  IntonationRecord r;
  r.segment_count = g;
  r.bound_count = b;
  r.reserved_short = -2;
  r.reserved_float = 0.5f;
  for (int i = 0; i < kSegmentBoundCapacity; ++i) {
    r.segment_syllables[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    r.segment_bounds[static_cast<size_t>(i)] = static_cast<int16_t>(10 * i + 1);
    r.high_hz[static_cast<size_t>(i)] = 200.0f + i;
    r.low_hz[static_cast<size_t>(i)] = 100.0f + i;
    r.max_f0[static_cast<size_t>(i)] = 190.0f + i;
    r.min_f0[static_cast<size_t>(i)] = 110.0f + i;
    r.high_st[static_cast<size_t>(i)] = 19.0f + i;
    r.low_st[static_cast<size_t>(i)] = 7.0f + i;
  }
  for (int s = 0; s < kSyllableBoundCapacity; ++s) {
    r.voicing_onsets[static_cast<size_t>(s)] = static_cast<int16_t>(20 * s + 5);
    r.syllable_bounds[static_cast<size_t>(s)] = static_cast<int16_t>(20 * s);
    for (int j = 0; j < kContourPoints; ++j) {
      r.contour13[static_cast<size_t>(s)][static_cast<size_t>(j)] = tag * (100.0f + s + j * 0.25f);
      r.contour_offsets[static_cast<size_t>(s)][static_cast<size_t>(j)] = static_cast<int16_t>(s * 13 + j - 1);
    }
    for (int j = 0; j < kVoicedContourPoints; ++j)
      r.voiced_contour9[static_cast<size_t>(s)][static_cast<size_t>(j)] = tag * (150.0f - s - j);
  }
  return r;
}

// The bytes are joined as an int and the cast restores the sign: FE FF becomes 65534 and then -2.
// The caller must keep at + 1 inside the vector.
int16_t I16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
// Builds the bit pattern by shifts and copies it into the float, so the result does not depend on
// the byte order of the machine. The four bytes from at must exist.
float F32At(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

TEST(IntonationRecordFormat, FieldsAtTheirOffsets) {
  const IntonationRecord r = SampleRecord();
  const std::vector<uint8_t> b = EncodeRecord(r);
  // The fields are packed without padding. The header takes 2 + 2 + 2 + 4 = 10 bytes, two arrays
  // of 16 shorts lead to 42 and 74, two of 30 shorts to 134 and 194, and six of 16 floats to 578.
  // The contours take 30·13·4 = 1560 and 30·9·4 = 1080 bytes, and 30·13·2 = 780 bytes of offsets
  // end at 3998.
  ASSERT_EQ(b.size(), kIntonationRecordBytes);
  EXPECT_EQ(I16At(b, 0), 3);
  EXPECT_EQ(I16At(b, 2), 6);
  EXPECT_EQ(I16At(b, 4), -2);
  EXPECT_EQ(F32At(b, 6), 0.5f);
  EXPECT_EQ(I16At(b, 10 + 2 * 5), 5);        // segment_syllables[5]
  EXPECT_EQ(I16At(b, 42 + 2 * 2), 21);       // segment_bounds[2]
  EXPECT_EQ(I16At(b, 74 + 2 * 29), 585);     // voicing_onsets[29]
  EXPECT_EQ(I16At(b, 134 + 2 * 1), 20);      // syllable_bounds[1]
  EXPECT_EQ(F32At(b, 194 + 4 * 15), 215.0f);  // high Hz[15]
  EXPECT_EQ(F32At(b, 258), 100.0f);
  EXPECT_EQ(F32At(b, 322 + 4), 191.0f);
  EXPECT_EQ(F32At(b, 386), 110.0f);
  EXPECT_EQ(F32At(b, 450), 19.0f);
  EXPECT_EQ(F32At(b, 514 + 4 * 3), 10.0f);
  EXPECT_EQ(F32At(b, 578 + 4 * (13 * 2 + 4)), 103.0f);  // contour13[2][4]
  EXPECT_EQ(F32At(b, 2138 + 4 * (9 * 1 + 2)), 147.0f);  // voiced_contour9[1][2]
  // The last short of the record, at byte 3996; its value is 29·13 + 12 − 1 = 388.
  EXPECT_EQ(I16At(b, 3218 + 2 * (13 * 29 + 12)), 29 * 13 + 11);
  EXPECT_EQ(DecodeRecord(b), r);
}

// G segments need G + 1 bounds, so the 16 slots allow at most 15 segments. The bound count is
// accepted at 2 and 30 and refused at 1 and 31. The encoder writes bad counts as given; the
// refusal comes from decoding.
TEST(IntonationRecordFormat, CountsMustFitTheArrays) {
  struct Case {
    int16_t g, b;
    bool ok;
  } cases[] = {{1, 2, true}, {15, 30, true}, {0, 5, false}, {16, 5, false}, {-1, 5, false},
               {3, 1, false}, {3, 31, false}, {3, -4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeRecord(EncodeRecord(SampleRecord(c.g, c.b))).has_value(), c.ok) << c.g << " " << c.b;
  }
}

TEST(IntonationDataFile, SizeAndCountChecked) {
  const std::vector<IntonationRecord> two = {SampleRecord(3, 6, 1.0f), SampleRecord(2, 4, 2.0f)};
  std::vector<uint8_t> file = EncodeItn(two);
  // A two-byte record count, then 3998 bytes for each record.
  ASSERT_EQ(file.size(), 2u + 2u * 3998u);
  const ItnContents whole = DecodeItn(file);
  ASSERT_EQ(whole.status, FileRead::kOk);
  EXPECT_EQ(whole.records, two);

  // A file of two records whose count says 1 loads one.
  std::vector<uint8_t> one = file;
  one[0] = 1;
  const ItnContents first = DecodeItn(one);
  ASSERT_EQ(first.status, FileRead::kOk);
  ASSERT_EQ(first.records.size(), 1u);
  EXPECT_EQ(first.records[0], two[0]);

  // Counts the file cannot hold, and every cut of it, are format errors.
  for (const int16_t count : {0, 3, 6, -1}) {
    std::vector<uint8_t> bad = file;
    bad[0] = static_cast<uint8_t>(count);
    // The high byte matters for -1, which has to be stored as FF FF.
    bad[1] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
    EXPECT_EQ(DecodeItn(bad).status, FileRead::kFormat) << count;
  }
  // The cut at 4000 bytes leaves one whole record, yet it is refused as well, because the count
  // still says 2.
  for (size_t cut = 0; cut < file.size(); ++cut) {
    const ItnContents c = DecodeItn(std::span<const uint8_t>(file.data(), cut));
    ASSERT_EQ(c.status, FileRead::kFormat) << cut;
  }
  // A record whose G does not fit spoils the file.
  std::vector<uint8_t> wrong_g = file;
  // Byte 4000 is the low byte of the second record's segment count. The first record is still
  // good, but the file is refused as a whole rather than loaded in part.
  wrong_g[2 + 3998] = 16;
  EXPECT_EQ(DecodeItn(wrong_g).status, FileRead::kFormat);
}

TEST(IntonationDataFile, ReadingFromDisk) {
  TempDir dir;
  EXPECT_EQ(ReadItnFile(dir.File("none.itn")).status, FileRead::kMissing);
  // One record needs 4000 bytes, so this is one byte short, and its count is zero besides.
  EXPECT_EQ(ReadItnFile(dir.Write("b.itn", Bytes(3999, 0))).status, FileRead::kFormat);
  Bytes good = EncodeItn(std::vector<IntonationRecord>{SampleRecord()});
  const ItnContents c = ReadItnFile(dir.Write("g.itn", good));
  ASSERT_EQ(c.status, FileRead::kOk);
  EXPECT_EQ(c.records.size(), 1u);
}

TEST(IntonationDataFile, SavingAppendsUpToFiveAndThenLeavesTheFileAlone) {
  TempDir dir;
  const std::string path = dir.File("s.itn");
  // The first pass finds no file and creates it; the count returned is the number of records after
  // the save.
  for (int k = 1; k <= kMaxItnRecords; ++k) {
    const ItnSaveResult s = AppendRecordToItn(path, SampleRecord(3, 6, static_cast<float>(k)));
    ASSERT_EQ(s.status, ItnSave::kSaved);
    EXPECT_EQ(s.count, k);
  }
  const Bytes before = TempDir::Read(path);
  ASSERT_EQ(before.size(), 2u + 5u * 3998u);
  // Tag 9 differs from the five stored tags, so a sixth record that replaced an old one would
  // change the bytes compared below.
  const ItnSaveResult sixth = AppendRecordToItn(path, SampleRecord(3, 6, 9.0f));
  EXPECT_EQ(sixth.status, ItnSave::kFull);
  EXPECT_EQ(TempDir::Read(path), before);
  const ItnContents c = ReadItnFile(path);
  ASSERT_EQ(c.records.size(), 5u);
  EXPECT_EQ(c.records[4], SampleRecord(3, 6, 5.0f));
  // Nothing is left behind in the folder but the file itself.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.File(""))) ++files;
  EXPECT_EQ(files, 1);

  // A file that is no intonation file is not touched.
  const std::string other = dir.Write("x.itn", Bytes(100, 7));
  // The first two bytes read as a count of 0x0707 = 1799, far more than 100 bytes can hold.
  EXPECT_EQ(AppendRecordToItn(other, SampleRecord()).status, ItnSave::kFormat);
  EXPECT_EQ(TempDir::Read(other), Bytes(100, 7));

  // Records past the count are kept, behind the new one.
  Bytes extra = EncodeItn(std::vector<IntonationRecord>{SampleRecord(3, 6, 1.0f), SampleRecord(3, 6, 2.0f)});
  extra[0] = 1;
  const std::string padded = dir.Write("p.itn", extra);
  // The new record goes in at byte 2 + 3998 = 4000, right after the one counted record. The
  // uncounted record with tag 2 moves from there to byte 7998, and the count rises from 1 to 2.
  ASSERT_EQ(AppendRecordToItn(padded, SampleRecord(3, 6, 3.0f)).count, 2);
  const Bytes after = TempDir::Read(padded);
  ASSERT_EQ(after.size(), 2u + 3u * 3998u);
  const ItnContents p = DecodeItn(after);
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[1], SampleRecord(3, 6, 3.0f));
  EXPECT_EQ(DecodeRecord(std::span<const uint8_t>(after).subspan(2 + 2 * 3998)), SampleRecord(3, 6, 2.0f));

  // An unwritable folder: refused, nothing changes.
  EXPECT_EQ(AppendRecordToItn(dir.File("missing/dir/n.itn"), SampleRecord()).status, ItnSave::kCannotWrite);
}

TEST(TrainingFileFormat, BlocksCountAndCuts) {
  TrainingFile f;
  f.segment_count = 3;
  f.high_st = {20.0f, 18.0f, 22.0f};
  f.low_st = {8.0f, 9.0f, 7.0f};
  f.width = {12.0f, 9.0f, 15.0f};
  const std::vector<uint8_t> b = EncodeTraining(f);
  // The count takes 2 bytes, followed by three blocks of 16 floats at 2, 66 and 130, which end at
  // 194.
  ASSERT_EQ(b.size(), kTrainingFileBytes);
  EXPECT_EQ(I16At(b, 0), 3);
  EXPECT_EQ(F32At(b, 2 + 4 * 2), 22.0f);
  EXPECT_EQ(F32At(b, 66 + 4), 9.0f);
  EXPECT_EQ(F32At(b, 130 + 8), 15.0f);
  const std::optional<TrainingFile> back = DecodeTraining(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, f.width);
  for (size_t cut = 0; cut < b.size(); ++cut) EXPECT_FALSE(DecodeTraining(std::span<const uint8_t>(b.data(), cut))) << cut;

  // G = 0 has no mean width and is refused rather than giving 0/0.
  std::vector<uint8_t> zero = b;
  zero[0] = 0;
  EXPECT_FALSE(DecodeTraining(zero));
  zero[0] = 16;
  EXPECT_FALSE(DecodeTraining(zero));

  // The mean divides by the segment count, (12 + 9 + 15) / 3 = 12, and not by the 16 slots of the
  // block, which would give 2.25.
  const TrainingRange range = TrainingRangeOf(f);
  EXPECT_FLOAT_EQ(range.largest, 15.0f);
  EXPECT_FLOAT_EQ(range.mean, 12.0f);
  EXPECT_FLOAT_EQ(range.smallest, 9.0f);
  EXPECT_EQ(TrainingRangeMessage(range), "此人调域的高、中、低参考值： 15.00, 12.00,  9.00（半音调）");

  TempDir dir;
  const std::string path = dir.File("t.tnr");
  ASSERT_TRUE(WriteTrainingFile(path, f));
  const TrainingContents read = ReadTrainingFile(path);
  ASSERT_EQ(read.status, FileRead::kOk);
  EXPECT_EQ(read.file.high_st, f.high_st);
  EXPECT_EQ(ReadTrainingFile(dir.File("none.tnr")).status, FileRead::kMissing);
  EXPECT_EQ(ReadTrainingFile(dir.Write("long.tnr", Bytes(195, 1))).status, FileRead::kFormat);
}

TEST(TrainingFileFormat, MadeFromTheSegmentsExtremes) {
  IntonationRecord r;
  r.segment_count = 3;
  r.max_f0 = {256.0f, 200.0f, 180.0f};
  // The third low is placed 5.9 semitones under 180 Hz, while the other two segments span a full
  // octave of 12.
  r.min_f0 = {128.0f, 100.0f, static_cast<float>(SemitoneToHz(HzToSemitone(180.0) - 5.9))};
  r.high_st = {30.0f, 30.0f, 30.0f};  // the determined ranges, which the extremes replace
  const TrainingDraft d = MakeTrainingDraft(r);
  EXPECT_FALSE(d.accepted);
  // A refused draft still reports each segment, and the reason follows as the last message.
  ASSERT_EQ(d.messages.size(), 4u);
  EXPECT_EQ(d.messages[0], "段1（高，低，差）: 24.00  12.00  12.00");
  EXPECT_EQ(d.messages[1], "段2（高，低，差）: 19.73   7.73  12.00");
  EXPECT_EQ(d.messages[2], "段3（高，低，差）: 17.90  12.00   5.90");
  EXPECT_EQ(d.messages[3], intonation_text::kTrainingTooNarrow);

  // 180 Hz over 90 Hz is an octave, 12 semitones. Changing this one segment turns the refusal into
  // an accepted draft.
  r.min_f0[2] = 90.0f;
  const TrainingDraft ok = MakeTrainingDraft(r);
  ASSERT_TRUE(ok.accepted);
  EXPECT_EQ(ok.file.segment_count, 3);
  EXPECT_FLOAT_EQ(ok.file.width[0], 12.0f);
  // Semitone and hertz ranges name the same pair of values.
  for (size_t g = 0; g < 3; ++g) {
    EXPECT_NEAR(ok.record.high_st[g], HzToSemitone(ok.record.high_hz[g]), 1e-4) << g;
    EXPECT_NEAR(ok.record.low_st[g], HzToSemitone(ok.record.low_hz[g]), 1e-4) << g;
    // Compared exactly: the high in hertz has to be the measured maximum itself, without rounding
    // from a trip through semitones.
    EXPECT_EQ(ok.record.high_hz[g], r.max_f0[g]);
  }
}

}  // namespace
}  // namespace voxtrel::testing
