/*
 * Follows pitch data from a selection on the curve to a record, to bytes, and back to a printed
 * report. Curve entries are periods in samples, one per column, with 100 columns to the second, so
 * frequency is the sample rate divided by the entry. A stored record is a 4-byte tag, a 4-byte
 * length, the start sample and the periods as 4-byte floats; files are such records end to end.
 * Reading stops at the first record that does not hold up and keeps those before it.
 */
#include "stats/pitch_data.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace voxtrel::stats {
namespace {

PitchRecord SecondAt16k() {
  std::vector<float> curve(200, 100.0f);  // 160 Hz throughout
  std::string problem;
  const auto r = PitchRecordOfSelection(curve, 0, 0, 16000, 16000, 100, problem);
  EXPECT_TRUE(r.has_value()) << problem;
  // A fatal assertion needs a void function, so on failure this reports and returns an empty
  // record, which the callers' size checks then catch.
  return r.value_or(PitchRecord{});
}

TEST(PitchDataTest, OneSecondAt16kHzIsA416ByteRecordWithLength408AndThreeAppend) {
  const PitchRecord r = SecondAt16k();
  // Both end columns belong to the selection: 0 to 100 gives 101 periods.
  ASSERT_EQ(r.periods.size(), 101u);
  const std::vector<uint8_t> one = EncodePitchRecord(r);
  ASSERT_EQ(one.size(), 416u);
  EXPECT_EQ(std::string(one.begin(), one.begin() + 4), "HEAD");
  // 4 bytes of start sample and 101 * 4 of periods. Tag and length themselves are not counted,
  // hence 416 bytes in all.
  EXPECT_EQ(one[4] | one[5] << 8, 408);
  std::optional<std::vector<uint8_t>> file;
  // The first round passes no file and gets a new one; the later rounds extend it.
  for (int i = 0; i < 3; ++i) file = AppendPitchRecord(file, r);
  EXPECT_EQ(file->size(), 1248u);
  const PdtContents back = ReadPdt(*file);
  EXPECT_FALSE(back.bad_record);
  ASSERT_EQ(back.records.size(), 3u);
  EXPECT_EQ(back.records[2].periods, r.periods);
}

TEST(PitchDataTest, SelectionRules) {
  std::vector<float> curve(100, 50.0f);
  std::string problem;
  // A refusal has two forms, told apart by the problem text: empty means nothing needs to be shown
  // to the user.
  EXPECT_FALSE(PitchRecordOfSelection(curve, 0, 1000, 1199, 11025, 100, problem));
  EXPECT_TRUE(problem.empty());  // a short selection saves nothing, silently
  // Selection starting before the view, or reaching past the curve.
  EXPECT_FALSE(PitchRecordOfSelection(curve, 11025, 0, 22050, 11025, 100, problem));
  EXPECT_FALSE(problem.empty());
  // The right end falls on column 200, but the curve has only 100 entries.
  EXPECT_FALSE(PitchRecordOfSelection(curve, 0, 0, 11025 * 2, 11025, 100, problem));
  // Columns are taken relative to the view.
  curve[3] = 7.0f;
  // Sample 11356 lies in column 11356 * 100 / 11025 = 103 and the view starts in column 100, so
  // the first period comes from index 3. The start sample stays absolute.
  const auto r = PitchRecordOfSelection(curve, 11025, 11025 + 331, 11025 + 1000, 11025, 100, problem);  // column 103
  ASSERT_TRUE(r);
  EXPECT_EQ(r->periods.front(), 7.0f);
  EXPECT_EQ(r->start_sample, 11025 + 331);
}

TEST(PitchDataTest, ReportLayoutSemitonesAndOddCount) {
  // 128 Hz shows 12.0 semitones, 200 Hz 19.7; unvoiced, negative and NaN periods show 0.
  PitchRecord r;
  r.start_sample = 1600;  // column 10 at 16 kHz: t0 = 0.10 s
  // At 16 kHz the first two are 16000 / 125 = 128 Hz and 16000 / 80 = 200 Hz. Semitones count from
  // 64 Hz: 12 * log2(128 / 64) = 12.0. The other three must not reach the division or the
  // logarithm.
  r.periods = {125.0f, 80.0f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
  PdtContents c;
  c.records = {r};
  const std::string text = PitchReport(c, 16000);
  // Two periods share a line, so the fifth stands alone and its line has no break.
  EXPECT_EQ(text,
            "\r\n          第1段：T=0.10秒--0.14秒\r\n\r\n"
            "T(秒)    频率(Hz) 半音调    T(秒)    频率(Hz) 半音调 \r\n"
            "0.10     128      12.0      0.11     200      19.7  \r\n"
            "0.12     0        0.0       0.13     0        0.0   \r\n"
            "0.14     0        0.0       ");
}

TEST(PitchDataTest, BadRecordEndsTheReportAfterTheGoodOnes) {
  const std::vector<uint8_t> good = EncodePitchRecord(SecondAt16k());
  std::vector<uint8_t> file = good;
  // A wrong tag, though the length of 8 would fit one period.
  file.insert(file.end(), {'H', 'E', 'A', 'X', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  PdtContents c = ReadPdt(file);
  EXPECT_TRUE(c.bad_record);
  EXPECT_EQ(c.records.size(), 1u);
  // A length that claims more periods than the file holds, or none at all.
  for (int32_t length : {408 + 4, 4, 0, -8, 7}) {
    std::vector<uint8_t> f = good;
    f[4] = static_cast<uint8_t>(length);
    f[5] = static_cast<uint8_t>(length >> 8);
    f[6] = static_cast<uint8_t>(length >> 16);
    f[7] = static_cast<uint8_t>(length >> 24);
    c = ReadPdt(f);
    EXPECT_TRUE(c.bad_record) << length;
    EXPECT_TRUE(c.records.empty()) << length;
  }
}

TEST(PitchDataTest, CutAtAnyByteKeepsOnlyWholeRecords) {
  std::optional<std::vector<uint8_t>> file;
  for (int i = 0; i < 2; ++i) file = AppendPitchRecord(file, SecondAt16k());
  for (size_t cut = 0; cut < file->size(); ++cut) {
    const PdtContents c = ReadPdt(std::span(file->data(), cut));
    // A cut at 500 leaves one record and a damaged rest. Cuts at 0 and 416 fall on a boundary and
    // count as clean ends, not errors.
    EXPECT_EQ(c.records.size(), cut / 416) << cut;
    EXPECT_EQ(c.bad_record, cut % 416 != 0) << cut;
  }
}

}  // namespace
}  // namespace voxtrel::stats
