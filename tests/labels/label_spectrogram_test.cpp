// The label editor's LPC spectrogram band over the visible stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/fir_filter.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/spectral_tables.h"
#include "dsp/window_shapes.h"
#include "labels/label_spectrogram.h"
#include "labels/label_view.h"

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

// The band computed the plain way: the whole visible stretch copied and low-passed, then one LPC spectrum per
// column read from the copy.
LabelSpectrogram PlainBand(std::span<const int16_t> signal, int32_t rate, int peak, double view_spp, int32_t first,
                           int width) {
  LabelSpectrogram out;
  const double spp = std::max(view_spp, kSpectrogramMinSpp);
  out.first_sample = ClampFirstSample(first, width, spp, static_cast<int32_t>(signal.size()));
  const auto span = static_cast<int64_t>(std::trunc(VisibleWidth(width) * spp));
  const auto copied = static_cast<size_t>(std::clamp<int64_t>(span, 0, static_cast<int64_t>(signal.size()) - out.first_sample));
  std::vector<int16_t> aux(signal.begin() + out.first_sample, signal.begin() + out.first_sample + copied);
  std::vector<double> taps(15);
  DesignFir(4000, 0.92, 7, false, rate, taps);
  FirFilterSamples(taps, static_cast<int32_t>(aux.size()), 0, aux);
  AnalysisWindow window{};
  const int frame = rate / 40;
  BuildWindow(std::min(frame, kAnalysisWindowSize), kRectangularWindow, window);
  SpectralContext context;
  context.sample_rate = rate;
  context.window = &window;
  context.amplitude_peak = peak;
  for (int j = 0; j <= width - 42; ++j) {
    const auto offset = static_cast<int64_t>(std::trunc(j * spp));
    if (offset >= static_cast<int64_t>(aux.size())) break;
    std::array<double, kSpectrumBins> bins{};
    LpcSpectrum(context, aux, bins, frame, static_cast<int>(offset), 1, 14);
    const Formants f = PickFormants(bins, rate);
    LabelSpectrogramColumn col;
    for (int k = 0; k < kSpectrogramBandRows; ++k) {
      const double v = std::max(bins[2 * k], 0.0) + std::max(bins[2 * k + 1], 0.0);
      col.level[k] = static_cast<uint8_t>(std::clamp(255.0 - std::trunc(2 * v), 0.0, 255.0));
    }
    col.peak_count = std::min(f.count, 3);
    for (int p = 0; p < col.peak_count; ++p) col.peak_hz[p] = f.frequency[p];
    out.columns.push_back(col);
  }
  return out;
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
    const LabelSpectrogram plain = PlainBand(signal, c.rate, 8000, c.spp, c.first, 1040);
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
