#include "dsp/band_curves.h"
#include "dsp/semitones.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace voxtrel {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine of the given amplitude with `period` samples.
std::vector<int16_t> Sine(int count, int period, double amplitude) {
  std::vector<int16_t> x(count);
  for (int i = 0; i < count; ++i) x[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * i / period)));
  return x;
}

TEST(BandCurves, MeanAbsAmplitudeRemovesTheOffset) {
  const std::vector<int16_t> x = {5, -5, 5, -5, 3, -1, 2, 500, 500, 500};
  EXPECT_EQ(MeanAbsAmplitude(x, 0, 4), 5);
  EXPECT_EQ(MeanAbsAmplitude(x, 4, 3), (6 - 4) / 3);
  EXPECT_EQ(MeanAbsAmplitude(x, 7, 3), 0);       // pure DC
  EXPECT_EQ(MeanAbsAmplitude(x, 8, 4), 0);       // runs past the end: those samples count as 0
  EXPECT_EQ(MeanAbsAmplitude(x, 20, 4), 0);
  EXPECT_EQ(MeanAbsAmplitude(x, 0, 0), 0);
  // A sine over whole periods: 2A/π.
  const std::vector<int16_t> s = Sine(110, 110, 1000);
  EXPECT_NEAR(MeanAbsAmplitude(s, 0, 110), 2000 / kPi, 1.5);
}

TEST(BandCurves, FrameEnergyInDecibels) {
  const std::vector<int16_t> dc(200, 100);
  EXPECT_NEAR(FrameEnergyDb(dc, 0, 110), 40.0, 1e-9);
  EXPECT_EQ(FrameEnergyDb(std::vector<int16_t>(200, 0), 0, 110), 0.0);
  EXPECT_EQ(FrameEnergyDb(dc, 0, 0), 0.0);
  EXPECT_NEAR(FrameEnergyDb(std::vector<int16_t>(200, 10), 0, 110), 20.0, 1e-9);
  EXPECT_NEAR(FrameEnergyDb(std::vector<int16_t>(200, 32767), 0, 110), 90.3, 0.05);
}

TEST(BandCurves, CurvesOfSineDcAndSilence) {
  constexpr int kRate = 11025, kN = 110;
  const int count = 100 * kN;
  struct Case {
    const char* name;
    std::vector<int16_t> signal;
    int amplitude;   // expected A[k] of every column (± 1)
    float energy;    // expected E[k]
  };
  const Case cases[] = {
      {"sine", Sine(count, kN, 1000), 637, std::trunc(10 * std::log10(1000.0 * 1000 / 2))},
      {"dc", std::vector<int16_t>(count, 500), 0, std::trunc(20 * std::log10(500.0))},
      {"silence", std::vector<int16_t>(count, 0), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BandCurves curves = ComputeBandCurves(c.signal, 0, count, kRate, 100);
    EXPECT_EQ(curves.samples_per_column, kN);
    ASSERT_EQ(curves.columns, 100);
    ASSERT_EQ(curves.amplitude.size(), 100u);
    for (int k = 0; k < 100; ++k) EXPECT_NEAR(curves.amplitude[k], c.amplitude, 1) << k;
    EXPECT_NEAR(curves.amplitude_peak, c.amplitude, 1);
    EXPECT_NEAR(curves.energy[50], c.energy, 1);
    EXPECT_NEAR(curves.energy_max_db, c.energy, 1);
  }
  // Silence: the minimum is raised to 2 dB, the peak column stays the first.
  const BandCurves silent = ComputeBandCurves(cases[2].signal, 0, count, kRate, 100);
  EXPECT_EQ(silent.energy_max_db, 0.0f);
  EXPECT_EQ(silent.energy_min_db, 2.0f);
  EXPECT_EQ(silent.energy_peak_column, 0);
  EXPECT_EQ(silent.max_abs_sample, 0);
  EXPECT_EQ(OverviewEnergyHeight(silent, 10), 0);
  EXPECT_EQ(DetailEnergyHeight(silent, 10), 0);
}

TEST(BandCurves, EnergyMinimumSkipsTheEdgeColumnsAndPeakIsTheFirst) {
  constexpr int kN = 110, kColumns = 20;
  std::vector<int16_t> x(kN * kColumns, 1000);  // 60 dB everywhere
  auto set_column = [&](int k, int16_t v) { std::fill(x.begin() + k * kN, x.begin() + (k + 1) * kN, v); };
  for (int k : {0, 1, 2, 15, 16, 17, 18, 19}) set_column(k, 10);  // 20 dB at the edges: ignored for the minimum
  set_column(7, 100);                                             // 40 dB inside: the minimum
  set_column(9, 10000);                                           // 80 dB twice: the first is the peak
  set_column(12, 10000);
  const BandCurves c = ComputeBandCurves(x, 0, kN * kColumns, 11025, 100);
  EXPECT_EQ(c.energy_min_db, 40.0f);
  EXPECT_EQ(c.energy_max_db, 80.0f);
  EXPECT_EQ(c.energy_peak_column, 9);
  EXPECT_EQ(c.max_abs_sample, 10000);
  // Heights on the top band: the peak reaches 60 rows, the minimum column 2 · 60 / 42.
  EXPECT_EQ(OverviewEnergyHeight(c, 9), 60);
  EXPECT_EQ(OverviewEnergyHeight(c, 7), static_cast<int>(2 * (60.0f / 42.0f)));
  EXPECT_LT(OverviewEnergyHeight(c, 0), 0);  // an edge column below the minimum
  EXPECT_EQ(OverviewEnergyHeight(c, 99), 0);
}

TEST(BandCurves, ShortAndDegenerateViewsAreSafe) {
  const std::vector<int16_t> x = Sine(2000, 50, 3000);
  // Eight columns: no inner column, the minimum comes from all of them.
  BandCurves c = ComputeBandCurves(x, 0, 8 * 110, 11025, 100);
  EXPECT_EQ(c.columns, 8);
  EXPECT_LT(c.energy_min_db, 200.0f);
  // A view reaching past the signal reads zeros; a view starting past it is silent.
  c = ComputeBandCurves(x, 1500, 1100, 11025, 100);
  EXPECT_EQ(c.columns, 10);
  EXPECT_EQ(c.amplitude[9], 0);
  c = ComputeBandCurves(x, 5000, 1100, 11025, 100);
  EXPECT_EQ(c.amplitude_peak, 0);
  // Empty view, zero or negative rate, zero time scale: no division by zero.
  EXPECT_EQ(ComputeBandCurves(x, 0, 0, 11025, 100).columns, 0);
  EXPECT_EQ(ComputeBandCurves({}, 0, 500, 11025, 100).amplitude_peak, 0);
  EXPECT_EQ(ComputeBandCurves(x, 0, 500, 0, 100).samples_per_column, 1);
  EXPECT_EQ(ComputeBandCurves(x, 0, 500, 11025, 0).samples_per_column, 1);
  EXPECT_EQ(ColumnOf(5000, 0, 0, 100), 0);
  EXPECT_TRUE(TimeAxisTicks(0, 0, 100, 1260).empty());
}

TEST(BandCurves, DetailScale) {
  struct Case {
    int peak, client_height, g0, g;
  };
  for (const Case& c : {Case{0, 800, 1, 1}, Case{17, 800, 1, 1}, Case{35, 620, 1, 1}, Case{36, 620, 2, 1},
                        Case{900, 800, 50, 25}, Case{900, 400, 50, 50}, Case{55, 410, 3, 3}}) {
    EXPECT_EQ(DetailDivisor(c.peak), c.g0) << c.peak;
    EXPECT_EQ(DetailGain(DetailDivisor(c.peak), c.client_height), c.g) << c.peak << " " << c.client_height;
  }
  EXPECT_EQ(DetailGain(0, 800), 1);
  EXPECT_EQ(DetailBaseline(800, 395), 607);
  EXPECT_EQ(DetailBaseline(620, 395), 517);
}

TEST(BandCurves, EnvelopeColumn) {
  const std::vector<int16_t> x = {3, -7, 9, 2, 4};
  const EnvelopeColumn e = EnvelopeAt(x, 0, 4);
  EXPECT_EQ(e.max, 9);
  EXPECT_EQ(e.min, -7);
  EXPECT_EQ(e.last, 2);
  EXPECT_EQ(e.next, 4);
  const EnvelopeColumn tail = EnvelopeAt(x, 3, 7);  // past the end: zeros
  EXPECT_EQ(tail.max, 4);
  EXPECT_EQ(tail.min, 0);
  EXPECT_EQ(tail.last, 0);
  EXPECT_EQ(tail.next, 0);
}

TEST(BandCurves, TimeAxisTicksAtWholeSeconds) {
  // View from 0: first tick one second in.
  std::vector<TimeTick> t = TimeAxisTicks(0, 11025, 100, 1260);
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[0].x, 120);
  EXPECT_EQ(t[0].seconds, 1);
  EXPECT_EQ(t[11].x, 1220);
  EXPECT_EQ(t[11].seconds, 12);
  // View from 150 ms: the first tick at 19 + 100 − 15.
  t = TimeAxisTicks(2400, 16000, 100, 1260);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].x, 104);
  EXPECT_EQ(t[0].seconds, 1);
  EXPECT_EQ(t[1].x, 204);
  EXPECT_EQ(t[1].seconds, 2);
  // View from exactly 3 s.
  t = TimeAxisTicks(3 * 16000, 16000, 100, 1260);
  EXPECT_EQ(t[0].x, 120);
  EXPECT_EQ(t[0].seconds, 4);
}

TEST(BandCurves, PitchToYOnBothPanels) {
  struct Case {
    double period;
    int rate, middle_height, detail_top, y;
  };
  for (const Case& c : {Case{50, 16000, 260, 395, 223}, Case{16000.0 / 32, 16000, 260, 395, 395},
                        Case{16000.0 / 1024, 16000, 260, 395, 135}, Case{11025.0 / 64, 11025, 150, 285, 256},
                        Case{11025.0 / 128, 11025, 150, 285, 224}}) {
    EXPECT_EQ(PitchToY(c.period, c.rate, c.middle_height, c.detail_top), c.y) << c.period;
  }
  // No positive F0: placed as 1 Hz, below the panel, without overflow.
  for (double period : {0.0, -1.0, 1e9}) {
    const int y = PitchToY(period, 11025, 260, 395);
    EXPECT_GT(y, 395);
    EXPECT_LT(y, 1000);
  }
  const PitchPanel big = PitchPanelFor(260, 395);
  EXPECT_EQ(big.top, 135);
  EXPECT_EQ(big.bottom, 395);
  EXPECT_EQ(big.octave, 52);
  EXPECT_EQ(big.grid[0], 208);
  EXPECT_EQ(big.grid[3], 52);
  const PitchPanel small = PitchPanelFor(150, 285);
  EXPECT_EQ(small.top, 135);
  EXPECT_EQ(small.bottom, 285);
  EXPECT_EQ(small.grid[0], 125);
  EXPECT_EQ(small.grid[3], 29);
  // The grid lines sit at the frequencies their labels name.
  const std::vector<int> hz = PitchAxisLabels(false);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(PitchToY(16000.0 / hz[j], 16000, 260, 395), big.bottom - big.grid[j]) << hz[j];
    EXPECT_EQ(PitchToY(16000.0 / hz[j], 16000, 150, 285), small.bottom - small.grid[j]) << hz[j];
  }
  EXPECT_EQ(PitchAxisLabels(true), (std::vector<int>{36, 24, 12, 0}));
  // The semitone labels are those of the one semitone scale.
  EXPECT_NEAR(HzToSemitone(512), 36.0, 1e-12);
}

TEST(BandCurves, ReadoutTexts) {
  EXPECT_EQ(PitchReadoutText(0, 11025, false), "音高=  0  Hz");
  EXPECT_EQ(PitchReadoutText(0, 11025, true), "音高 =  0 ST");
  EXPECT_EQ(PitchReadoutText(100, 16000, false), "音高=160Hz");
  EXPECT_EQ(PitchReadoutText(125, 16000, true), "音高=12.0ST");
  EXPECT_EQ(IntensityReadoutText(53.98), "音强=54.0db");
}

}  // namespace
}  // namespace voxtrel
