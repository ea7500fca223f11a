/*
 * Turns 16-bit samples and layout values into what the main window's bands show: column curves,
 * envelopes, axis ticks, pitch positions and readout texts. ComputeBandCurves walks the view
 * column by column and keeps the peaks and the energy minimum, which the height functions later
 * use to scale single columns to pixels. Samples outside the signal enter the sums as zeros.
 * PowerToDb relies on tables, so the functions that call it run InitSpectralTables first.
 */
#include "dsp/band_curves.h"

#include "dsp/fft.h"
#include "dsp/semitones.h"
#include "dsp/signal_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace voxtrel {

// Subtracting |Σx| removes a constant offset: 5, 5, 5, 5 gives (20 − 20) / 4 = 0, while 5, −5, 5,
// −5 gives (20 − 0) / 4 = 5. A stretch whose samples all have one sign therefore counts as silent.
int32_t MeanAbsAmplitude(std::span<const int16_t> signal, int64_t start, int length) {
  if (length <= 0) return 0;
  // The sums need 64 bits: 65536 samples of magnitude 32768 already add up to 2^31.
  int64_t sum_abs = 0, sum = 0;
  for (int64_t i = start; i < start + length; ++i) {
    const int v = SampleOrZero(signal, i);
    sum_abs += std::abs(v);
    sum += v;
  }
  return static_cast<int32_t>((sum_abs - std::llabs(sum)) / length);
}

// Positions outside the signal add nothing to the sum but still count in length, so a frame that
// overhangs the end reads lower.
double FrameEnergyDb(std::span<const int16_t> signal, int64_t start, int length) {
  if (length <= 0) return 0.0;
  InitSpectralTables();  // the decibel conversion reads them; a no-op once the program has built them
  double sum = 0.0;
  for (int64_t i = start; i < start + length; ++i) {
    const double v = SampleOrZero(signal, i);
    sum += v * v;
  }
  return PowerToDb(sum / length, 0);
}

int SamplesPerColumn(int32_t sample_rate, int time_scale) {
  if (time_scale <= 0) return 1;
  // The fraction is dropped: 11025 Hz at 200 columns per second gives 55 samples, not 55.125.
  return std::max(1, sample_rate / time_scale);
}

int ColumnOf(int64_t sample, int32_t view_start, int32_t sample_rate, int time_scale) {
  if (sample_rate <= 0) return 0;
  // Multiplying before dividing keeps the precision: sample 110 of a view from 0 at 11025 Hz and
  // scale 200 gives 22000 / 11025 = column 1. Division truncates toward zero, so a sample just
  // before the view also yields column 0.
  const int64_t c = (sample - view_start) * time_scale / sample_rate;
  return static_cast<int>(std::clamp<int64_t>(c, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

// The sums of one column in a single pass: Σ|x|, Σx, Σx² and max |x|.
struct ColumnSums {
  int64_t sum_abs = 0, sum = 0;
  double sum_sq = 0.0;
  int max_abs = 0;
};

// Both paths give the same sums. The fast one needs the entire stretch inside the signal, because
// it indexes the raw pointer without a check per sample; anything else goes through SampleOrZero.
ColumnSums SumColumn(std::span<const int16_t> signal, int64_t start, int length) {
  ColumnSums s;
  auto add = [&s](int v) {
    const int a = v < 0 ? -v : v;
    s.sum_abs += a;
    s.sum += v;
    s.sum_sq += double(v) * v;
    s.max_abs = std::max(s.max_abs, a);
  };
  if (start >= 0 && start + length <= static_cast<int64_t>(signal.size())) {
    // Plain integer sums, which the compiler can vectorise.
    const int16_t* p = signal.data() + start;
    // Squares are added in 64 bits, since two samples of −32768 would already reach 2^31.
    int64_t sq = 0;
    int64_t sum_abs = 0, sum = 0;
    int max_abs = 0;
    for (int i = 0; i < length; ++i) {
      const int v = p[i];
      // v has been widened to int, so negating −32768 gives 32768 without overflow.
      const int a = v < 0 ? -v : v;
      sum_abs += a;
      sum += v;
      sq += v * v;  // at most 2^30: fits an int
      max_abs = a > max_abs ? a : max_abs;
    }
    s.sum_abs = sum_abs;
    s.sum = sum;
    s.sum_sq = static_cast<double>(sq);
    s.max_abs = max_abs;
  } else {
    for (int64_t i = start; i < start + length; ++i) add(SampleOrZero(signal, i));
  }
  return s;
}

}  // namespace

// Only whole columns get a curve value: 1000 samples at 55 per column make 18 columns, and the
// last 10 samples count only towards max_abs_sample.
BandCurves ComputeBandCurves(std::span<const int16_t> signal, int32_t view_start, int32_t view_length,
                             int32_t sample_rate, int time_scale) {
  InitSpectralTables();
  BandCurves c;
  c.samples_per_column = SamplesPerColumn(sample_rate, time_scale);
  const int n = c.samples_per_column;
  c.columns = view_length > 0 ? view_length / n : 0;
  c.amplitude.assign(static_cast<size_t>(c.columns), 0);
  c.energy.assign(static_cast<size_t>(c.columns), 0.0f);
  c.energy_max_db = 0.0f;
  float min_db = 1000.0f;
  float min_any = 1000.0f;  // over every column, for views too short to have an inner column
  int peak = 0;
  int max_abs = 0;
  for (int k = 0; k < c.columns; ++k) {
    const int64_t s = int64_t{view_start} + int64_t{k} * n;
    const ColumnSums sums = SumColumn(signal, s, n);
    const float e = static_cast<float>(std::trunc(PowerToDb(sums.sum_sq / n, 0)));
    c.energy[k] = e;
    // The strict comparison keeps the first column that reaches the maximum. In a silent view no
    // column exceeds the starting 0, and energy_peak_column keeps its default.
    if (e > c.energy_max_db) {
      c.energy_max_db = e;
      c.energy_peak_column = static_cast<int16_t>(k);
    }
    // Columns 3 to columns − 6 take part, so the view's edges cannot set the minimum. With nine
    // columns only k = 3 qualifies.
    if (e < min_db && k < c.columns - 5 && k > 2) min_db = e;
    min_any = std::min(min_any, e);
    const int64_t mean_abs = (sums.sum_abs - std::llabs(sums.sum)) / n;
    const int a = static_cast<int>(std::min<int64_t>(mean_abs, std::numeric_limits<int16_t>::max()));
    c.amplitude[k] = static_cast<int16_t>(a);
    max_abs = std::max(max_abs, sums.max_abs);
    peak = std::max(peak, a);
  }
  // A view of eight columns or fewer has no inner column to take the minimum from; take it over all of
  // them instead of leaving the starting value, which would turn the energy curve upside down.
  if (min_db == 1000.0f && c.columns > 0) min_db = min_any;
  // In a silent view the maximum stays 0 while this floor gives 2, so the height formulas get a
  // divisor of 0 − 2 + 2 = 0, which they test for.
  c.energy_min_db = std::max(min_db, 2.0f);
  c.amplitude_peak = static_cast<int16_t>(peak);
  // M over the whole view, including the samples after the last whole column.
  const int64_t whole = int64_t{c.columns} * n;
  const int32_t tail_start = static_cast<int32_t>(view_start + whole);
  const int tail = static_cast<int>(std::max<int64_t>(0, view_length - whole));
  c.max_abs_sample = std::max(max_abs, SumColumn(signal, tail_start, tail).max_abs);
  return c;
}

// With a peak of 700 the divisor is 10, and a column of 350 stands 35 rows high. The lower limit
// of 1 covers peaks under 70, including silence.
int OverviewAmplitudeHeight(const BandCurves& curves, int k) {
  if (k < 0 || k >= static_cast<int>(curves.amplitude.size())) return 0;
  const int d = std::max(1, curves.amplitude_peak / kAmplitudeRows);
  return curves.amplitude[k] / d;
}

// With a maximum of 60 and a minimum of 22 dB the divisor is 40 and the factor 1.5, so a column of
// 40 dB stands (40 − 22 + 2) · 1.5 = 30 rows high; the maximum itself reaches 60.
int OverviewEnergyHeight(const BandCurves& curves, int k) {
  if (k < 0 || k >= static_cast<int>(curves.energy.size())) return 0;
  const float divisor = curves.energy_max_db - curves.energy_min_db + 2.0f;
  if (divisor == 0.0f) return 0;
  const float f = static_cast<float>(kEnergyRows) / divisor;
  return static_cast<int>(std::trunc((curves.energy[k] - curves.energy_min_db + 2.0f) * f));
}

// Multiplies by the row count before dividing, where OverviewEnergyHeight applies a rounded
// factor. Truncation can turn that float difference into one pixel, so the two are not
// interchangeable.
int DetailEnergyHeight(const BandCurves& curves, int k) {
  if (k < 0 || k >= static_cast<int>(curves.energy.size())) return 0;
  const float divisor = curves.energy_max_db - curves.energy_min_db + 2.0f;
  if (divisor == 0.0f) return 0;
  return static_cast<int>(std::trunc((curves.energy[k] - curves.energy_min_db + 2.0f) * kEnergyRows / divisor));
}

EnvelopeColumn EnvelopeAt(std::span<const int16_t> signal, int64_t s0, int64_t s1) {
  EnvelopeColumn e;
  // An empty interval still yields a drawable column: the sample at s0 stands for the largest, the
  // smallest and the last.
  if (s1 <= s0) {
    e.max = e.min = e.last = SampleOrZero(signal, s0);
    e.next = SampleOrZero(signal, s1);
    return e;
  }
  e.max = std::numeric_limits<int>::min();
  e.min = std::numeric_limits<int>::max();
  for (int64_t i = s0; i < s1; ++i) {
    const int v = SampleOrZero(signal, i);
    e.max = std::max(e.max, v);
    e.min = std::min(e.min, v);
  }
  e.last = SampleOrZero(signal, s1 - 1);
  e.next = SampleOrZero(signal, s1);
  return e;
}

int DetailDivisor(int amplitude_peak) { return std::max(1, amplitude_peak / kDetailPeakRows); }

// Integer halving turns 5 into 2 and 3 into 1, while 1 stays 1, so the result is never below 1 and
// can serve as a divisor.
int DetailGain(int g0, int client_height) {
  g0 = std::max(1, g0);
  return client_height > kTallClientHeight && g0 > 1 ? g0 / 2 : g0;
}

int DetailBaseline(int client_height, int detail_top) { return (client_height + detail_top + 20) / 2; }

std::vector<TimeTick> TimeAxisTicks(int32_t view_start, int32_t sample_rate, int time_scale, int client_width) {
  SignalView view;
  view.view_start = view_start;
  view.sample_rate = sample_rate;
  view.time_scale = time_scale;
  view.client_width = client_width;
  return TimeAxisTicks(view);
}

std::vector<TimeTick> TimeAxisTicks(const SignalView& view) {
  std::vector<TimeTick> ticks;
  const int time_scale = view.time_scale;
  const int client_width = view.client_width;
  if (view.sample_rate <= 0 || time_scale <= 0) return ticks;
  const int64_t c0 = view.FirstColumn();
  int64_t x, label;
  // A view that starts exactly on a second gets no tick at its left edge, only from the next
  // second on. At scale 200, first column 400 gives x = 220 with label 3; first column 450 gives x
  // = 19 + 200 − 50 = 169, also with label 3.
  if (c0 % time_scale == 0) {
    x = LeftMargin + time_scale;
    label = c0 / time_scale + 1;
  } else {
    x = LeftMargin - 1 + time_scale - c0 % time_scale;
    label = (c0 + time_scale - 1) / time_scale;
  }
  for (; x < client_width - LeftMargin; x += time_scale, ++label) {
    ticks.push_back({static_cast<int>(x), static_cast<int>(label)});
  }
  return ticks;
}

PitchPanel PitchPanelFor(int middle_height, int detail_top) {
  PitchPanel p;
  if (middle_height >= 200) {
    p.top = kMiddleBandTop;
    p.bottom = kMiddleBandTop + middle_height;
    p.octave = middle_height / 5;
    for (int i = 0; i < 4; ++i) p.grid[i] = (4 - i) * p.octave;
  } else {
    p.top = detail_top - 150;
    p.bottom = detail_top;
    p.octave = 32;
    const int offsets[4] = {125, 93, 61, 29};
    std::copy(offsets, offsets + 4, p.grid);
  }
  return p;
}

// Lands on the grid of PitchPanelFor: a period of 125 at 16000 Hz is 128 Hz, which at height 250
// lies 50 · log2(128 / 32) = 100 above the bottom, and in the short layout 32 · 1 + 29 = 61.
int PitchToY(double period, int32_t sample_rate, int middle_height, int detail_top) {
  double f0 = 1.0;
  // The lower limit of 1 Hz keeps the logarithm finite when the floor gives 0, as for a period of
  // 20000 at 16000 Hz.
  if (period > 0.0 && sample_rate > 0) f0 = std::max(1.0, std::floor(sample_rate / period));
  if (middle_height >= 200) {
    const int k = middle_height / 5;
    return kMiddleBandTop + middle_height - static_cast<int>(std::floor(k * std::log2(f0 / 32.0)));
  }
  return detail_top - static_cast<int>(std::floor(32.0 * std::log2(f0 / 64.0) + 29.0));
}

// The order matches PitchPanel::grid, top line first. Each line is an octave, or 12 semitones,
// above the next, so 512 Hz is 36 above 64 Hz.
std::vector<int> PitchAxisLabels(bool semitones) {
  if (semitones) return {36, 24, 12, 0};
  return {512, 256, 128, 64};
}

// Uses the unfloored frequency, unlike PitchToY: a period of 126 at 16000 Hz reads 127 Hz here but
// is drawn at 126.
std::string PitchReadoutText(double period, int32_t sample_rate, bool semitones) {
  char text[64];
  if (period <= 0.0 || sample_rate <= 0) return semitones ? "音高 =  0 ST" : "音高=  0  Hz";
  const double f0 = sample_rate / period;
  if (semitones) {
    std::snprintf(text, sizeof text, "音高=%.1fST", HzToSemitone(f0));
  } else {
    std::snprintf(text, sizeof text, "音高=%3.0fHz", f0);
  }
  return text;
}

std::string IntensityReadoutText(double energy_db) {
  char text[64];
  std::snprintf(text, sizeof text, "音强=%3.1fdb", energy_db);
  return text;
}

}  // namespace voxtrel
