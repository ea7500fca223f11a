#include "dsp/frame_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dsp/fft.h"
#include "spectral_fixture.h"
#include "test_signals.h"

namespace voxtrel {
namespace {

using testing::Sine;

using FrameSpectrumTest = testing::SpectralFixture<kSpectrumBins>;

int PeakBin(const std::array<double, kSpectrumBins>& s) {
  return static_cast<int>(std::max_element(s.begin(), s.end()) - s.begin());
}

TEST_F(FrameSpectrumTest, SinePeaksAtItsBin) {
  for (int rate : {11025, 16000, 22050}) {
    for (int bin : {20, 64, 150}) {
      const double hz = bin * static_cast<double>(rate) / 512;
      const auto s = Sine(4000, hz, rate, 8000);
      FrameSpectrumDb(Context(rate, 512), s, out_, 512, 1000, 1, 3000);
      EXPECT_EQ(PeakBin(out_), bin) << rate << " Hz, bin " << bin;
      EXPECT_GT(out_[bin], out_[bin / 2] + 30) << rate << " Hz, bin " << bin;
    }
  }
}

TEST_F(FrameSpectrumTest, FloorDependsOnFlagLengthAndRate) {
  EXPECT_EQ(FrameSpectrumFloorDb(150, 1, 8000), 34);
  EXPECT_EQ(FrameSpectrumFloorDb(151, 1, 8000), 38);
  EXPECT_EQ(FrameSpectrumFloorDb(151, 1, 11025), 30);
  EXPECT_EQ(FrameSpectrumFloorDb(400, 0, 8000), 26);
}

TEST_F(FrameSpectrumTest, SilentAndQuietFramesGiveFloorsWithoutNan) {
  const std::vector<int16_t> silence(2000, 0);
  std::vector<int16_t> dc(2000, 5000);  // no amplitude by the view's measure: AmplitudePeak 0
  std::vector<int16_t> whisper = Sine(2000, 500, 11025, 1);
  struct Case {
    const std::vector<int16_t>* signal;
    int peak;
  } cases[] = {{&silence, 0}, {&silence, 1}, {&dc, 0}, {&whisper, 0}, {&whisper, 1}, {&dc, 1}};
  for (const auto& c : cases) {
    out_.fill(-1.0);
    FrameSpectrumDb(Context(11025, 282), *c.signal, out_, 282, 500, 1, c.peak);
    for (double v : out_) {
      ASSERT_TRUE(std::isfinite(v)) << "peak " << c.peak;
      ASSERT_GE(v, 0.0);
    }
    if (c.peak == 0 || c.signal == &silence) {
      EXPECT_TRUE(std::all_of(out_.begin(), out_.end(), [](double v) { return v == 0.0; })) << c.peak;
    }
  }
}

TEST_F(FrameSpectrumTest, FrameAtTheEndOfTheSignalStaysInside) {
  const auto s = Sine(600, 1000, 11025, 8000);
  FrameSpectrumDb(Context(11025, 512), s, out_, 512, 300, 1, 3000);  // reads 212 samples past the end
  EXPECT_GT(out_[46], 20.0);
}

// Short frames of the wide-band spectrogram are boosted by half the energy rise (dB) over the previous
// 1/300 s, limited to 1 … 4.
TEST_F(FrameSpectrumTest, OnsetBoost) {
  std::vector<int16_t> energy(1200, 40);
  SpectralContext c = Context(11025, 32);
  c.sel_start = 1000;
  c.columns_per_second = 1200;  // 4 columns per 1/300 s
  c.column_energy_db = energy;
  auto start_of_column = [&](int j) { return c.sel_start + j * c.sample_rate / c.columns_per_second + 1; };

  struct Case {
    int rise_db;
    double boost;
  } cases[] = {{5, 2.5}, {20, 4.0}, {-6, 1.0}, {1, 1.0}, {4, 2.0}};
  for (const auto& k : cases) {
    energy[100] = static_cast<int16_t>(40 + k.rise_db);
    EXPECT_DOUBLE_EQ(OnsetBoost(c, start_of_column(100)), k.boost) << k.rise_db;
  }
  energy[100] = 40;

  // At the first sample of the selection (and before it) the column 1/300 s on is compared with the first.
  energy[4] = 50;
  EXPECT_DOUBLE_EQ(OnsetBoost(c, c.sel_start), 4.0);
  EXPECT_DOUBLE_EQ(OnsetBoost(c, c.sel_start - 500), 4.0);
  // Columns 1 … 3 have no column 1/300 s before them: they too compare column 4 with the first, never read
  // before the energies.
  energy[0] = 46;
  EXPECT_DOUBLE_EQ(OnsetBoost(c, start_of_column(2)), 2.0);
  // A position past the energies gets no boost.
  EXPECT_DOUBLE_EQ(OnsetBoost(c, start_of_column(5000)), 1.0);
  // A column rate below 300 compares a column with itself.
  c.columns_per_second = 200;
  EXPECT_DOUBLE_EQ(OnsetBoost(c, start_of_column(10)), 1.0);
}

TEST_F(FrameSpectrumTest, OnlyFramesOfTenMillisecondsOrLessAreBoosted) {
  const auto s = Sine(4000, 1000, 11025, 3000);
  std::vector<int16_t> energy(2000, 40);
  SpectralContext c = Context(11025, 32);
  c.sel_start = 0;
  c.columns_per_second = 600;
  c.column_energy_db = energy;
  const int start = 1000;
  const int column = start * 600 / 11025;
  std::array<double, kSpectrumBins> plain{};
  FrameSpectrumDb(c, s, plain, 32, start, 1, 2000);
  energy[column] = 48;  // +8 dB against the column 1/300 s before: boost 4
  FrameSpectrumDb(c, s, out_, 32, start, 1, 2000);
  EXPECT_NEAR(out_[46] - plain[46], 20 * std::log10(4.0), 0.3);

  BuildWindow(120, kSineWindow, window_);  // 120 > 11025/100: no boost
  std::array<double, kSpectrumBins> at_rise{};
  FrameSpectrumDb(c, s, at_rise, 120, start, 1, 2000);
  energy[column] = 40;
  FrameSpectrumDb(c, s, plain, 120, start, 1, 2000);
  EXPECT_EQ(at_rise, plain);
}

}  // namespace
}  // namespace voxtrel
