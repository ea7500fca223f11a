/*
 * Pins down the arithmetic that ties a start level in percent to a gain and threshold pair, along
 * with the arrow steps, the parsing of typed text and the choice of sampling rate. The expected
 * numbers are exact, so a change in rounding or limits shows up here.
 */
#include "audio/recording_level.h"

#include <gtest/gtest.h>

namespace voxtrel {
namespace {

// The percentage is threshold² / 144, rounded to nearest: 143,641 / 144 = 997.5 gives 998, where
// truncation would give 997.
TEST(StartLevelPercent, FollowsTheThresholdSquaredInThirtyTwoBits) {
  EXPECT_EQ(StartLevelPercentFromThreshold(120), 100);
  EXPECT_EQ(StartLevelPercentFromThreshold(240), 400);
  EXPECT_EQ(StartLevelPercentFromThreshold(379), 998);  // 379² = 143,641 does not fit in 16 bits
  EXPECT_EQ(StartLevelPercentFromThreshold(38), 10);    // 1444 / 144 = 10.03
}

TEST(StartLevelPercent, ConfirmingGivesGainAndThreshold) {
  const RecordingLevels at400 = RecordingLevelsFromPercent(400);
  EXPECT_FLOAT_EQ(at400.gain, 1.0f);
  EXPECT_EQ(at400.threshold, 240);
  const RecordingLevels at100 = RecordingLevelsFromPercent(100);
  EXPECT_FLOAT_EQ(at100.gain, 2.0f);
  EXPECT_EQ(at100.threshold, 120);
  // Out-of-range values are held to the dialog's range.
  EXPECT_EQ(RecordingLevelsFromPercent(5000).threshold, RecordingLevelsFromPercent(1000).threshold);
  EXPECT_EQ(RecordingLevelsFromPercent(-4).threshold, RecordingLevelsFromPercent(10).threshold);
}

// Steps are added to the value as it stands, without snapping to a multiple of ten (101 goes to
// 111). Up and down can differ at one value: 60 rises by 10 but falls by 5. The ends hold at 10
// and 1000.
TEST(StartLevelPercent, ArrowsStepWithTheValue) {
  struct Case {
    int16_t from, up, down;
  };
  for (const Case& c : {Case{100, 110, 90}, Case{150, 160, 140}, Case{160, 170, 150}, Case{500, 550, 450},
                        Case{60, 70, 55}, Case{10, 20, 10}, Case{1000, 1000, 950}, Case{101, 111, 91}}) {
    EXPECT_EQ(StartLevelPercentUp(c.from), c.up) << c.from;
    EXPECT_EQ(StartLevelPercentDown(c.from), c.down) << c.from;
  }
}

// A number outside 10 to 1000 is clamped, even one too long for an integer, while text that is not
// wholly a number yields no value.
TEST(StartLevelPercent, TypedValuesAreHeldToTheRange) {
  EXPECT_EQ(ParseStartLevelPercent("250"), 250);
  EXPECT_EQ(ParseStartLevelPercent(" 5 "), 10);
  EXPECT_EQ(ParseStartLevelPercent("2000"), 1000);
  EXPECT_EQ(ParseStartLevelPercent("-7"), 10);
  EXPECT_EQ(ParseStartLevelPercent("99999999999999999999"), 1000);
  EXPECT_EQ(ParseStartLevelPercent("abc"), std::nullopt);
  EXPECT_EQ(ParseStartLevelPercent("12x"), std::nullopt);
  EXPECT_EQ(ParseStartLevelPercent(""), std::nullopt);
}

TEST(RecordingRate, KeepsTheFourRatesAndFallsBackToElevenKilohertz) {
  for (const int rate : {8000, 11025, 16000, 22050}) EXPECT_EQ(RecordingRate(rate), rate);
  for (const int rate : {44100, 48000, 0, 12000}) EXPECT_EQ(RecordingRate(rate), 11025);
}

}  // namespace
}  // namespace voxtrel
