#include "dsp/spectrogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "dsp/fft.h"
#include "dsp/frame_spectrum.h"

namespace voxtrel {
namespace {

constexpr double kTestPi = 3.14159265358979323846;

std::vector<int16_t> Tone(int count, double hz, int rate, double amplitude, int from = 0) {
  std::vector<int16_t> s(static_cast<size_t>(count), 0);
  for (int i = from; i < count; ++i) {
    s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kTestPi * hz * i / rate)));
  }
  return s;
}

// A pulse train through three resonators: a steady vowel from sample `from` on.
std::vector<int16_t> Vowel(int count, int rate, double period, int from = 0) {
  std::vector<double> x(static_cast<size_t>(count), 0.0);
  for (double t = from; t < count; t += period) x[static_cast<size_t>(t)] = 1.0;
  for (auto [hz, bw] : {std::pair{500.0, 80.0}, std::pair{1500.0, 100.0}, std::pair{2500.0, 120.0}}) {
    const double r = std::exp(-kTestPi * bw / rate);
    const double a1 = 2 * r * std::cos(2 * kTestPi * hz / rate), a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = v + a1 * y1 + a2 * y2;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  double m = 1e-9;
  for (double v : x) m = std::max(m, std::abs(v));
  std::vector<int16_t> s(x.size());
  for (size_t i = 0; i < x.size(); ++i) s[i] = static_cast<int16_t>(std::lround(x[i] * 8000 / m));
  return s;
}

int MeanAbsPeak(const std::vector<int16_t>& s, int rate) {
  const int n = rate / 100;
  int peak = 0;
  for (size_t c = 0; c + n <= s.size(); c += n) {
    int64_t sum = 0, abs_sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += s[c + i];
      abs_sum += std::abs(s[c + i]);
    }
    peak = std::max<int>(peak, static_cast<int>((abs_sum - std::abs(sum)) / n));
  }
  return peak;
}

class SpectrogramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitSpectralTables(); }

  // A grey-scale spectrogram of the whole signal as the view, the selection given.
  SpectrogramColumns Columns(const std::vector<int16_t>& s, int rate, int mode, int frame_length, double gain,
                             int32_t sel_start, int32_t sel_end, int column_count = 200,
                             std::vector<float> pitch = {}) {
    pitch_ = std::move(pitch);
    SpectrogramInput in;
    in.signal = s;
    in.sample_rate = rate;
    in.view_length = static_cast<int32_t>(s.size());
    in.amplitude_peak = MeanAbsPeak(s, rate);
    in.pitch_track = pitch_;
    in.mode = mode;
    in.frame_length = frame_length;
    in.gain = gain;
    in.span = ResolveSpectrogramSpan(sel_start, sel_end, 0, in.view_length, rate, column_count, kGreyScaleStyle);
    BuildWindow(frame_length, kSineWindow, window_);
    return ComputeSpectrogramColumns(in, window_);
  }

  // The middle of the darkest run of rows (a strong tone saturates a few rows at black).
  static int DarkestRow(const SpectrogramColumns& c, int column) {
    const int16_t* col = c.grey.data() + static_cast<size_t>(column) * kSpectrogramRows;
    const int first = static_cast<int>(std::min_element(col, col + kSpectrogramRows) - col);
    int last = first;
    while (last + 1 < kSpectrogramRows && col[last + 1] == col[first]) ++last;
    return (first + last) / 2;
  }

  AnalysisWindow window_{};
  std::vector<float> pitch_;
};

TEST_F(SpectrogramTest, ShortSelectionsAreWidenedToOneSecondWithinTheView) {
  struct Case {
    int rate;
    int32_t sel_start, sel_end, view_length;
    int style;
    int32_t expected_end;
    int expected_rate;
  };
  const Case cases[] = {
      // 3000 samples at 44100 Hz are under a tenth of a second: one second from SelStart.
      {44100, 10000, 13000, 200000, kGreyScaleStyle, 54100, 974},
      // ... but no further than the end of the view.
      {44100, 10000, 13000, 30000, kGreyScaleStyle, 30000, 974},
      // 5000 samples are used unchanged.
      {44100, 10000, 15000, 200000, kGreyScaleStyle, 15000, 974 * 44100 / 5000},
      // At 16000 Hz the limit is 1600 samples: 2000 stay.
      {16000, 0, 2000, 100000, kGreyScaleStyle, 2000, 974 * 16000 / 2000},
      // Waterfall: 100 spectra 1/300 s apart, a third of a second.
      {16000, 100, 30000, 100000, kWaterfallStyle, 100 + 16000 / 3, 300},
  };
  for (const Case& c : cases) {
    const SpectrogramSpan s = ResolveSpectrogramSpan(c.sel_start, c.sel_end, 0, c.view_length, c.rate, 974, c.style);
    EXPECT_EQ(s.end, c.expected_end) << c.rate << " " << c.sel_end;
    EXPECT_EQ(s.sel_end, s.end);
    EXPECT_EQ(s.columns_per_second, c.expected_rate);
    EXPECT_EQ(s.column_count, c.style == kGreyScaleStyle ? 974 : 100);
  }
}

TEST_F(SpectrogramTest, WideBandWindowNeverSpansMoreThanOnePeriod) {
  EXPECT_EQ(WideBandWindowLength(16000, 0.0), 45);
  EXPECT_EQ(WideBandWindowLength(16000, 64.0), 45);  // 250 Hz
  EXPECT_EQ(WideBandWindowLength(16000, 40.0), 40);  // 400 Hz
  EXPECT_EQ(WideBandWindowLength(16000, 40.7), 40);
  EXPECT_EQ(WideBandWindowLength(16000, 9.0), 45);   // too short to be a period
  EXPECT_EQ(WideBandWindowLength(11025, 0.0), 32);
  EXPECT_EQ(WideBandWindowLength(44100, 1.0), 125);
}

TEST_F(SpectrogramTest, WideBandColumnsFollowThePitchOfTheirFrame) {
  // At 16000 Hz a 400 Hz voice (period 40) in the second half of the view: its columns use the 40-sample
  // window, the first half the 45-sample one; the window left behind is the last column's.
  const int rate = 16000;
  const auto s = Tone(rate, 2000, rate, 6000);
  std::vector<float> pitch(100, 0.0f);
  std::fill(pitch.begin() + 50, pitch.end(), 40.0f);
  Columns(s, rate, 11, 45, 4.7, 0, rate, 100, pitch);
  AnalysisWindow expected{};
  BuildWindow(40, kSineWindow, expected);
  EXPECT_EQ(window_, expected);
  Columns(s, rate, 11, 45, 4.7, 0, rate / 2 - 400, 100, pitch);
  BuildWindow(45, kSineWindow, expected);
  EXPECT_EQ(window_, expected);
}

TEST_F(SpectrogramTest, ASteadyToneDrawsItsDarkestRowAtItsBin) {
  const int rate = 16000;
  const auto s = Tone(rate, 2000, rate, 8000);  // bin 2000·512/16000 = 64
  for (int mode : {11, 17, 12}) {
    const int n = mode == 11 ? 45 : (mode == 17 ? rate / 39 : rate / 40);
    const SpectrogramColumns c = Columns(s, rate, mode, n, 4.0, 1000, 9000, 100);
    ASSERT_GT(c.columns_analysed, 50) << mode;
    for (int j : {10, 50}) EXPECT_NEAR(DarkestRow(c, j), 64, mode == 12 ? 1 : 0) << "mode " << mode;
    EXPECT_LT(c.grey[50 * 256 + 64], 128) << mode;
    EXPECT_GT(c.grey[50 * 256 + 200], c.grey[50 * 256 + 64] + 100) << mode;  // far from the tone: pale
  }
}

TEST_F(SpectrogramTest, ColumnsStopAtTheViewAndTheEnd) {
  const int rate = 16000;
  const auto s = Tone(20000, 1000, rate, 5000);
  // The view ends at 20000; frames of 410 samples from SelStart 15000 at P = 50 stop before pos + N > 20000.
  const SpectrogramColumns c = Columns(s, rate, 17, 410, 4.0, 15000, 25000, 200);
  const int expected = (20000 - 410 - 15000) / 50 + 1;
  EXPECT_EQ(c.columns_analysed, expected);
  EXPECT_EQ(c.grey[static_cast<size_t>(expected) * 256 + 20], 255);
  EXPECT_EQ(c.energy_db.size(), static_cast<size_t>(expected + 1));  // the stopping column is stored
}

TEST_F(SpectrogramTest, PalatogramViewBoostsOnsetsLikeTheWideBand) {
  // Silence, then a loud tone: the wide band's short frames at the onset are boosted by the rise of the
  // column energies. The palatogram view's wide band must read its own column energies and rate, so its
  // columns equal the wide band's over the same span.
  const int rate = 11025;
  const auto s = Tone(rate, 1500, rate, 9000, rate / 2);
  const SpectrogramColumns wide = Columns(s, rate, 11, 32, 4.7, 0, rate, 300);
  const SpectrogramColumns view = Columns(s, rate, 18, 32, 4.7, 0, rate, 300);
  EXPECT_FALSE(view.energy_db.empty());
  EXPECT_EQ(view.grey, wide.grey);
  // And the boost is real: at the onset the energies rise, so the frames there are amplified.
  SpectralContext context;
  context.sample_rate = rate;
  context.columns_per_second = ResolveSpectrogramSpan(0, rate, 0, rate, rate, 300, kGreyScaleStyle).columns_per_second;
  context.column_energy_db = view.energy_db;
  EXPECT_GT(OnsetBoost(context, 5440), 1.0);  // column 148, the first to reach the tone
}

TEST_F(SpectrogramTest, FormantBarsSpanOneBandwidthAroundEachFormant) {
  const int rate = 16000;
  const auto s = Vowel(rate, rate, 128);
  const SpectrogramColumns c = Columns(s, rate, 15, rate / 40, 4.6, 2000, 10000, 100);
  ASSERT_EQ(c.formants.size(), static_cast<size_t>(c.columns_analysed));
  const int j = 50;
  const Formants& f = c.formants[j];
  ASSERT_GE(f.count, 3);
  const int16_t* col = c.grey.data() + j * 256;
  for (int i = 0; i < f.count; ++i) {
    const int r = std::min(255, static_cast<int>(f.frequency[i] * 512 / rate));
    const int h = static_cast<int>(f.bandwidth[i] * 256 / rate);
    EXPECT_LT(col[r], 255) << i;
    if (r - h - 1 >= 0 && (i == 0 || r - h - 1 > static_cast<int>(f.frequency[i - 1] * 512 / rate) +
                                                      static_cast<int>(f.bandwidth[i - 1] * 256 / rate))) {
      EXPECT_EQ(col[r - h - 1], 255) << i;
    }
  }
  EXPECT_NEAR(f.frequency[0], 500, 80);
  EXPECT_NEAR(f.frequency[1], 1500, 120);
  EXPECT_EQ(col[250], 255);
}

TEST_F(SpectrogramTest, CepstrumShowsThePitchPeriod) {
  // A 100 Hz pulse voice at 8000 Hz: the darkest row above the low quefrencies is the period, 80.
  const int rate = 8000;
  const auto s = Vowel(rate, rate, 80);
  const SpectrogramColumns c = Columns(s, rate, 14, rate / 30, 50.0, 1000, 6000, 60);
  const int16_t* col = c.grey.data() + 30 * 256;
  const int darkest = static_cast<int>(std::min_element(col + 40, col + 256) - col);
  EXPECT_NEAR(darkest, 80, 1);
}

TEST_F(SpectrogramTest, WaterfallKeepsTheSpectraAndLeavesTheGreyWhite) {
  const int rate = 16000;
  const auto s = Tone(rate, 2000, rate, 8000);
  SpectrogramInput in;
  in.signal = s;
  in.sample_rate = rate;
  in.view_length = rate;
  in.amplitude_peak = MeanAbsPeak(s, rate);
  in.mode = 11;
  in.style = kWaterfallStyle;
  in.frame_length = 45;
  in.span = ResolveSpectrogramSpan(0, 8000, 0, rate, rate, 974, kWaterfallStyle);
  const SpectrogramColumns c = ComputeSpectrogramColumns(in, window_);
  EXPECT_EQ(c.spectra.size(), 100u);
  EXPECT_TRUE(std::all_of(c.grey.begin(), c.grey.end(), [](int16_t g) { return g == 255; }));
  const auto& v = c.spectra[50];
  EXPECT_EQ(std::max_element(v.begin(), v.end()) - v.begin(), 64);
}

TEST_F(SpectrogramTest, GridLabelsAndSpacing) {
  struct Case {
    int rate;
    std::vector<int> offsets;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {22050, {46, 92, 138, 185, 231}, {"2K", "4K", "6K", "8K", "10"}},
      {8000, {64, 128, 192}, {"1K", "2K", "3K"}},
      {16000, {32, 64, 96, 128, 160, 192, 224}, {"1K", "2K", "3K", "4K", "5K", "6K", "7K"}},
  };
  for (const Case& c : cases) {
    const auto grid = FrequencyGrid(c.rate);
    ASSERT_EQ(grid.size(), c.offsets.size()) << c.rate;
    for (size_t i = 0; i < grid.size(); ++i) {
      EXPECT_EQ(grid[i].offset, c.offsets[i]) << c.rate << " line " << i;
      EXPECT_EQ(grid[i].label, c.labels[i]) << c.rate << " line " << i;
    }
  }
  // After D or L at 44100 Hz the grid is redrawn every kilohertz, 11 rows apart.
  const auto shading = ShadingGridOffsets(44100);
  ASSERT_GE(shading.size(), 2u);
  EXPECT_EQ(shading[0], 11);
  EXPECT_EQ(shading[1], 22);
  EXPECT_EQ(shading.back(), 253);
}

TEST_F(SpectrogramTest, CepstrumGridMarksPeriods) {
  const auto at_11k = CepstrumGrid(11025);
  ASSERT_EQ(at_11k.size(), 5u);
  EXPECT_EQ(at_11k[0].offset, 110);
  EXPECT_EQ(at_11k[0].label, "100");
  EXPECT_EQ(at_11k[3].label, "");  // 400 Hz is unlabelled
  EXPECT_EQ(CepstrumGrid(44100)[0].offset, 220);  // the frame is decimated above 22050 Hz
}

TEST_F(SpectrogramTest, ShadingTruncatesTowardZero) {
  EXPECT_EQ(ShadeLevel(100, ShadeDirection::kDarker), 78);
  EXPECT_EQ(ShadeLevel(255, ShadeDirection::kDarker), 255);
  EXPECT_EQ(ShadeLevel(10, ShadeDirection::kDarker), 0);  // negative levels are stored as 0
  EXPECT_EQ(ShadeLevel(100, ShadeDirection::kLighter), 120);
  // D twice then L twice does not come back exactly.
  int g = 100;
  for (auto d : {ShadeDirection::kDarker, ShadeDirection::kDarker, ShadeDirection::kLighter, ShadeDirection::kLighter}) {
    g = ShadeLevel(g, d);
  }
  EXPECT_EQ(g, 101);
  std::vector<int16_t> store(3 * 256, 100);
  ShadeGreyLevels(store, 2, ShadeDirection::kDarker);
  EXPECT_EQ(store[2 * 256 - 1], 78);
  EXPECT_EQ(store[2 * 256], 100);  // only the columns asked for
}

TEST_F(SpectrogramTest, GreyPictureIsBottomUpAndFourAligned) {
  std::vector<int16_t> grey(7 * 256, 255);
  grey[3 * 256 + 0] = 10;    // column 3, row 0: the bottom row
  grey[3 * 256 + 255] = 300;  // above 255 shows white
  grey[1 * 256 + 255] = 20;
  const GreyPicture p = MakeGreyPicture(grey, 7);
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.height, 256);
  auto at = [&](int x, int y) { return p.rgb[(static_cast<size_t>(y) * p.width + x) * 3]; };
  EXPECT_EQ(at(3, 255), 10);
  EXPECT_EQ(at(3, 0), 255);
  EXPECT_EQ(at(1, 0), 20);
}

// A screen's worth of columns, taken in bands: every pixel is its column's level at its row from the bottom,
// clamped, and the columns the store lacks stay white.
TEST_F(SpectrogramTest, WideGreyPictureHoldsEveryColumnAtItsPlace) {
  for (const auto& [stored, asked] : {std::pair{203, 203}, std::pair{150, 206}}) {
    std::vector<int16_t> grey(static_cast<size_t>(stored) * 256);
    uint32_t seed = 5;
    for (int16_t& g : grey) {
      seed = seed * 1664525u + 1013904223u;
      g = static_cast<int16_t>(static_cast<int>(seed >> 20) % 320 - 30);
    }
    const GreyPicture p = MakeGreyPicture(grey, asked);
    ASSERT_EQ(p.width, asked - asked % 4);
    ASSERT_EQ(p.rgb.size(), static_cast<size_t>(p.width) * 256 * 3);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const int want = x < stored ? std::clamp<int>(grey[static_cast<size_t>(x) * 256 + 255 - y], 0, 255) : 255;
        const uint8_t* px = p.rgb.data() + (static_cast<size_t>(y) * p.width + x) * 3;
        ASSERT_TRUE(px[0] == want && px[1] == want && px[2] == want) << "x " << x << " y " << y;
      }
    }
  }
}

TEST_F(SpectrogramTest, WaterfallLinesHideWhatLiesBehind) {
  std::vector<int16_t> horizon(1280, kWaterfallHorizonStart);
  std::vector<double> tall(256, 50.0), low(256, 10.0);
  tall[100] = 500.0;  // clipped at 120 above the base
  const auto front = WaterfallLine(10, 279, 1, tall, 0, horizon);
  ASSERT_EQ(front.size(), 258u);
  EXPECT_EQ(front[0], (PlotPoint{10, 279}));
  EXPECT_EQ(front[1], (PlotPoint{10, 229}));
  EXPECT_EQ(front[101], (PlotPoint{110, 159}));
  EXPECT_EQ(front.back(), (PlotPoint{265, 279}));
  // The next line, 2 right and 2 up, is lower than the front one everywhere: it runs along its horizon.
  const auto back = WaterfallLine(12, 277, 1, low, 0, horizon);
  EXPECT_EQ(back[0], (PlotPoint{12, 229}));
  EXPECT_EQ(back[50], (PlotPoint{61, 229}));
  EXPECT_EQ(back[99], (PlotPoint{110, 159}));
  // With the frame plotter's horizon of 480 nothing is hidden.
  std::vector<int16_t> open(1280, kSpectrumPlotHorizon);
  const auto a = WaterfallLine(300, 129, 1, tall, 0, open);
  std::fill(open.begin(), open.end(), kSpectrumPlotHorizon);
  const auto b = WaterfallLine(300, 129, 1, low, 0, open);
  EXPECT_EQ(b[1], (PlotPoint{300, 119}));
  EXPECT_EQ(a[1], (PlotPoint{300, 79}));
}

TEST_F(SpectrogramTest, FormantOverlayFollowsTheColumnsAsDrawn) {
  // Silence and then a vowel from sample 8000, 160 samples per column: points appear only in the columns
  // whose 400-sample frames reach the vowel (from column 48).
  const int rate = 16000;
  const auto s = Vowel(rate * 2, rate, 128, rate / 2);
  FormantOverlayInput in;
  in.signal = s;
  in.sample_rate = rate;
  in.start = 0;
  in.end = rate;
  in.samples_per_column = 16000.0 / 100;
  in.column_count = 100;
  in.amplitude_peak = MeanAbsPeak(s, rate);
  const auto points = FormantOverlay(in, window_);
  ASSERT_FALSE(points.empty());
  EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](const FormantPoint& p) { return p.column >= 48; }));
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const FormantPoint& p) {
    return p.column == 90 && std::abs(p.row - 16) <= 3;  // F1 500 Hz at row 16
  }));
  EXPECT_EQ(FormantOverlayFrameLength(44100), 512);
  EXPECT_EQ(FormantOverlayFrameLength(16000), 400);
}

TEST_F(SpectrogramTest, PalatogramLayoutByWidth) {
  const auto wide = PalatogramSpectrogramLayoutFor(1260);
  EXPECT_EQ(wide.columns_per_second, static_cast<int>(1040 * 0.23809523809523808));
  EXPECT_EQ(wide.column_count, 1010);
  EXPECT_EQ(wide.picture_width, 1040);
  const auto middle = PalatogramSpectrogramLayoutFor(800);
  EXPECT_EQ(middle.columns_per_second, 130);
  EXPECT_EQ(middle.column_count, 550);
  EXPECT_EQ(middle.picture_width, 580);
  EXPECT_EQ(PalatogramSpectrogramLayoutFor(640).columns_per_second, 100);
}

}  // namespace
}  // namespace voxtrel
