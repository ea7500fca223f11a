// The label editor's LPC spectrogram band over the visible stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/spectral_tables.h"
#include "labels/label_spectrogram.h"
#include "plain_label_band.h"

namespace voxtrel::labels {
namespace {

// A tone in a little noise (a pure sine is predicted without error and leaves the LPC spectrum flat).
std::vector<int16_t> Tone(int n, double hz, int rate) {
  std::vector<int16_t> s(static_cast<size_t>(n));
  uint32_t noise = 1;
  for (int i = 0; i < n; ++i) {
    noise = noise * 1664525u + 1013904223u;
    s[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate) + static_cast<int>(noise >> 22) - 512);
  }
  return s;
}

class LabelSpectrogramBand : public ::testing::Test {
 protected:
  void SetUp() override { InitSpectralTables(); }
};

TEST_F(LabelSpectrogramBand, ShortRecordingDrawsWhatExistsFromItsStart) {
  // 1 s at 11,025 Hz: the band's 20 spp over 1000 columns would need 20,000 samples.
  const auto signal = Tone(11025, 1000.0, 11025);
  const auto s = ComputeLabelSpectrogram(signal, 11025, 8000, 11.025, 0, 1040);
  EXPECT_EQ(s.first_sample, 0);
  EXPECT_DOUBLE_EQ(s.samples_per_pixel, 20.0);
  EXPECT_EQ(s.columns.size(), 552u);  // frames starting inside the signal: j·20 < 11025
  // The tone is the darkest row of a column in the middle (row k spans bins 2k, 2k+1; 1000 Hz is bin 46).
  const auto& col = s.columns[200];
  const auto darkest = std::min_element(col.level.begin(), col.level.end()) - col.level.begin();
  EXPECT_NEAR(darkest, 23, 1);
  ASSERT_GE(col.peak_count, 1);
  EXPECT_NEAR(col.peak_hz[0], 1000.0, 60.0);
}

TEST_F(LabelSpectrogramBand, LongRecordingFillsTheBandAndStartsAtTheClampedSample) {
  const auto signal = Tone(11025 * 10, 500.0, 11025);
  const auto s = ComputeLabelSpectrogram(signal, 11025, 8000, 110.25, 200'000, 1040);
  EXPECT_EQ(s.first_sample, 11025 * 10 - 110'250);
  EXPECT_EQ(s.columns.size(), 999u);  // j = 0 … W − 42
  EXPECT_TRUE(ComputeLabelSpectrogram({}, 11025, 0, 1.0, 0, 1040).columns.empty());
}

// Each frame filters only the samples it reads, or shares one filtered copy where frames overlap: the levels
// and peaks are those of the plain computation, to the last bit, at the stretch's edges too.
TEST_F(LabelSpectrogramBand, ColumnsAreThoseOfFilteringTheWholeStretch) {
  struct Case {
    const char* what;
    int rate, seconds;
    double spp;
    int32_t first;
  };
  const Case cases[] = {
      {"the whole recording, frames far apart", 11025, 30, 330.75, 0},
      {"frames just apart (spp = frame + 17)", 11025, 10, 292.0, 0},
      {"zoomed in, frames overlapping", 22050, 10, 24.6, 50'000},
      {"scrolled to the end, start clamped", 16000, 20, 150.0, 300'000},
      {"a short recording: frames run past its end", 11025, 1, 11.025, 0},
      {"44.1 kHz, frames cut at 512 samples", 44100, 6, 264.6, 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto signal = Tone(c.rate * c.seconds, 700.0, c.rate);
    const LabelSpectrogram fast = ComputeLabelSpectrogram(signal, c.rate, 8000, c.spp, c.first, 1040);
    const LabelSpectrogram plain = testing::PlainLabelBand(signal, c.rate, 8000, c.spp, c.first, 1040);
    EXPECT_EQ(fast.first_sample, plain.first_sample);
    ASSERT_EQ(fast.columns.size(), plain.columns.size());
    ASSERT_FALSE(fast.columns.empty());
    for (size_t j = 0; j < fast.columns.size(); ++j) {
      ASSERT_EQ(fast.columns[j].level, plain.columns[j].level) << "column " << j;
      ASSERT_EQ(fast.columns[j].peak_count, plain.columns[j].peak_count) << "column " << j;
      for (int p = 0; p < fast.columns[j].peak_count; ++p) {
        ASSERT_EQ(fast.columns[j].peak_hz[p], plain.columns[j].peak_hz[p]) << "column " << j;
      }
    }
  }
}

}  // namespace
}  // namespace voxtrel::labels
