// Praat's pitch files read and written, and tracks moved to and from the trailer's 10-ms columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/praat_pitch.h"

namespace voxtrel {
namespace {

constexpr int32_t kRate = 10000;
constexpr int16_t kScale = 100;
constexpr double kGap = kDefaultTierGapColumns / kScale;

PraatPitchTrack Read(const std::string& text) {
  const PraatPitchRead r = ParsePraatPitch(text);
  EXPECT_TRUE(r.track) << r.error;
  return r.track.value_or(PraatPitchTrack{});
}

TEST(PraatPitch, ReadsLongShortUtf16AndCommentedTiers) {
  const std::vector<PraatPitchPoint> points = {{0.1, 100.0}, {0.25, 125.5}};
  const std::string long_form = PitchTierText(0.0, 0.5, points);
  const std::string short_form =
      "File type = \"ooTextFile\"\nObject class = \"PitchTier\"\n\n0\n0.5\n2\n0.25 125.5 ! a comment 9\n0.1\n100\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : long_form) utf16 += std::string{c, '\0'};
  for (const std::string& text : {long_form, short_form, utf16}) {
    const PraatPitchTrack t = Read(text);
    EXPECT_EQ(t.kind, PraatPitchKind::kPitchTier);
    EXPECT_EQ(t.xmax_s, 0.5);
    ASSERT_EQ(t.points.size(), 2u);  // sorted by time
    EXPECT_EQ(t.points[0].time_s, 0.1);
    EXPECT_EQ(t.points[1].f0_hz, 125.5);
  }
}

TEST(PraatPitch, RefusesWhatIsNotATrack) {
  const std::string head = "File type = \"ooTextFile\"\nObject class = \"PitchTier\"\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ooBinaryFile\tPitchTier", "binary"},
      {"xmin = 0\n", "not a Praat text file"},
      {"File type = \"ooTextFile\"\nObject class = \"Sound 2\"\n0 1", "not a PitchTier"},
      {head + "0 1", "ends early"},
      {head + "1 0 0", "time domain"},
      {head + "0 1 3 0.1 100 0.2 110", "count does not fit"},
      {head + "0 1 1e300 0.1 100", "count does not fit"},
      {head + "0 1 1 0.1 -5", "positive frequency"},
      {"File type = \"ooTextFile\"\nObject class = \"Pitch 1\"\n0 1 2 0 0.005 600 1 0 1 100 1", "time sampling"},
      {"File type = \"ooTextFile\"\nObject class = \"Pitch 1\"\n0 1 2 0.01 0.005 600 1 0 1 100 1 0 0", "candidate"},
  };
  for (const auto& [text, why] : cases) {
    const PraatPitchRead r = ParsePraatPitch(text);
    EXPECT_FALSE(r.track) << text;
    EXPECT_NE(r.error.find(why), std::string::npos) << text << " -> " << r.error;
  }
}

TEST(PraatPitch, TierColumnsKeepGapsAndIsolatedColumns) {
  // Columns 2 and 4 voiced, 3 not; then a stylised pair of points 0.1 s apart.
  const std::vector<float> periods = {0, 0, 100, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PraatPitchTrack tier{PraatPitchKind::kPitchTier, 0.0, 0.17, 0.0, VoicedColumnPoints(periods, kRate, kScale)};
  ASSERT_EQ(tier.points.size(), 2u);
  EXPECT_DOUBLE_EQ(tier.points[1].f0_hz, 125.0);
  EXPECT_EQ(PraatTrackToColumns(tier, 17, kRate, kScale, kGap), periods);

  tier.points = {{0.05, 100.0}, {0.15, 200.0}};
  std::vector<float> sparse = PraatTrackToColumns(tier, 17, kRate, kScale, kGap);
  EXPECT_EQ(sparse[5], 100.0f);
  EXPECT_EQ(sparse[10], 0.0f);  // farther apart than the gap: unvoiced between
  sparse = PraatTrackToColumns(tier, 17, kRate, kScale, 0.1);
  EXPECT_FLOAT_EQ(sparse[10], kRate / 150.0f);  // linear in hertz across an allowed gap
  EXPECT_EQ(sparse[4], 0.0f);
  EXPECT_EQ(sparse[16], 0.0f);
}

TEST(PraatPitch, PitchFramesGiveVoicingByTheNearestFrame) {
  // Frames at 0.012, 0.022, ...: 100 Hz, 200 Hz, unvoiced (0), above the ceiling (unvoiced), 100 Hz.
  const std::string text =
      "File type = \"ooTextFile\"\nObject class = \"Pitch 1\"\n0 0.06 5 0.01 0.012 600 2\n"
      "0.5 2 100 0.9 300 0.2\n0.5 1 200 0.9\n0 1 0 0\n0.5 1 700 0.9\n0.5 1 100 0.9\n";
  const PraatPitchTrack t = Read(text);
  ASSERT_EQ(t.points.size(), 5u);
  const std::vector<float> columns = PraatTrackToColumns(t, 7, kRate, kScale, kGap);
  // Column c (c / 100 s) is nearest frame c - 1; between two voiced frames the hertz are interpolated
  // (column 2: 0.8 of the way from 100 to 200 Hz); one unvoiced neighbour leaves the nearest frame's value.
  const std::vector<float> expected = {0.0f, 100.0f, kRate / 180.0f, 0.0f, 0.0f, 100.0f, 0.0f};
  ASSERT_EQ(columns.size(), expected.size());
  for (size_t c = 0; c < columns.size(); ++c) EXPECT_FLOAT_EQ(columns[c], expected[c]) << c;
}

}  // namespace
}  // namespace voxtrel
