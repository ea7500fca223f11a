/*
 * Measures one frame, or compares two, and returns plain values and texts ready to be drawn. Both
 * paths build a Hamming window, take spectra, scale them from dB to pixels, and only then search
 * for peaks and shift the curves onto each other, so peak values and shifts are in pixels. The
 * single frame adds energy, pitch and axis labels; the pair uses filtered LPC spectra for voiced
 * sound and cepstrally derived ones otherwise.
 */
#include "frame/frame_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/cepstrum.h"
#include "dsp/fft.h"
#include "dsp/fir_filter.h"
#include "dsp/frame_spectrum.h"
#include "dsp/lpc.h"
#include "dsp/window_shapes.h"

namespace voxtrel::frame {
namespace {

constexpr int kFramesPerSecond = 50;
constexpr int kPeakSearchStart = -100;
constexpr int kDbLabelSpan = 75;
constexpr double kDbLabelRounding = 2.5;
constexpr int kFirHalfLength = 7;
constexpr double kFirShape = 0.92;
constexpr int kFilterMargin = 8;
constexpr int kFilteredExtra = 20;       // the filter runs over N + 20 samples from index 8
constexpr int kLpcFrameOffset = 16;      // the LPC frame starts here in the filtered copy
constexpr int kLpcReadsBeyond = 18;      // LpcSpectrum reads up to start + N + 17
constexpr int kLpcFlagPreEmphasis95 = 1;

std::string Format(const char* format, auto... v) {
  char text[256];
  std::snprintf(text, sizeof text, format, v...);
  return text;
}

int Largest(const std::array<double, 256>& s, int from, double& value) {
  // The search begins at −100 and needs a strictly larger value, so the lowest of equal bins wins,
  // and a spectrum with nothing above −100 returns `from` with the value −100.
  value = kPeakSearchStart;
  int at = from;
  for (int k = from; k < 256; ++k) {
    if (s[static_cast<size_t>(k)] > value) {
      value = s[static_cast<size_t>(k)];
      at = k;
    }
  }
  return at;
}

// The frame analyses' spectra: a Hamming window of the frame length, built into `window`.
SpectralContext HammingContext(int n, int32_t rate, int amplitude_peak, AnalysisWindow& window) {
  BuildWindow(n, kHammingWindow, window);
  SpectralContext context;
  context.sample_rate = rate;
  // The context only points to the window, so the caller's window must outlive it.
  context.window = &window;
  context.amplitude_peak = amplitude_peak;
  return context;
}

}  // namespace

int FrameParametersLength(int32_t sample_rate) { return std::min(sample_rate / kFramesPerSecond, kSpectrumFrameSize); }

std::vector<FrameTick> KhzTicks(int origin_x, int last_khz, int32_t sample_rate) {
  std::vector<FrameTick> ticks;
  if (sample_rate <= 0) return ticks;
  // The 256 bins span half the sample rate at one pixel each, so 1 kHz is 512000 / SampleRate
  // pixels: 46 at 11025 Hz, which puts the first tick at origin + 46.
  for (int k = 1; k <= last_khz; ++k) ticks.push_back({origin_x + static_cast<int>(int64_t{k} * 512000 / sample_rate), k});
  return ticks;
}

FrameParameters ComputeFrameParameters(const FrameParametersInput& in) {
  FrameParameters f;
  const int32_t rate = in.sample_rate;
  const int n = FrameParametersLength(rate);
  f.frame_length = n;
  const auto count = static_cast<int64_t>(in.signal.size());
  // Requires more than a whole frame after the start; otherwise the result goes back with shown
  // still false and the spectra at 0.
  if (rate <= 0 || n <= 0 || in.sel_start < 0 || in.sel_start >= count - n) return f;
  f.shown = true;
  AnalysisWindow window{};
  SpectralContext context = HammingContext(n, rate, in.amplitude_peak, window);
  const int p = in.sel_start;
  FrameSpectrumDb(context, in.signal, f.narrow_band, n, p, 0, in.amplitude_peak);
  LpcSpectrum(context, in.signal, f.lpc, n, p, 0, kFrameLpcOrder);
  for (double& v : f.narrow_band) v *= kFrameParamsPixelsPerDb;
  for (double& v : f.lpc) v *= kFrameParamsPixelsPerDb;

  const int m = Largest(f.lpc, kFramePeakSearchFrom, f.lpc_db_peak);
  f.lpc_peak_bin = m;
  Largest(f.narrow_band, kFramePeakSearchFrom, f.narrow_band_db_peak);
  // The five bins around the peak, as many of them as exist at the top of the band.
  double sum = 0.0;
  int bins = 0;
  // For a peak at bin 254 only bins 252 to 255 exist, so the sum is divided by 4 rather than 5.
  for (int k = std::max(0, m - kPeakMeanHalfWidth); k <= std::min(255, m + kPeakMeanHalfWidth); ++k, ++bins) {
    sum += f.lpc[static_cast<size_t>(k)];
  }
  const double shift = sum / bins - f.narrow_band_db_peak;
  // The narrow-band curve moves as a whole until its peak meets the mean LPC level around the LPC
  // peak, and what falls below the base line is cut to 0. Its stored peak keeps the value from
  // before the shift.
  for (double& v : f.narrow_band) v = std::max(0.0, v + shift);

  const int column_samples = std::max(1, rate / std::max<int16_t>(1, in.time_scale));
  // The measured position is at least one column into the signal, so a selection at sample 0 is
  // measured from sample 110 at 11025 Hz and time scale 100.
  const int32_t pp = std::max(p, column_samples);
  f.position = pp;
  double power = 0.0;
  for (int i = 0; i < column_samples; ++i) {
    const int64_t at = int64_t{pp} + i;
    const double s = at < count ? in.signal[static_cast<size_t>(at)] : 0.0;
    power += s * s;
  }
  f.energy_db = PowerToDb(power / std::max(1, rate / 100), 0);
  double lp_mean = 0.0;
  for (double v : f.lpc) lp_mean += v;
  lp_mean /= 256.0;
  const int label = static_cast<int>(std::trunc(10.0 * std::log10(rate) + lp_mean - f.energy_db + kDbLabelRounding));
  // Drops to a multiple of 5; together with the 2.5 added above, a positive value is rounded to
  // the nearest one. 38.2 becomes 40, giving labels from −40 to 35.
  const int r = 5 * (label / 5);
  f.db_label_bottom = -r;
  f.db_label_top = kDbLabelSpan - r;

  const int64_t col = (int64_t{pp} - in.view_start) * in.time_scale / rate;
  // A position outside the track counts as period 0, so f0 is shown as 0 instead of reading past
  // the span.
  const double period = col >= 0 && static_cast<size_t>(col) < in.pitch_track.size() ? in.pitch_track[static_cast<size_t>(col)] : 0.0;
  f.f0 = period > 1.0 ? rate / period : period;
  const double freq_period =
      col >= 0 && static_cast<size_t>(col) < in.freq_periods.size() ? in.freq_periods[static_cast<size_t>(col)] : 0.0;
  f.freq_f0 = freq_period > 0 ? static_cast<int>(rate / freq_period) : 0;
  f.formants = PickFormants(f.lpc, rate);
  // Ticks stop at the last whole kilohertz below or at half the rate: 5 of them at 11025 Hz.
  f.ticks = KhzTicks(kFrameParamsOriginX, rate / 2000, rate);
  return f;
}

std::string FrameParametersHeadline(const FrameParameters& f) {
  if (f.freq_f0 > 0) return Format("音强 E=%4.1lfdb  基频 F0=%3.0f/%dHz", f.energy_db, f.f0, f.freq_f0);
  return Format("音强 E=%4.1lfdb  基频 F0=%3.0fHz", f.energy_db, f.f0);
}

std::string FramePositionText(const FrameParameters& f, int32_t sample_rate) {
  return Format("本帧位置 : %.2lf秒（Fi, Bi 分别是第 i 个共振峰的频率和宽度，单位 Hz）",
                static_cast<double>(f.position) / sample_rate);
}

std::string FormantText(int i, double frequency) { return Format("F%d=%-4d", i, static_cast<int>(frequency)); }
std::string BandwidthText(int i, double bandwidth) { return Format("B%d=%5d", i, static_cast<int>(bandwidth)); }

bool TwoFramesAllowed(int32_t left_mark, int32_t right_mark, int32_t sample_count, int32_t sample_rate) {
  const int n = FrameParametersLength(sample_rate);
  // ComputeTwoFrames does not repeat this test, so it belongs before that call.
  return left_mark >= 0 && right_mark >= 0 && left_mark < sample_count - n && right_mark < sample_count - n &&
         left_mark != right_mark;
}

TwoFrames ComputeTwoFrames(const TwoFrameInput& in) {
  TwoFrames t;
  const int32_t rate = in.sample_rate;
  if (rate <= 0) return t;
  const int n = FrameParametersLength(rate);
  t.band_hz = in.voiced ? kVoicedBandHz : rate;
  // At 11025 Hz the voiced band of 7000 gives 162 bins; a band equal to the rate gives the full
  // 256.
  t.width = std::min(256, static_cast<int>(int64_t{t.band_hz} * 256 / rate));
  AnalysisWindow window{};
  SpectralContext context = HammingContext(n, rate, in.amplitude_peak, window);
  std::array<double, kFirHalfLength * 2 + 1> taps{};
  if (in.voiced) DesignFir(kVoicedLowPassHz, kFirShape, kFirHalfLength, false, rate, taps);
  auto spectrum = [&](int32_t mark, std::array<double, 256>& out) {
    if (in.voiced) {
      // As many samples as the filter and the LPC frame read; past the signal 0.
      std::vector<int16_t> work(static_cast<size_t>(n + kLpcFrameOffset + kLpcReadsBeyond), 0);
      for (size_t i = 0; i < work.size(); ++i) {
        const int64_t at = int64_t{mark} + static_cast<int64_t>(i);
        if (at >= 0 && at < static_cast<int64_t>(in.signal.size())) work[i] = in.signal[static_cast<size_t>(at)];
      }
      // The filter works in place on a copy made for this mark, so the signal and the other frame
      // stay unchanged.
      FirFilterSamples(taps, n + kFilteredExtra, kFilterMargin, work);
      LpcSpectrum(context, work, out, n, kLpcFrameOffset, kLpcFlagPreEmphasis95, kVoicedLpcOrder);
    } else {
      std::array<double, kCepstrumLength> c{};
      CepstralSpectrum(context, in.signal, c, n, mark, kHomomorphicMode, in.amplitude_peak);
      std::copy_n(c.begin(), 256, out.begin());
    }
    for (double& v : out) v *= kTwoFramePixelsPerDb;
  };
  spectrum(in.left_mark, t.a);
  spectrum(in.right_mark, t.b);
  Largest(t.a, kTwoFramePeakSearchFrom, t.peak_a);
  Largest(t.b, kTwoFramePeakSearchFrom, t.peak_b);
  // Only the lower curve is raised: peaks of 60 and 48 lift B by 12. Both peaks must be found
  // before this step, as the shift is their difference.
  if (t.peak_a - t.peak_b > 0) {
    for (double& v : t.b) v += t.peak_a - t.peak_b;
  } else {
    for (double& v : t.a) v += t.peak_b - t.peak_a;
  }
  if (in.voiced) {
    const Formants fa = PickFormants(t.a, rate);
    const Formants fb = PickFormants(t.b, rate);
    for (int i = 0; i < 3; ++i) {
      const auto u = static_cast<size_t>(i);
      // Formants beyond the number found keep their initial 0, which the table row prints as it
      // is.
      if (i < fa.count) t.fa[u] = static_cast<int>(fa.frequency[u]), t.ba[u] = static_cast<int>(fa.bandwidth[u]);
      if (i < fb.count) t.fb[u] = static_cast<int>(fb.frequency[u]), t.bb[u] = static_cast<int>(fb.bandwidth[u]);
    }
  }
  // Integer division cuts the time to whole hundredths before scaling: mark 5512 at 11025 Hz gives
  // 49, shown as 0.49.
  t.time_a = static_cast<double>(int64_t{in.left_mark} * 100 / rate) * 0.01;
  t.time_b = static_cast<double>(int64_t{in.right_mark} * 100 / rate) * 0.01;
  t.ticks = KhzTicks(kTwoFrameOriginX, t.band_hz / 2000, rate);
  return t;
}

std::string TwoFrameTimesText(const TwoFrames& t) {
  return Format("A 帧：T=%.2f 秒       B 帧：T=%.2f秒", t.time_a, t.time_b);
}

std::string TwoFrameFormantRow(bool frame_a, const TwoFrames& t) {
  const auto& f = frame_a ? t.fa : t.fb;
  const auto& b = frame_a ? t.ba : t.bb;
  return Format(frame_a ? "  A 帧： %5d  %5d  %5d (Hz)      %5d   %5d  %5d (Hz)"
                        : "  B 帧： %5d  %5d  %5d (Hz)      %5d   %5d  %5d (Hz)",
                f[0], f[1], f[2], b[0], b[1], b[2]);
}

}  // namespace voxtrel::frame
