/*
 * Builds the grey reference picture used for pitch correction and converts between its rows, pitch
 * periods and screen heights. The samples in view are low-pass filtered and thinned out when the
 * rate calls for it, then one frame is analysed per column and its values become grey levels.
 * Periods read from rows count decimated samples while track periods count samples at the full
 * rate, so picture, track and grid must be given the same decimation factor.
 */
#include "frame/correction_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/cepstrum.h"
#include "dsp/fir_filter.h"
#include "dsp/freq_pitch.h"
#include "dsp/frame_spectrum.h"
#include "dsp/window_shapes.h"

namespace voxtrel::frame {
namespace {

constexpr int kDecimationRateStep = 11000;     // Hz per step of D from 22000 Hz
constexpr int kDecimationFromHz = 22000;
constexpr int kNarrowBandHalvedRateHz = 16000;  // the narrow-band view halves this rate too
constexpr int kPictureWidthStep = 4;          // a 24-bit picture row is a whole number of 32-bit words
constexpr int kWindowDivisor = 28;            // frames of 1/28 s at the analysis rate
constexpr int kFirHalfLength = 7;
constexpr double kFirShape = 0.92;
constexpr int kFirStart = 8;
constexpr int kEnvelopeHalfWidth = 8;   // 17-bin local mean
constexpr int kEnvelopeLastBin = 244;
constexpr int kEnhancedLastBin = 254;
constexpr int kEnhanceOffset = 4;
constexpr int kShownBins = 125;  // the narrow-band rows show bins 0 … 124, two rows each
constexpr int kWhiteTailColumns = 3;
constexpr int kWhiteTailSlack = 22;
constexpr int kGridKhzRateLimit = 10000;  // below it the lines stand 500 Hz apart
constexpr int kGridBase = 440;
constexpr int kGridLabelRaise = 5;
constexpr int kGridHeight = 256;
constexpr int kCepstrumGridBase = 448;
constexpr int kCepstrumGridLabelRaise = 8;
constexpr int kCepstrumUnlabelledHz = 400;

uint8_t LevelOf(double gain, double value) {
  // Larger values come out darker: at gain 4 a value of 10 gives 255 − 40 = 215, and from 63.75
  // upwards the level is 0.
  const double g = 255.0 - std::floor(gain * value);
  return static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
}

}  // namespace

int NextHarmonicNumber(int current, bool up) {
  if (up) return current + 1;
  return current >= 2 ? current - 1 : current;
}

int CorrectionDecimation(CorrectionKind kind, int32_t sample_rate) {
  // 22050 Hz gives 2 and 44100 Hz gives 4, so both end at a decimated rate of 11025 Hz.
  if (sample_rate >= kDecimationFromHz) return std::max(1, sample_rate / kDecimationRateStep);
  if (kind == CorrectionKind::kNarrowBand && sample_rate == kNarrowBandHalvedRateHz) return 2;
  return 1;
}

int CorrectionPictureWidth(int32_t client_width) {
  const int w = std::max(0, client_width - 20);
  return w - w % kPictureWidthStep;
}

int CorrectionColumns(int64_t view_length, int32_t sample_rate, int32_t client_width) {
  if (sample_rate <= 0 || view_length <= 0) return 0;
  const int64_t n = view_length * 100 / sample_rate;
  return static_cast<int>(std::min<int64_t>(n, CorrectionPictureWidth(client_width)));
}

double RowToPeriod(CorrectionKind kind, double row, int harmonic_number) {
  if (!(row >= 0.0) || row >= kCorrectionRows) return 0.0;
  if (kind == CorrectionKind::kCepstrum) return row + kCepstrumRowOffset;
  if (row <= 0.0 || harmonic_number < 1) return 0.0;
  // Row 64 at harmonic 5 gives 5 · 1024 / 64 = 80 decimated samples; TrackY goes the other way.
  return harmonic_number * static_cast<double>(kNarrowBandRowsPerPeriodUnit) / row;
}

int TrackY(CorrectionKind kind, double period, int harmonic_number, int decimation) {
  if (!(period > 1.0)) return kNoTrackY;
  const int d = std::max(1, decimation);
  // The base 448 is row 0's y of 438 plus the quefrency offset of 10, so a period of 160 at d = 2
  // lands at 368, on row 70.
  if (kind == CorrectionKind::kCepstrum) return static_cast<int>(std::floor(kCepstrumGridBase - period / d));
  // The period is at the full rate, hence the factor d: period 160, d = 2 and harmonic 5 give row
  // 64 and y = 374.
  const double row = std::floor(harmonic_number * static_cast<double>(d) * kNarrowBandRowsPerPeriodUnit / period);
  // The cap keeps the cast to int in range, since the harmonic number has no upper limit.
  return kCorrectionRowZeroY - static_cast<int>(std::min(row, 1e6));
}

void EnhanceHarmonics(std::span<double, 256> s) {
  s[0] = 0.0;
  std::array<double, 256> m{};
  // Near the lower edge the mean shrinks to the 2k + 1 bins centred on k: bin 3 averages bins 0 to
  // 6.
  for (int k = 0; k < kEnvelopeHalfWidth; ++k) {
    double sum = 0.0;
    for (int j = 0; j <= 2 * k; ++j) sum += s[static_cast<size_t>(j)];
    m[static_cast<size_t>(k)] = sum / (2 * k + 1);
  }
  // From bin 8 on, a running sum gains the bin that enters and loses the one that leaves. The
  // means have their own array because subtracting in place would change values the sum still has
  // to drop.
  double run = 0.0;
  for (int j = 0; j <= 2 * kEnvelopeHalfWidth; ++j) run += s[static_cast<size_t>(j)];
  for (int k = kEnvelopeHalfWidth; k <= kEnvelopeLastBin; ++k) {
    m[static_cast<size_t>(k)] = run / (2 * kEnvelopeHalfWidth + 1);
    if (k + kEnvelopeHalfWidth + 1 < 256) {
      run += s[static_cast<size_t>(k + kEnvelopeHalfWidth + 1)] - s[static_cast<size_t>(k - kEnvelopeHalfWidth)];
    }
  }
  for (int k = 0; k <= kEnvelopeLastBin; ++k) s[static_cast<size_t>(k)] -= m[static_cast<size_t>(k)];
  for (int k = 0; k <= kEnhancedLastBin; ++k) s[static_cast<size_t>(k)] *= 2.0;
  std::array<double, 256> t{};
  for (int k = 1; k <= kEnhancedLastBin; ++k) {
    const auto u = static_cast<size_t>(k);
    t[u] = (2.0 * s[u] + s[u - 1] + s[u + 1]) / 4.0;
  }
  // A bin level with its surroundings ends at 8, and one that lies 3 above its mean together with
  // both neighbours ends at 2 · (6 + 4) = 20. Deep valleys come out negative, which
  // ComputeCorrectionImage clips to 0.
  for (int k = 0; k <= kEnhancedLastBin; ++k) s[static_cast<size_t>(k)] = 2.0 * (t[static_cast<size_t>(k)] + kEnhanceOffset);
}

CorrectionImage ComputeCorrectionImage(const CorrectionImageRequest& r) {
  CorrectionImage image;
  const int d = CorrectionDecimation(r.kind, r.sample_rate);
  image.decimation = d;
  image.width = CorrectionPictureWidth(r.client_width);
  image.levels.assign(static_cast<size_t>(image.width) * kCorrectionRows, 255);
  if (r.sample_rate <= 0 || r.view_length <= 0) return image;
  image.columns = CorrectionColumns(r.view_length, r.sample_rate, r.client_width);

  // The viewed samples with room behind them, samples past the signal as 0.
  std::vector<int16_t> copy(static_cast<size_t>(r.view_length) + kCorrectionExtraSamples);
  for (size_t i = 0; i < copy.size(); ++i) {
    const int64_t at = int64_t{r.view_start} + static_cast<int64_t>(i);
    copy[i] = at >= 0 && at < static_cast<int64_t>(r.signal.size()) ? r.signal[static_cast<size_t>(at)] : 0;
  }
  // The filter has to run before samples are dropped, otherwise content above half the new rate
  // would fold into the picture.
  if (d >= 2) {
    std::array<double, 2 * kFirHalfLength + 1> taps{};
    DesignFir(kCorrectionLowPassHz, kFirShape, kFirHalfLength, false, r.sample_rate, taps);
    FirFilterSamples(taps, static_cast<int32_t>(copy.size()) - kFirStart, kFirStart, copy);
    std::vector<int16_t> kept;
    kept.reserve(copy.size() / static_cast<size_t>(d) + 1);
    for (size_t i = 0; i < copy.size(); i += static_cast<size_t>(d)) kept.push_back(copy[i]);
    copy = std::move(kept);
  }
  const int32_t rate = r.sample_rate / d;
  AnalysisWindow window{};
  const int n = std::min(rate / kWindowDivisor, kSpectrumFrameSize);
  BuildWindow(n, kSineWindow, window);
  SpectralContext context;
  context.sample_rate = rate;
  context.window = &window;
  context.amplitude_peak = r.amplitude_peak;
  const Samples samples(copy);
  const double step = static_cast<double>(rate) / std::max<int16_t>(1, r.time_scale);
  const int64_t view_end = r.view_length / d;  // the view's end in decimated samples
  const int64_t sel_end = r.sel_end > r.view_start ? (int64_t{r.sel_end} - r.view_start) / d : view_end;
  const int64_t stop = std::min(view_end, sel_end);

  int analysed = 0;
  for (int i = 0; i < image.columns; ++i) {
    // The position is computed from the column number, so a fractional step builds up no error:
    // with a step of 110.25, columns 3 and 4 start at 330 and 441.
    const int pos = static_cast<int>(std::floor(i * step));
    if (pos >= stop) break;
    uint8_t* column = image.levels.data() + static_cast<size_t>(i) * kCorrectionRows;
    if (r.kind == CorrectionKind::kCepstrum) {
      std::array<double, kCepstrumLength> c{};
      CepstralSpectrum(context, samples, c, n, pos, kCepstrumMode, r.amplitude_peak);
      PickCepstralPeaks(c, rate);
      for (int row = 0; row < kCorrectionRows; ++row) {
        column[row] = LevelOf(r.gain, std::max(0.0, c[static_cast<size_t>(row + kCepstrumRowOffset)]));
      }
    } else {
      std::array<double, 256> s{};
      FrameSpectrumDb(context, samples, s, n, pos, 1, r.amplitude_peak);
      EnhanceHarmonics(s);
      for (double& v : s) v = std::max(0.0, v);
      for (int row = 0; row < kCorrectionRows && row / 2 < kShownBins; ++row) {
        const auto b = static_cast<size_t>(row / 2);
        // Even rows take the bin itself and odd rows its mean with the next one, so row 7 blends
        // bins 3 and 4.
        const double v = row % 2 == 0 ? s[b] : (s[b] + s[b + 1]) / 2.0;
        column[row] = LevelOf(r.gain, v);
      }
    }
    analysed = i + 1;
  }
  image.columns = analysed;
  // The last few frames reach past the analysed stretch; they are shown blank.
  if (analysed < r.client_width - kWhiteTailSlack) {
    // With 500 analysed columns in a 1260-pixel client, blanking starts at column 497, though
    // columns still reports 500.
    for (int i = std::max(0, analysed - kWhiteTailColumns); i < image.width; ++i) {
      std::fill_n(image.levels.begin() + static_cast<ptrdiff_t>(i) * kCorrectionRows, kCorrectionRows, uint8_t{255});
    }
  }
  return image;
}

std::vector<GridLine> CorrectionGrid(CorrectionKind kind, int32_t sample_rate, int decimation) {
  std::vector<GridLine> lines;
  const int d = std::max(1, decimation);
  if (sample_rate <= 0) return lines;
  if (kind == CorrectionKind::kNarrowBand) {
    // One row is (SampleRate/D)/1024 Hz, so 1000 Hz is 125·D·8192/SampleRate rows.
    const bool half_khz = sample_rate < kGridKhzRateLimit;
    const int s = 125 * d * (half_khz ? 4096 : 8192) / sample_rate;
    // A spacing of 0 would keep the loop below from ending. At 22050 Hz and d = 2 it is 92, with
    // lines at y 348 and 256.
    if (s <= 0) return lines;
    for (int k = 1; k * s < kGridHeight; ++k) {
      GridLine g;
      g.y = kGridBase - k * s;
      g.label_y = kGridBase - kGridLabelRaise - k * s;
      g.value = half_khz ? k / 2 : k;
      g.labelled = !half_khz || k % 2 == 0;
      lines.push_back(g);
    }
  } else {
    for (int f = 100; f <= 500; f += 100) {
      GridLine g;
      // Shares TrackY's base of 448 but works in whole samples: at 11025 Hz and d = 1, 100 Hz is
      // 110 samples, so y = 338.
      g.y = kCepstrumGridBase - (sample_rate / d) / f;
      g.label_y = g.y - kCepstrumGridLabelRaise;
      g.value = f;
      g.labelled = f != kCepstrumUnlabelledHz;
      lines.push_back(g);
    }
  }
  return lines;
}

}  // namespace voxtrel::frame
