#include "labels/label_spectrogram.h"

#include <algorithm>
#include <cmath>

#include "dsp/fir_filter.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/parallel_columns.h"
#include "dsp/window_shapes.h"
#include "labels/label_view.h"

namespace voxtrel::labels {

namespace {

// The low-passed copy of the visible stretch, evaluated only where a frame reads it. A sample of the copy is
// Σ taps[k]·v[i − M + k] over the unfiltered stretch v (zero outside it), summed in the order of
// FirFilterSamples and cut to 16 bits the same way, so every value is the one a filter of the whole copy
// gives; past the stretch the copy reads as zeros, as the frames read past an array's end.
//
// Four outputs are summed side by side, each in two-double lanes: every lane multiplies and adds in the
// order a single sum would, so the vectors change the speed and not one bit of the result.
typedef double Lanes __attribute__((vector_size(16)));
typedef double UnalignedLanes __attribute__((vector_size(16), aligned(8), may_alias));

inline Lanes Load(const double* p) { return *reinterpret_cast<const UnalignedLanes*>(p); }

inline int16_t To16(double y) { return static_cast<int16_t>(static_cast<int32_t>(std::clamp(y, -32768.0, 32767.0))); }

constexpr int kLowPassTaps = 2 * kSpectrogramLowPassHalfTaps + 1;
constexpr int kFillBlock = 1024;  // outputs per pass over the input

class LowPassedStretch {
 public:
  LowPassedStretch(std::span<const int16_t> stretch, const std::array<double, kLowPassTaps>* taps)
      : stretch_(stretch), taps_(taps) {}

  // Fills out[i] with the copy's value at index from + i.
  void Fill(int64_t from, std::span<int16_t> out) const {
    for (size_t done = 0; done < out.size(); done += kFillBlock) {
      FillBlock(from + static_cast<int64_t>(done), out.subspan(done, std::min<size_t>(kFillBlock, out.size() - done)));
    }
  }

 private:
  void FillBlock(int64_t from, std::span<int16_t> out) const {
    const auto size = static_cast<int64_t>(stretch_.size());
    const auto n = static_cast<int64_t>(out.size());
    if (!taps_) {
      for (int64_t i = 0; i < n; ++i) out[i] = from + i < size ? stretch_[static_cast<size_t>(from + i)] : 0;
      return;
    }
    // The input the block reads, zero outside the stretch, as doubles.
    constexpr int m = kSpectrogramLowPassHalfTaps;
    std::array<double, kFillBlock + 2 * m> x;
    for (int64_t i = 0; i < n + 2 * m; ++i) {
      const int64_t at = from - m + i;
      x[static_cast<size_t>(i)] = at >= 0 && at < size ? stretch_[static_cast<size_t>(at)] : 0.0;
    }
    const std::array<double, kLowPassTaps>& taps = *taps_;
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
      Lanes y01 = {0.0, 0.0}, y23 = {0.0, 0.0};
      for (int k = 0; k < kLowPassTaps; ++k) {
        const Lanes t = {taps[k], taps[k]};
        y01 += t * Load(&x[static_cast<size_t>(i + k)]);
        y23 += t * Load(&x[static_cast<size_t>(i + k + 2)]);
      }
      out[i] = To16(y01[0]);
      out[i + 1] = To16(y01[1]);
      out[i + 2] = To16(y23[0]);
      out[i + 3] = To16(y23[1]);
    }
    for (; i < n; ++i) {
      double y = 0.0;
      for (int k = 0; k < kLowPassTaps; ++k) y += taps[k] * x[static_cast<size_t>(i + k)];
      out[i] = To16(y);
    }
    // Past the stretch the copy has no samples.
    for (int64_t j = std::max<int64_t>(0, size - from); j < n; ++j) out[j] = 0;
  }

  std::span<const int16_t> stretch_;
  const std::array<double, kLowPassTaps>* taps_;  // none: the copy is the stretch itself
};

// The samples one LPC frame of `frame` samples reads from its start: the pre-emphasis looks one ahead, and
// the covariance interval runs 16 past the frame.
constexpr int kLpcFrameLead = 17;
constexpr int kColumnsPerBlock = 64;

}  // namespace

LabelSpectrogram ComputeLabelSpectrogram(std::span<const int16_t> signal, int32_t sample_rate, int amplitude_peak,
                                         double view_samples_per_pixel, int32_t first_sample, int client_width) {
  LabelSpectrogram out;
  const int32_t count = static_cast<int32_t>(signal.size());
  const double spp = std::max(view_samples_per_pixel, kSpectrogramMinSpp);
  out.samples_per_pixel = spp;
  out.first_sample = ClampFirstSample(first_sample, client_width, spp, count);
  const int n = std::max(0, VisibleWidth(client_width));
  const auto span = static_cast<int64_t>(std::trunc(n * spp));
  out.end_sample = static_cast<int32_t>(out.first_sample + span);
  if (sample_rate <= 0) return out;
  const auto copied = static_cast<size_t>(std::clamp<int64_t>(span, 0, count - out.first_sample));
  const std::span<const int16_t> stretch = signal.subspan(static_cast<size_t>(out.first_sample), copied);
  std::array<double, kLowPassTaps> taps{};
  const bool filtered = DesignFir(kSpectrogramLowPassHz, kSpectrogramLowPassShape, kSpectrogramLowPassHalfTaps,
                                  false, sample_rate, taps);
  const LowPassedStretch low(stretch, filtered ? &taps : nullptr);

  AnalysisWindow window{};
  const int frame = sample_rate / kSpectrogramFramesPerSecond;
  BuildWindow(std::min(frame, kAnalysisWindowSize), kRectangularWindow, window);
  SpectralContext context;
  context.sample_rate = sample_rate;
  context.window = &window;
  context.amplitude_peak = amplitude_peak;

  const int last_column = client_width - 42;
  int columns = 0;
  for (int j = 0; j <= last_column; ++j, ++columns) {
    if (static_cast<int64_t>(std::trunc(j * spp)) >= static_cast<int64_t>(copied)) break;
  }
  out.columns.resize(static_cast<size_t>(columns));
  if (columns == 0) return out;

  // Frames far apart (the usual, unzoomed view) filter only what they read, each into a buffer of its block;
  // frames that overlap share one filtered copy of the stretch they cover. Columns depend on nothing but
  // their frame, so blocks of them run side by side and write their own columns.
  const int reads = std::clamp(frame, 0, kSpectrumFrameSize) + kLpcFrameLead;
  const bool apart = spp >= reads;
  std::vector<int16_t> shared;
  if (!apart) {
    const int64_t last_offset = static_cast<int64_t>(std::trunc((columns - 1) * spp));
    shared.resize(static_cast<size_t>(last_offset + reads));
    low.Fill(0, shared);
  }
  auto analyse = [&](int begin, int end) {
    std::array<int16_t, kSpectrumFrameSize + kLpcFrameLead> own{};
    std::array<double, kSpectrumBins> bins{};
    for (int j = begin; j < end; ++j) {
      const auto offset = static_cast<int64_t>(std::trunc(j * spp));
      std::span<const int16_t> frame_samples;
      if (apart) {
        const std::span<int16_t> buffer(own.data(), static_cast<size_t>(reads));
        low.Fill(offset, buffer);
        frame_samples = buffer;
      } else {
        frame_samples =
            std::span<const int16_t>(shared).subspan(static_cast<size_t>(offset), static_cast<size_t>(reads));
      }
      LpcSpectrum(context, frame_samples, bins, frame, 0, 1, kLabelLpcOrder);
      const Formants f = PickFormants(bins, sample_rate);
      LabelSpectrogramColumn& col = out.columns[static_cast<size_t>(j)];
      for (int k = 0; k < kSpectrogramBandRows; ++k) {
        const double v = std::max(bins[2 * k], 0.0) + std::max(bins[2 * k + 1], 0.0);
        col.level[static_cast<size_t>(k)] = static_cast<uint8_t>(std::clamp(255.0 - std::trunc(2 * v), 0.0, 255.0));
      }
      col.peak_count = std::min(f.count, kSpectrogramPeaks);
      for (int p = 0; p < col.peak_count; ++p) col.peak_hz[static_cast<size_t>(p)] = f.frequency[static_cast<size_t>(p)];
    }
  };
  ParallelBlocks(columns, kColumnsPerBlock, analyse);
  return out;
}

}  // namespace voxtrel::labels
