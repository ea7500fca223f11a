#include "dsp/filter_bank_spectrogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/fft.h"
#include "dsp/fir_filter.h"

namespace voxtrel {
namespace {

constexpr double kTestPi = 3.14159265358979323846;

std::vector<int16_t> Tone(int count, double hz, int rate, double amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kTestPi * hz * i / rate)));
  }
  return s;
}

class FilterBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitSpectralTables(); }
  AnalysisWindow window_{};
};

TEST_F(FilterBankTest, RefusesSegmentsLongerThanItsLimit) {
  // At 44100 Hz with 100 columns (a reach of 100·44100/69 = 63913 samples) a selection of 63201 samples is
  // kept whole and refused; one of 63200 is drawn.
  const int rate = 44100;
  std::vector<int16_t> s(70000, 0);
  FilterBankInput in;
  in.signal = s;
  in.sample_rate = rate;
  in.amplitude_peak = 100;
  in.column_count = 100;
  in.frame_length = rate / 250;
  in.sel_start = 100;
  in.sel_end = 100 + kFilterBankMaxSegment + 1;
  const FilterBankResult refused = FilterBankSpectrogram(in, window_);
  EXPECT_TRUE(refused.refused);
  EXPECT_TRUE(refused.grey.empty());
  in.sel_end = 100 + kFilterBankMaxSegment;
  const FilterBankResult drawn = ResolveFilterBankSpan(in);
  EXPECT_FALSE(drawn.refused);
  EXPECT_EQ(drawn.end - drawn.sel_start, kFilterBankMaxSegment);
  EXPECT_STREQ(kSegmentTooLongMessage, "所选段太长！");
}

TEST_F(FilterBankTest, KeepsTheLeadAndWidensShortSelections) {
  const int rate = 8000;
  const auto s = Tone(20000, 1000, rate, 3000);
  FilterBankInput in;
  in.signal = s;
  in.sample_rate = rate;
  in.amplitude_peak = 1900;
  in.column_count = 40;
  in.frame_length = rate / 300;
  in.sel_start = 10;
  in.sel_end = 500;  // under a tenth of a second: one second
  const FilterBankResult r = FilterBankSpectrogram(in, window_);
  EXPECT_EQ(r.sel_start, 50);
  EXPECT_EQ(r.sel_end, 8010);
  EXPECT_EQ(r.columns_per_second, 40 * 8000 / 8000);
  EXPECT_EQ(r.end, 8010);  // within SelStart + 40 columns of 200 samples
}

TEST_F(FilterBankTest, ToneDarkensTheRowsAroundItsFrequency) {
  // At 44100 Hz the last column's window (176 samples, 44 apart) reaches 130 values past the segment, the
  // 300 Hz band's filter 170: more than the 100 values of signal behind it that the source holds.
  for (int rate : {8000, 44100}) {
    const auto s = Tone(rate / 2 + 400, 2000, rate, 4000);
    FilterBankInput in;
    in.signal = s;
    in.sample_rate = rate;
    in.amplitude_peak = 2550;
    in.column_count = 100;
    in.frame_length = rate <= 12000 ? rate / 300 : rate / 250;
    in.sel_start = 200;
    in.sel_end = 200 + rate / 10;
    const FilterBankResult r = FilterBankSpectrogram(in, window_);
    ASSERT_FALSE(r.refused);
    const int row = static_cast<int>(2000.0 * 512 / rate);
    const int16_t* col = r.grey.data() + 50 * 256;
    // The middle of the darkest run; 41 taps resolve about SampleRate/41 Hz, some 12 rows at any rate.
    const int first = static_cast<int>(std::min_element(col, col + 256) - col);
    int last = first;
    while (last < 255 && col[last + 1] == col[first]) ++last;
    EXPECT_NEAR((first + last) / 2, row, 12) << rate;
    EXPECT_GT(col[std::min(255, row + static_cast<int>(2000.0 * 512 / rate))], col[row] + 50) << rate;
  }
}

TEST_F(FilterBankTest, FastBufferFilterEqualsTheBufferFilter) {
  // The bank's vectorised filter gives FirFilterBuffer's values, lead, shift and tail included.
  std::vector<double> taps(41);
  ASSERT_TRUE(DesignFir(1200, 0.92, 20, true, 16000, taps));
  for (int margin : {50, 100}) {
    std::vector<double> a(3000 + margin + 71);
    uint32_t seed = 99;
    for (double& v : a) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<double>(seed >> 16) - 32768.0;
    }
    std::vector<double> b = a;
    FirFilterBuffer(taps, 3000, margin, a);
    FilterBufferInPlace(taps, 3000, margin, b);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6 * (1 + std::abs(a[i]))) << margin << " " << i;
  }
  // Too short a buffer is left alone rather than overrun.
  std::vector<double> short_buffer(100, 1.0);
  FilterBufferInPlace(taps, 3000, 50, short_buffer);
  EXPECT_EQ(short_buffer, std::vector<double>(100, 1.0));
}

}  // namespace
}  // namespace voxtrel
