#include "dsp/filter_bank_spectrogram.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "dsp/fft.h"

namespace voxtrel {

namespace {
constexpr double kPi = 3.14159265;
constexpr double kTapFloor = 0.00001;
constexpr double kFilterShape = 0.92;
constexpr int kFilterHalfLength = 20;
constexpr int kFilterTaps = 2 * kFilterHalfLength + 1;
constexpr int kFloorBandHz = 2000;
constexpr int kLowestBandHz = 300;
constexpr int kBandMargin = 50;
constexpr int kLowestBandMargin = 100;
constexpr int kFilterTail = 50;      // the buffer filter runs this far past count + margin
constexpr int kSourceTail = 100;     // B holds Ls + 100 values of signal
constexpr int kBandHalfWidthHz = 225;
constexpr int kEdgeGuardHz = 10;
constexpr double kUnfilteredEdgeGain = 0.8;
constexpr double kPreEmphasis = 0.95;
constexpr double kSourceGain = 1500.0;
constexpr double kRateScale = 0.0001;
constexpr double kBinHz = 0.001953125;  // 1/512
constexpr double kGainPerHz = 9.09090909090909e-05;
constexpr double kGainPerSample = 0.00005;
constexpr double kGainBase = 2.0;

// The band energy of every column through the analysis window.
void BandEnergies(const std::vector<double>& y, const std::vector<int64_t>& offsets, const AnalysisWindow& w,
                  int n, int floor_db, std::vector<double>& e) {
  for (size_t j = 0; j < offsets.size(); ++j) {
    const double* x = y.data() + offsets[j];
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      const double v = x[i] * w[static_cast<size_t>(i)];
      sum += v * v;
    }
    e[j] = PowerToDb(sum, floor_db);
  }
}

int16_t BandGrey(double g) { return static_cast<int16_t>(std::max(0, 255 - static_cast<int>(g))); }
}  // namespace

std::vector<double> DesignBandEdgeFilter(int cutoff_hz, double shape, int half_length, bool highpass,
                                         int sample_rate) {
  const int m = std::max(1, half_length);
  std::vector<double> taps(static_cast<size_t>(2 * m + 1), 0.0);
  if (cutoff_hz <= 0 || sample_rate <= 0) return taps;
  const double r = static_cast<double>(sample_rate) / (2.0 * cutoff_hz);
  const double wc = kPi / r;
  for (int n = 1; n <= m; ++n) {
    const double w = (shape + (1.0 - shape) * std::cos(n * kPi / m)) / kPi;
    double h = highpass ? w * ((n % 2 == 0) ? 1.0 : -1.0) * std::sin(n * (kPi - wc)) / n : w * std::sin(n * wc) / n;
    if (std::fabs(h) < kTapFloor) h = 0.0;
    taps[static_cast<size_t>(m - n)] = taps[static_cast<size_t>(m + n)] = h;
  }
  taps[static_cast<size_t>(m)] = highpass ? (r - 1.0) / r : 1.0 / r;
  return taps;
}

void FilterBufferInPlace(std::span<const double> taps, int count, int margin, std::span<double> data) {
  const int l = static_cast<int>(taps.size());
  const int m = l / 2;
  const int s = std::max(margin, l);
  const int first = s - 2 * m;                    // first position written (j = s − M)
  const int last = count + s + kFilterTail - 1 - m;  // last position written
  if (count < 0 || first < 0 || last + l > static_cast<int>(data.size())) return;
  // Every result is formed from unfiltered data (in place, each lands where no later window reads), so
  // forming them apart and storing them afterwards gives the same values and lets the taps pair up.
  std::vector<double> out(static_cast<size_t>(last - first + 1), 0.0);
  const double* x = data.data() + first;
  const double centre = taps[static_cast<size_t>(m)];
  for (size_t i = 0; i < out.size(); ++i) out[i] = centre * x[i + m];
  for (int k = 1; k <= m; ++k) {
    const double h = taps[static_cast<size_t>(m + k)];
    if (h == 0.0 && taps[static_cast<size_t>(m - k)] == 0.0) continue;
    const double hl = taps[static_cast<size_t>(m - k)];
    for (size_t i = 0; i < out.size(); ++i) out[i] += hl * x[i + m - k] + h * x[i + m + k];
  }
  std::copy(out.begin(), out.end(), data.begin() + first);
  // Line the output up with the input: data[t + M] = data[t] for t = count … 1.
  std::copy_backward(data.begin() + 1, data.begin() + 1 + count, data.begin() + 1 + count + m);
}

FilterBankResult FilterBankSpectrogram(const FilterBankInput& in, AnalysisWindow& window) {
  FilterBankResult r;
  const int rate = std::max(1, in.sample_rate);
  const int columns = std::max(0, in.column_count);
  r.column_count = columns;
  int64_t sel_start = in.sel_start;
  int64_t sel_end = in.sel_end;
  if (sel_end - sel_start < rate / 10) sel_end = sel_start + rate;
  const int64_t length = sel_end - sel_start;
  r.columns_per_second = length > 0 ? static_cast<int>(std::max<int64_t>(1, int64_t{columns} * rate / length)) : 1;
  int64_t end = sel_end;
  r.samples_per_column = static_cast<double>(rate) / r.columns_per_second;
  const int n = std::clamp(in.frame_length, 0, kAnalysisWindowSize);
  BuildWindow(n, kSineWindow, window);

  sel_start = std::max<int64_t>(sel_start, kFilterBankLead);
  const int64_t lmax = int64_t{columns} * rate / r.columns_per_second;
  if (end < sel_start || end - sel_start > lmax) end = sel_start + lmax;
  const int64_t ls = end - sel_start;
  r.sel_start = static_cast<int32_t>(sel_start);
  r.sel_end = static_cast<int32_t>(sel_end);
  r.end = static_cast<int32_t>(end);
  if (ls > kFilterBankMaxSegment) {
    r.refused = true;
    return r;
  }

  std::vector<int64_t> offsets(static_cast<size_t>(columns));
  for (int j = 0; j < columns; ++j) offsets[static_cast<size_t>(j)] = static_cast<int64_t>(std::floor(j * r.samples_per_column));
  const int64_t last_read = columns > 0 ? offsets.back() + n : 0;
  const int64_t filter_reach = ls + std::max(kLowestBandMargin, kFilterTaps) + kFilterTail + kFilterHalfLength;
  const size_t size = static_cast<size_t>(std::max({ls + kSourceTail, filter_reach, last_read}) + 1);

  std::vector<double> source(size, 0.0);
  const double g = in.amplitude_peak > 0 ? kSourceGain / (in.amplitude_peak * (rate * kRateScale)) : 0.0;
  for (int64_t i = 0; i < ls + kSourceTail; ++i) {
    const int64_t p = sel_start + i - (kFilterBankLead - 1);
    source[static_cast<size_t>(i)] = (SampleAt(in.signal, p) - kPreEmphasis * SampleAt(in.signal, p - 1)) * g;
  }

  const int count = static_cast<int>(ls);
  std::vector<double> y = source;
  std::vector<double> previous(static_cast<size_t>(columns)), current(static_cast<size_t>(columns));
  FilterBufferInPlace(DesignBandEdgeFilter(kFloorBandHz, kFilterShape, kFilterHalfLength, false, rate), count,
                      kBandMargin, y);
  BandEnergies(y, offsets, window, n, 0, current);
  const double least = columns > 0 ? *std::min_element(current.begin(), current.end()) : 0.0;
  const int floor_db = static_cast<int>(PowerToDb(least, 0));
  const double gain = 2.0 * rate * kGainPerHz + (sel_end - sel_start) * kGainPerSample + kGainBase;

  r.grey.assign(static_cast<size_t>(columns) * 256, 255);
  FilterBufferInPlace(DesignBandEdgeFilter(kLowestBandHz, kFilterShape, kFilterHalfLength, false, rate), count,
                      kLowestBandMargin, y);
  BandEnergies(y, offsets, window, n, 0, previous);
  for (int j = 0; j < columns; ++j) r.grey[static_cast<size_t>(j) * 256] = BandGrey(gain * previous[static_cast<size_t>(j)]);

  for (int band = 1; band <= kFilterBankBands; ++band) {
    const double fc = band * rate * kBinHz;
    y = source;
    const int high = static_cast<int>(fc + kBandHalfWidthHz);
    const int low = static_cast<int>(fc - kBandHalfWidthHz);
    for (const auto& [edge, highpass, applies] :
         {std::tuple{high, false, high < rate / 2 - kEdgeGuardHz}, std::tuple{low, true, low > kEdgeGuardHz}}) {
      if (applies) {
        FilterBufferInPlace(DesignBandEdgeFilter(edge, kFilterShape, kFilterHalfLength, highpass, rate), count,
                            kBandMargin, y);
      } else {
        for (int i = 0; i < count; ++i) y[static_cast<size_t>(i)] *= kUnfilteredEdgeGain;
      }
    }
    BandEnergies(y, offsets, window, n, floor_db, current);
    for (int j = 0; j < columns; ++j) {
      int16_t* column = r.grey.data() + static_cast<size_t>(j) * 256;
      const double e = current[static_cast<size_t>(j)];
      column[band] = BandGrey(gain * e);
      column[band - 1] = BandGrey(0.5 * gain * (previous[static_cast<size_t>(j)] + e));
    }
    std::swap(previous, current);
  }
  return r;
}

}  // namespace voxtrel
