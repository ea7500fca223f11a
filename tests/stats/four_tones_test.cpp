// The four Mandarin tones of a synthetic speaker, picked from the pitch the view analysis computes, come out
// of the group build and the tone-pattern chart as the five-degree patterns 55, 35, 214 and 51.
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "../dsp/pitch_signals.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"
#include "sound/sound_limits.h"
#include "workspace/view_pitch.h"

namespace voxtrel::stats {
namespace {

constexpr int kRate = 11025;
constexpr double kSyllableSeconds = 0.4;
constexpr double kPauseSeconds = 0.25;
constexpr int kTokensPerTone = 3;

using F0Contour = std::function<double(double)>;  // Hz at t in [0, 1] of the syllable

double Glide(double t, double from, double to) { return from + (to - from) * t; }

const F0Contour kTones[4] = {
    [](double) { return 190.0; },                       // level high
    [](double t) { return Glide(t, 140.0, 190.0); },     // rising
    [](double t) { return t < 0.4 ? Glide(t / 0.4, 120.0, 100.0) : Glide((t - 0.4) / 0.6, 100.0, 160.0); },  // dipping
    [](double t) { return Glide(t, 200.0, 100.0); },     // falling
};

// Five-degree bands of a pattern: first and last, with the lowest between them for a dipping contour.
std::vector<int> Bands(const Contour& c, double lo, double hi) {
  std::vector<int> b;
  for (int16_t v : c) b.push_back(FiveDegreeBand(FiveDegree(v, lo, hi).value_or(0.0)));
  return b;
}

TEST(FourTonesTest, SyntheticSpeakerGivesTheFourPatterns) {
  // Three tokens of each tone in turn, with pauses, all in one view.
  std::vector<int16_t> signal(static_cast<size_t>(kRate * kPauseSeconds), 0);
  std::vector<int> token_middle;  // sample in the middle of each token
  for (int tone = 0; tone < 4; ++tone) {
    for (int k = 0; k < kTokensPerTone; ++k) {
      token_middle.push_back(static_cast<int>(signal.size() + kRate * kSyllableSeconds / 2));
      testing::Append(signal, testing::ContourSyllable(kRate, kSyllableSeconds, kTones[tone], 8000.0));
      signal.resize(signal.size() + static_cast<size_t>(kRate * kPauseSeconds), 0);
    }
  }
  ViewPitchRequest request;
  request.signal = signal;
  request.sample_rate = kRate;
  request.view_length = static_cast<int32_t>(signal.size());
  std::vector<float> curve(PitchCurveSize, PitchNotComputed), backup(PitchCurveSize, PitchNotComputed);
  PitchExtractor extractor;
  const ViewPitchResult pitch = AnalyzeViewPitch(request, curve, backup, extractor);
  const int end_column = 1240;

  BinFile bin = NewBinFile(kFiveDegreeCoords);
  for (int tone = 0; tone < 4; ++tone) {
    PitFile run;
    for (int k = 0; k < kTokensPerTone; ++k) {
      const int column = token_middle[static_cast<size_t>(tone * kTokensPerTone + k)] * 100 / kRate;
      const std::optional<PickedItem> item = PickItem(pitch.pitch_track, column, end_column, 1);
      ASSERT_TRUE(item) << "tone " << tone + 1 << " token " << k;
      // One syllable of about the token's 40 columns.
      EXPECT_NEAR(static_cast<double>(item->syllables[0].periods.size()), 40.0, 6.0);
      ASSERT_FALSE(AddItem(run, *item));
    }
    const GroupBuildResult built = BuildGroup(bin, run, {true, 0, true, false}, kRate);
    ASSERT_TRUE(built.built) << built.refusal;
  }
  const ToneChartResult chart = ToneChartOf(bin, false);
  ASSERT_TRUE(chart.chart) << chart.refusal;
  const double lo = chart.chart->lo, hi = chart.chart->hi_long;

  struct Expected {
    int first, turn, last;  // turn: the lowest band between (dipping tone only, else 0)
  };
  const Expected expected[4] = {{5, 0, 5}, {3, 0, 5}, {2, 1, 4}, {5, 0, 1}};
  for (int tone = 0; tone < 4; ++tone) {
    const std::vector<int> b = Bands(bin.patterns[static_cast<size_t>(tone)], lo, hi);
    SCOPED_TRACE("tone " + std::to_string(tone + 1));
    EXPECT_NEAR(b.front(), expected[tone].first, 1);
    EXPECT_NEAR(b.back(), expected[tone].last, 1);
    if (expected[tone].turn != 0) {
      EXPECT_NEAR(*std::min_element(b.begin() + 1, b.end() - 1), expected[tone].turn, 1);
    }
  }
  // The contours' shapes, beyond the tolerance: level stays, rising rises, dipping dips, falling falls.
  const Contour& level = bin.patterns[0];
  EXPECT_LE(std::abs(level[8] - level[0]), 6);
  EXPECT_GT(bin.patterns[1][8], bin.patterns[1][0] + 30);
  EXPECT_LT(bin.patterns[2][3], bin.patterns[2][0]);
  EXPECT_GT(bin.patterns[2][8], bin.patterns[2][3] + 40);
  EXPECT_LT(bin.patterns[3][8], bin.patterns[3][0] - 60);
}

}  // namespace
}  // namespace voxtrel::stats
