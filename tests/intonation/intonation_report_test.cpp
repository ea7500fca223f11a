/*
 * Makes small records with known timing and pitch, then checks the report text built from them and
 * the record averaged from several of them. The report is searched for exact pieces of text and
 * then written to disk as GBK and read back. Averaging is checked point by point: voiceless points
 * stay zero, and voiced ones are averaged in semitones after each record's voiced part is
 * stretched to the common length. The averaged record can be handed to the report as its second
 * argument, or nullptr when there is none.
 */
#include "intonation/intonation_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../sound/wav_test_files.h"
#include "dsp/semitones.h"
#include "text/gbk.h"

namespace voxtrel::testing {
namespace {

// Two segments of 2 and 1 syllables; syllable s runs over 10 frames with `voiced` voiced ones, its 13
// points voiceless up to the voiced share and then at `hz` (rising by 1 Hz per point).
IntonationRecord ReportRecord(float hz, int voiced = 6) {
  IntonationRecord r;
  r.segment_count = 2;
  r.bound_count = 4;
  r.syllable_bounds = {10, 20, 30, 40};
  for (int s = 0; s < 3; ++s) {
    // The onset counts back from the syllable's end: with 6 voiced frames the first syllable,
    // frames 10 to 20, is voiced from 14.
    r.voicing_onsets[static_cast<size_t>(s)] = static_cast<int16_t>(r.syllable_bounds[static_cast<size_t>(s) + 1] - voiced);
    // Integer rounding of the voiced share to 13 points: 6 voiced frames give 83 / 10 = 8 points,
    // so voicing starts at point 5; 3 frames give 44 / 10 = 4 points, so it starts at point 9.
    // Points before that keep zero, which stands for no pitch.
    const int first_voiced = 13 - (13 * voiced + 5) / 10;
    for (int j = first_voiced; j < 13; ++j)
      r.contour13[static_cast<size_t>(s)][static_cast<size_t>(j)] = hz + static_cast<float>(j);
  }
  r.segment_bounds = {10, 30, 41};
  // Running syllable totals: segment 1 owns syllables 0 and 1, segment 2 owns syllable 2.
  r.segment_syllables = {0, 2, 3};
  r.high_st = {20.93f, 15.5f};
  r.low_st = {6.53f, 4.0f};
  // The hertz values are derived from the semitones so that both columns of the report describe
  // the same range.
  for (size_t g = 0; g < 2; ++g) {
    r.high_hz[g] = static_cast<float>(SemitoneToHz(r.high_st[g]));
    r.low_hz[g] = static_cast<float>(SemitoneToHz(r.low_st[g]));
  }
  return r;
}

// Fails on a line feed without a carriage return before it. The test for i == 0 comes first, so
// nothing before the text is read; empty text and a lone carriage return pass.
bool OnlyCrlf(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return true;
}

TEST(IntonationReport, OneRecord) {
  const IntonationRecord r = ReportRecord(128.0f);
  const std::string text = IntonationReportText(std::vector<IntonationRecord>{r}, nullptr);
  EXPECT_TRUE(OnlyCrlf(text));
  // A reverse search limited to position 0 succeeds only if the text starts with this heading.
  EXPECT_EQ(text.rfind("\r\n \t\t\t      第 1 句\r\n\r\n 音节数 = 3      分段数 = 2\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n    1        20.93( 214.4)         6.53(  93.3)\r\n    2        15.50( 156.7)         4.00(  80.6)\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" 各段音节数： 2, 1, "), std::string::npos);
  // The difference of the two highs: 20.93 − 15.5 = 5.43.
  EXPECT_NE(text.find("    段1-段2=5.43,"), std::string::npos);
  // Syllable 1 of segment 1: 5 voiceless points, then 12 st + a little.
  char first_row[256];
  // The first voiced point is number 5, at 128 + 5 = 133 Hz, and its value is formatted with the
  // same width as the report's columns.
  std::snprintf(first_row, sizeof first_row, " 第1段：\r\n%7.2f%7.2f%7.2f%7.2f%7.2f%7.2f", 0.0, 0.0, 0.0, 0.0, 0.0,
                HzToSemitone(133.0));
  EXPECT_NE(text.find(first_row), std::string::npos) << text;
  EXPECT_NE(text.find(" 第2段：\r\n"), std::string::npos);
  // Ten frames print as 0.10 seconds, so a frame counts as 10 ms. Relative length is the
  // syllable's length over the mean, here 0.1 / 0.1.
  EXPECT_NE(text.find("音节平均长度:    0.100 （秒） \r\n音节号：\t      1      2      3\r\n音长(秒)：\t   0.10   0.10   0.10\r\n"
                      "相对音长：\t  1.000  1.000  1.000\r\n浊音段长度(秒)：   0.06   0.06   0.06\r\n"),
            std::string::npos)
      << text;

  TempDir dir;
  const std::string path = ReportPathFor(dir.File("a.itn"));
  EXPECT_EQ(path, dir.File("a.txt"));
  ASSERT_TRUE(WriteReportFile(path, text));
  const Bytes bytes = TempDir::Read(path);
  EXPECT_EQ(GbkToUtf8(std::string(bytes.begin(), bytes.end())).text, text);
  const std::string gbk(bytes.begin(), bytes.end());
  EXPECT_NE(gbk.find("\xD2\xF4\xBD\xDA"), std::string::npos);  // "音节" in GBK
}

TEST(IntonationReport, ComparableRecords) {
  const IntonationRecord a = ReportRecord(128.0f);
  EXPECT_FALSE(RecordsComparable(std::vector<IntonationRecord>{a}));
  // Pitch and voicing may differ between comparable records; the third has 8 voiced frames instead
  // of 6.
  EXPECT_TRUE(RecordsComparable(std::vector<IntonationRecord>{a, ReportRecord(150.0f), ReportRecord(160.0f, 8)}));
  IntonationRecord other_split = a;
  // The total is still three syllables, but split 1 + 2 instead of 2 + 1, so the segments no
  // longer correspond.
  other_split.segment_syllables = {0, 1, 3};
  EXPECT_FALSE(RecordsComparable(std::vector<IntonationRecord>{a, other_split}));
  IntonationRecord fewer = a;
  fewer.bound_count = 3;
  EXPECT_FALSE(RecordsComparable(std::vector<IntonationRecord>{a, fewer}));
}

TEST(IntonationAverage, SemitoneMeansAndTheVoicelessShare) {
  // 40 % voiceless: a = 13 − ⌊13·0.6 + 0.5⌋ = 5.
  EXPECT_EQ(AveragedVoicelessPoints(10.0, 6.0), 5);
  // One voiced frame of 13 gives 13 − ⌊1 + 0.5⌋ = 12. Without voiced frames all 13 points are
  // voiceless, and a length of zero must give the same instead of dividing by zero.
  EXPECT_EQ(AveragedVoicelessPoints(13.0, 1.0), 12);
  EXPECT_EQ(AveragedVoicelessPoints(10.0, 0.0), 13);
  EXPECT_EQ(AveragedVoicelessPoints(0.0, 0.0), 13);

  const std::vector<IntonationRecord> two = {ReportRecord(128.0f), ReportRecord(256.0f)};
  const IntonationRecord avg = AverageRecords(two);
  EXPECT_EQ(avg.segment_count, 2);
  EXPECT_EQ(avg.bound_count, 4);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(avg.contour13[0][static_cast<size_t>(j)], 0.0f) << j;
  // Both records are voiced from point 5 on, so the points map one to one: the mean in semitones.
  for (int j = 5; j < 13; ++j) {
    // A mean in semitones is a geometric mean in hertz: at point 5, 133 and 261 Hz give about
    // 186.3 Hz, not 197.
    const double st = (HzToSemitone(128.0 + j) + HzToSemitone(256.0 + j)) / 2.0;
    EXPECT_NEAR(avg.contour13[0][static_cast<size_t>(j)], SemitoneToHz(st), 1e-2) << j;
  }
  EXPECT_NEAR(avg.high_st[0], 20.93f, 1e-5);
  EXPECT_NEAR(avg.high_hz[1], SemitoneToHz(15.5), 1e-3);

  const std::string text = IntonationReportText(two, &avg);
  EXPECT_TRUE(OnlyCrlf(text));
  EXPECT_NE(text.find("\r\n \t\t\t      2段的平均值\r\n\r\n\t\t（注意：音高平均的是其半音调数（不是 Hz 数），因半音调和听觉更一致）"
                      "\r\n\r\n 音节数 = 3      分段数 = 2\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("平均各音节（全长和浊音段长都按平均值）的归一音高值"), std::string::npos);
}

TEST(IntonationAverage, StretchesEachRecordsVoicedPoints) {
  // Record 1 is voiced from point 5, record 2 from point 9; the average (a = 13 − ⌊13·4.5/10 + 0.5⌋ = 7)
  // maps points 7 ... 12 onto each record's voiced points, both ends included.
  IntonationRecord r1 = ReportRecord(128.0f, 6), r2 = ReportRecord(128.0f, 3);
  const IntonationRecord avg = AverageRecords(std::vector<IntonationRecord>{r1, r2});
  // Record 1 is voiced at point 6, but the average is voiceless up to point 7 and so holds zero
  // there.
  EXPECT_EQ(avg.contour13[0][6], 0.0f);
  // The first averaged voiced point pairs the first voiced point of each record: point 5 at 133 Hz
  // and point 9 at 137 Hz.
  EXPECT_NEAR(HzToSemitone(avg.contour13[0][7]), (HzToSemitone(133.0) + HzToSemitone(137.0)) / 2, 1e-4);
  EXPECT_NEAR(HzToSemitone(avg.contour13[0][12]), HzToSemitone(140.0), 1e-4);
}

TEST(IntonationAverage, EndPointsAndASingleVoicedPoint) {
  // Nothing past a contour's 13th point is read: a NaN in the next syllable's first point stays out.
  IntonationRecord r = ReportRecord(128.0f);
  // Interpolation that touched this neighbour even with weight zero would fail the check, since
  // zero times NaN is NaN.
  r.contour13[1][0] = std::numeric_limits<float>::quiet_NaN();
  const IntonationRecord avg = AverageRecords(std::vector<IntonationRecord>{r, r});
  EXPECT_NEAR(avg.contour13[0][12], 140.0, 1e-3);

  // A syllable voiced in its last frame only: a = 12, one averaged point, no division by zero.
  IntonationRecord tiny;
  tiny.segment_count = 1;
  tiny.bound_count = 2;
  // Thirteen frames with the onset at 12 leave one voiced frame, so the first and last voiced
  // points are the same one.
  tiny.syllable_bounds = {0, 13};
  tiny.voicing_onsets = {12};
  tiny.segment_syllables = {0, 1};
  tiny.contour13[0][12] = 150.0f;
  const IntonationRecord one = AverageRecords(std::vector<IntonationRecord>{tiny, tiny});
  for (int j = 0; j < 12; ++j) EXPECT_EQ(one.contour13[0][static_cast<size_t>(j)], 0.0f);
  EXPECT_NEAR(one.contour13[0][12], 150.0, 1e-3);
}

// Entries 1 to count pick a stored record. A file holds at most five, so 6 cannot clash with one
// of them, and it is accepted only once averages exist; that flag does not let 0 or -1 through.
TEST(IntonationAverage, RecordSixOnlyAfterAverages) {
  struct Case {
    long entry;
    int count;
    bool averaged;
    bool ok;
  } cases[] = {{1, 3, false, true}, {3, 3, false, true}, {4, 3, false, false}, {0, 3, true, false},
               {6, 3, false, false}, {6, 3, true, true}, {-1, 3, true, false}, {6, 5, false, false}};
  for (const Case& c : cases) EXPECT_EQ(RecordChoiceAcceptable(c.entry, c.count, c.averaged), c.ok) << c.entry;
}

}  // namespace
}  // namespace voxtrel::testing
