/*
 * Measures the energy of one signal segment in overlapping frequency bands, column by column, and
 * turns it into grey levels. The span is resolved first, because its column rate fixes the window
 * offsets and so the buffer size. A low-passed copy yields the dB floor for the band rows, and
 * filtering it again yields row 0. The other bands filter private copies of the shared source in
 * parallel, and their energies are combined into grey afterwards.
 */
#include "dsp/filter_bank_spectrogram.h"

#include <algorithm>
#include <cmath>
#include <array>

#include "dsp/fft.h"
#include "dsp/fir_filter.h"
#include "dsp/parallel_columns.h"

namespace voxtrel {

namespace {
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
constexpr int kBandsPerBlock = 16;
constexpr int kSpectrogramRows = 256;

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
    // A silent window sums to 0, which PowerToDb raises to a power of 1, so the energy is 0 and
    // not minus infinity.
    e[j] = PowerToDb(sum, floor_db);
  }
}

int16_t BandGrey(double g) { return static_cast<int16_t>(std::max(0, 255 - static_cast<int>(g))); }
}  // namespace

void FilterBufferInPlace(std::span<const double> taps, int count, int margin, std::span<double> data) {
  const int l = static_cast<int>(taps.size());
  const int m = l / 2;
  const int s = std::max(margin, l);
  // With 41 taps and margin 50, m = 20, s = 50 and the writes cover 10 … count + 79. The last
  // window ends at count + 119, so data needs count + 120 values; a shorter buffer is left
  // untouched and the caller is not told.
  const int first = s - 2 * m;                       // first position written (j = s − M)
  const int last = count + s + kFilterTail - 1 - m;  // last position written
  if (l == 0 || count < 0 || first < 0 || last + l > static_cast<int>(data.size())) return;
  // Every result is formed from unfiltered data (in place, each lands where no later window reads), so
  // forming them apart and storing them afterwards gives the same values; blocks of outputs are summed
  // side by side so that the sums vectorise.
  const size_t outputs = static_cast<size_t>(last - first + 1);
  std::vector<double> out(outputs);
  const double* x = data.data() + first;
  // The taps are symmetric (the designs are linear-phase): pairs of samples share one product.
  bool symmetric = true;
  // The pairs run out to index 2m, the last tap of an odd length: for 41 taps, 19 and 21 out to 0
  // and 40.
  for (int k = 1; k <= m; ++k) symmetric = symmetric && taps[static_cast<size_t>(m - k)] == taps[static_cast<size_t>(m + k)];
  constexpr size_t kBlock = 8;
  size_t i = 0;
  if (symmetric) {
    const double centre = taps[static_cast<size_t>(m)];
    for (; i + kBlock <= outputs; i += kBlock) {
      double acc[kBlock];
      const double* xc = x + i + static_cast<size_t>(m);
      for (size_t b = 0; b < kBlock; ++b) acc[b] = centre * xc[b];
      for (int k = 1; k <= m; ++k) {
        const double h = taps[static_cast<size_t>(m + k)];
        const double* lo = xc - k;
        const double* hi = xc + k;
        for (size_t b = 0; b < kBlock; ++b) acc[b] += h * (lo[b] + hi[b]);
      }
      for (size_t b = 0; b < kBlock; ++b) out[i + b] = acc[b];
    }
  }
  for (; i + kBlock <= outputs; i += kBlock) {
    double acc[kBlock] = {};
    for (int k = 0; k < l; ++k) {
      const double h = taps[static_cast<size_t>(k)];
      const double* xs = x + i + static_cast<size_t>(k);
      for (size_t b = 0; b < kBlock; ++b) acc[b] += h * xs[b];
    }
    for (size_t b = 0; b < kBlock; ++b) out[i + b] = acc[b];
  }
  for (; i < outputs; ++i) {
    double acc = 0.0;
    for (int k = 0; k < l; ++k) acc += taps[static_cast<size_t>(k)] * x[i + static_cast<size_t>(k)];
    out[i] = acc;
  }
  // data[p] now holds the value centred on p + m, an offset the shift below undoes. Its target
  // overlaps its source at higher indices, so it must copy from the end.
  std::copy(out.begin(), out.end(), data.begin() + first);
  // Line the output up with the input: data[t + M] = data[t] for t = count … 1.
  std::copy_backward(data.begin() + 1, data.begin() + 1 + count, data.begin() + 1 + count + m);
}

FilterBankResult ResolveFilterBankSpan(const FilterBankInput& in) {
  FilterBankResult r;
  const int rate = std::max(1, in.sample_rate);
  const int columns = std::max(0, in.column_count);
  r.column_count = columns;
  int64_t sel_start = in.sel_start;
  int64_t sel_end = in.sel_end;
  if (sel_end - sel_start < rate / 10) sel_end = sel_start + rate;
  const int64_t length = sel_end - sel_start;
  // Integer division rounds down, and the minimum of 1 protects the divisions below: 500 columns
  // over 48000 samples at 16000 Hz give 166 columns per second, 96.39 samples each.
  r.columns_per_second = length > 0 ? static_cast<int>(std::max<int64_t>(1, int64_t{columns} * rate / length)) : 1;
  int64_t end = sel_end;
  r.samples_per_column = static_cast<double>(rate) / r.columns_per_second;
  // The source reaches 50 samples back from the start, so a smaller start would give negative
  // sample indices.
  sel_start = std::max<int64_t>(sel_start, kFilterBankLead);
  const int64_t lmax = int64_t{columns} * rate / r.columns_per_second;
  if (end < sel_start || end - sel_start > lmax) end = sel_start + lmax;
  r.sel_start = static_cast<int32_t>(sel_start);
  r.sel_end = static_cast<int32_t>(sel_end);
  r.end = static_cast<int32_t>(end);
  r.refused = end - sel_start > kFilterBankMaxSegment;
  return r;
}

FilterBankResult FilterBankSpectrogram(const FilterBankInput& in, AnalysisWindow& window) {
  InitSpectralTables();  // before the bands run side by side
  FilterBankResult r = ResolveFilterBankSpan(in);
  const int rate = std::max(1, in.sample_rate);
  const int columns = r.column_count;
  const int n = std::clamp(in.frame_length, 0, kAnalysisWindowSize);
  // Built before the refusal check, so the caller's window is replaced even when no picture is
  // made.
  BuildWindow(n, kSineWindow, window);
  if (r.refused) return r;
  const int64_t sel_start = r.sel_start;
  const int64_t sel_end = r.sel_end;
  const int64_t ls = int64_t{r.end} - r.sel_start;

  std::vector<int64_t> offsets(static_cast<size_t>(columns));
  // Multiplying out each offset keeps rounding from adding up: 96.39 samples per column give 0,
  // 96, 192, 289.
  for (int j = 0; j < columns; ++j) offsets[static_cast<size_t>(j)] = static_cast<int64_t>(std::floor(j * r.samples_per_column));
  const int64_t last_read = columns > 0 ? offsets.back() + n : 0;
  const int64_t filter_reach = ls + std::max(kLowestBandMargin, kFilterTaps) + kFilterTail + kFilterHalfLength;
  // The largest of three needs decides. For ls = 15950, 800 columns of 20 samples and n = 400, the
  // source takes 16050, the filters 16120 and the last window 16380, so 16381 values are held.
  const size_t size = static_cast<size_t>(std::max({ls + kSourceTail, filter_reach, last_read}) + 1);

  std::vector<double> source(size, 0.0);
  // The gain falls as the rate rises, 1500 / peak at 10000 Hz and half that at 20000 Hz; a peak of
  // 0 or less gives a silent source.
  const double g = in.amplitude_peak > 0 ? kSourceGain / (in.amplitude_peak * (rate * kRateScale)) : 0.0;
  for (int64_t i = 0; i < ls + kSourceTail; ++i) {
    const int64_t p = sel_start + i - (kFilterBankLead - 1);
    source[static_cast<size_t>(i)] = (FrameSample(in.signal, p) - kPreEmphasis * FrameSample(in.signal, p - 1)) * g;
  }

  const int count = static_cast<int>(ls);
  auto design = [&](int cutoff, bool highpass) {
    std::array<double, kFilterTaps> taps{};
    DesignFir(cutoff, kFilterShape, kFilterHalfLength, highpass, rate, taps);
    return taps;
  };
  // energies[n]: band n's energy per column.
  std::vector<std::vector<double>> energies(kFilterBankBands + 1, std::vector<double>(static_cast<size_t>(columns)));
  std::vector<double> y = source;
  FilterBufferInPlace(design(kFloorBandHz, false), count, kBandMargin, y);
  BandEnergies(y, offsets, window, n, 0, energies[0]);
  const double least = columns > 0 ? *std::min_element(energies[0].begin(), energies[0].end()) : 0.0;
  // least is already in dB and is converted once more, so the floor stays within 0 … 21: 40 dB
  // gives 10·log10(40) ≈ 16.
  const int floor_db = static_cast<int>(PowerToDb(least, 0));
  // At 16000 Hz with 15950 samples this is 2.91 + 0.80 + 2 ≈ 5.71, so energies from about 45 dB up
  // reach grey 0.
  const double gain = 2.0 * rate * kGainPerHz + (sel_end - sel_start) * kGainPerSample + kGainBase;
  // y still holds the 2000 Hz output and is filtered further, and energies[0] is overwritten next,
  // so the floor must be taken before this.
  FilterBufferInPlace(design(kLowestBandHz, false), count, kLowestBandMargin, y);
  BandEnergies(y, offsets, window, n, 0, energies[0]);

  // The bands are independent of each other: each filters its own copy of the source.
  ParallelBlocks(kFilterBankBands, kBandsPerBlock, [&](int begin, int end) {
    std::vector<double> band;
    for (int b = begin; b < end; ++b) {
      const int n_band = b + 1;
      const double fc = n_band * rate * kBinHz;
      band = source;
      // At 16000 Hz the bands lie 31.25 Hz apart. Band 16 (500 Hz) passes 275 … 725 Hz, bands 249
      // … 255 skip the low-pass and bands 1 … 7 skip the high-pass.
      const int high = static_cast<int>(fc + kBandHalfWidthHz);
      const int low = static_cast<int>(fc - kBandHalfWidthHz);
      if (high < rate / 2 - kEdgeGuardHz) {
        FilterBufferInPlace(design(high, false), count, kBandMargin, band);
      } else {
        for (int i = 0; i < count; ++i) band[static_cast<size_t>(i)] *= kUnfilteredEdgeGain;
      }
      if (low > kEdgeGuardHz) {
        FilterBufferInPlace(design(low, true), count, kBandMargin, band);
      } else {
        for (int i = 0; i < count; ++i) band[static_cast<size_t>(i)] *= kUnfilteredEdgeGain;
      }
      BandEnergies(band, offsets, window, n, floor_db, energies[static_cast<size_t>(n_band)]);
    }
  });

  r.grey.assign(static_cast<size_t>(columns) * kSpectrogramRows, 255);
  for (int j = 0; j < columns; ++j) {
    int16_t* column = r.grey.data() + static_cast<size_t>(j) * kSpectrogramRows;
    column[0] = BandGrey(gain * energies[0][static_cast<size_t>(j)]);
    for (int band = 1; band <= kFilterBankBands; ++band) {
      const double e = energies[static_cast<size_t>(band)][static_cast<size_t>(j)];
      column[band] = BandGrey(gain * e);
      // This replaces the level stored for the row below, so bands must be taken in rising order.
      // With gain 5.71, energies 20 and 30 give 255 − 142 = 113.
      column[band - 1] = BandGrey(0.5 * gain * (energies[static_cast<size_t>(band - 1)][static_cast<size_t>(j)] + e));
    }
  }
  return r;
}

}  // namespace voxtrel
