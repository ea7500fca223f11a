/*
 * Estimates a pitch period for every 10 ms of a view from its cepstrum. FrequencyDomainPitch
 * copies the view, lowers its rate where that is called for, and has PickCepstralPeaks name three
 * candidate quefrencies per frame. ResolveFreqTrack chooses among them and records in a marks
 * array how long each consistent run is; RepairFreqSegments relies on those lengths to rebuild the
 * voiced segments and then calls SmoothFreqTrack. Track values are periods in samples at the
 * reduced rate, with 0 for no pitch, and the repair steps edit the track in place, so their order
 * matters.
 */
#include "dsp/freq_pitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dsp/cepstrum.h"
#include "dsp/fir_filter.h"
#include "dsp/window_shapes.h"

namespace voxtrel {
namespace {

constexpr int kCopyTail = 400;              // samples copied behind the view
constexpr int kAntiAliasCutoff = 4000;
constexpr int kAntiAliasHalf = 7;
constexpr int kAntiAliasStart = 8;
constexpr int kHighestF0 = 600;
constexpr int kLowestF0 = 60;
constexpr int kMaxQuefrency = 255;
constexpr double kNoPeak = -50.0;
constexpr double kAcceptEnhanced = 8.0;
constexpr double kAcceptCepstrum = 4.0;
constexpr float kVoicedQuefrency = 5.0f;    // quefrencies up to this are no period
constexpr double kLongestPeriodSeconds = 0.016666668;  // 60 Hz
constexpr int kShortSegment = 4;            // e − s below this: cleared
constexpr int kKeptSegment = 8;             // e − s below this: kept as it is
constexpr int kMaxSubRuns = 20;
constexpr int kShortSubRun = 3;
constexpr int kRescaledSubRun = 8;
constexpr int kExtendReach = 7;
constexpr double kExtendDecay = 0.6;

// The enhancement kernel, w[−5] ... w[5].
constexpr std::array<double, 11> kEnhance = {-0.25, -0.25, -0.25, 0.05, 0.3, 0.8, 0.3, 0.05, -0.25, -0.25, -0.25};

// Reading 0 outside the cepstrum lets the enhancement kernel run over either end.
double At(std::span<const double> c, int q) {
  return q >= 0 && q < static_cast<int>(c.size()) ? c[static_cast<size_t>(q)] : 0.0;
}

float At(std::span<const float> v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0f;
}

bool Between(double x, double lo, double hi) { return x > lo && x < hi; }

}  // namespace

// The integer quotient brings high rates to 11000 Hz or a little more: 44100 gives 4 and 11025 Hz,
// 48000 gives 4 and 12000 Hz.
int FreqPitchDecimation(int32_t sample_rate) {
  if (sample_rate == 16000) return 2;
  if (sample_rate >= 22000) return sample_rate / 11000;
  return 1;
}

int FreqPitchFrames(int32_t sample_rate, int64_t view_length, int32_t client_width) {
  if (sample_rate <= 0 || view_length <= 0) return 0;
  const double step = sample_rate * 0.01;
  // The window width caps the count as well as the view does: 16000 samples at 16000 Hz make 100
  // frames, but a width of 80 allows no more than 60.
  const double frames = std::min<double>(std::floor(static_cast<double>(view_length) / step),
                                         std::clamp(client_width - 20, 0, kFreqFrameCapacity));
  return static_cast<int>(std::max(frames, 0.0));
}

CepstralPeaks PickCepstralPeaks(std::span<double, kCepstrumLength> c, int32_t rate) {
  CepstralPeaks p;
  const int qmin = rate / kHighestF0;
  const int qmax = std::min(rate / kLowestF0, kMaxQuefrency);
  const int mid = (qmin + qmax) / 2;
  // Longer quefrencies are weighted up in the caller's array, so the cepstrum value returned below
  // is the weighted one. At 11025 Hz the range is 18 to 183 with its middle at 100, and quefrency
  // 180 is multiplied by 1.4.
  for (int q = std::max(mid, 0); q < qmax; ++q) c[q] *= 1.0 + 0.005 * (q - mid);

  std::array<double, kMaxQuefrency + 1> s;
  s.fill(kNoPeak);
  for (int q = std::max(qmin, 0); q < qmax; ++q) {
    double sum = 0.0;
    // The kernel weights sum to zero, so a level stretch gives about 0 and only a narrow bump
    // stands out.
    for (int k = -5; k <= 5; ++k) sum += kEnhance[k + 5] * At(c, q + k);
    s[q] = 3.0 * sum;
  }
  auto best = [&](auto allowed) {
    int at = -1;
    for (int q = std::max(qmin, 0); q < qmax; ++q) {
      // The strict comparison keeps the shortest quefrency when values tie.
      if (s[q] > kNoPeak && allowed(q) && (at < 0 || s[q] > s[at])) at = q;
    }
    return at;
  };
  // An empty cepstrum (a frame scaled to nothing, as with AmplitudePeak 0) has no peak: its flat
  // enhanced values would otherwise make the shortest quefrency the pitch.
  bool empty = true;
  // The bounds cover every quefrency the kernel can have read for the search range.
  for (int q = std::max(qmin - 5, 0); q < qmax + 5 && q < kCepstrumLength && empty; ++q) empty = c[q] == 0.0;
  const int q1 = empty ? -1 : best([](int) { return true; });
  if (q1 < 0) {
    p.q1 = qmax;
    p.q2 = 0;
    p.q3 = qmin;
    p.cepstrum = 0.0;
    // This value marks the frame as having no peak, and ResolveFreqTrack tests for it; the
    // quefrencies beside it are only placeholders.
    p.enhanced = kNoPeak;
    return p;
  }
  // Candidates must lie more than qmin apart, so that the flank of a stronger peak is not offered
  // as an alternative. With qmin 18 and q1 at 90, q2 is sought below 72 or above 108.
  const int q2 = best([&](int q) { return std::abs(q - q1) > qmin; });
  const int q3 = best([&](int q) { return std::abs(q - q1) > qmin && (q2 < 0 || std::abs(q - q2) > qmin); });
  p.q1 = q1;
  p.q2 = q2 < 0 ? 0 : q2;
  p.q3 = q3 < 0 ? qmin : q3;
  p.cepstrum = c[q1];
  p.enhanced = s[q1];
  return p;
}

std::vector<float> ResolveFreqTrack(std::span<const CepstralPeaks> peaks, std::span<const float> fast_track,
                                    int32_t rate) {
  const int n = static_cast<int>(peaks.size());
  // The two extra zeros let the continuity loop look one frame ahead without a bounds test; the
  // caller cuts them off again.
  std::vector<float> v(static_cast<size_t>(n) + 2, 0.0f);
  for (int i = 0; i < n; ++i) {
    const CepstralPeaks& p = peaks[i];
    const bool voiced = At(fast_track, i) > 0.0f;
    // A frame without a cepstral peak gets no period, voiced or not.
    if (p.enhanced <= kNoPeak) continue;
    if (voiced || (p.enhanced > kAcceptEnhanced && p.cepstrum > kAcceptCepstrum)) v[i] = static_cast<float>(p.q1);
  }

  // Continuity: a frame that breaks with its predecessor takes the mean with its successor, or inside a
  // consistent stretch its second or third candidate.
  int consistent = 0;
  for (int i = 1; i <= n; ++i) {
    const double x = v[i];
    if (x <= kVoicedQuefrency) continue;
    // The predecessor may already have been corrected, so a repair carries forward into the next
    // comparison. With r = 100, x = 50 and next = 104, the frame becomes 102.
    const double r = v[i - 1];
    if (r < kVoicedQuefrency) {
      consistent = 0;
      continue;
    }
    const double next = v[i + 1];
    const double q2 = i < n ? peaks[i].q2 : 0.0;
    const double q3 = i < n ? peaks[i].q3 : 0.0;
    if (Between(x, 0.9 * r, 1.11 * r)) {
      ++consistent;
    } else if (Between(next, 0.87 * r, 1.15 * r)) {
      v[i] = static_cast<float>((r + next) / 2.0);
      ++consistent;
    } else if (Between(q2, 0.9 * r, 1.11 * r) && consistent >= 4) {
      v[i] = static_cast<float>(q2);
      ++consistent;
    } else if (Between(q3, 0.89 * r, 1.1 * r) && consistent >= 5) {
      v[i] = static_cast<float>(q3);
      ++consistent;
    }
  }

  std::vector<int16_t> marks(static_cast<size_t>(n) + 2, 0);
  for (int i = 1; i < n; ++i) {
    // A mark belongs to the step into a frame, so the first frame of a voiced stretch is never
    // marked here.
    marks[i] = v[i] > kVoicedQuefrency && v[i - 1] > kVoicedQuefrency &&
               Between(v[i], 0.91 * v[i - 1], 1.11 * v[i - 1]);
  }
  for (int i = 0; i < n;) {
    if (!marks[i]) {
      ++i;
      continue;
    }
    int e = i;
    while (e + 1 < n && marks[e + 1]) ++e;
    // Each mark is replaced by the length of its run, so 0 1 1 1 0 becomes 0 3 3 3 0 and any frame
    // of a run tells how long it is.
    std::fill(marks.begin() + i, marks.begin() + e + 1, static_cast<int16_t>(e - i + 1));
    i = e + 1;
  }
  RepairFreqSegments(v, marks, n, rate);
  return v;
}

// The end points stay as they are, and adjacent ones leave nothing to fill: 100 at a and 130 three
// frames later give 110 and 120 between.
void InterpolateTrack(std::span<float> v, int a, int b) {
  if (b - a < 2 || a < 0 || b >= static_cast<int>(v.size())) return;
  for (int k = a + 1; k < b; ++k) v[k] = v[a] + static_cast<float>(k - a) * (v[b] - v[a]) / static_cast<float>(b - a);
}

// Continues the track from a to b in either direction, overwriting what is there but leaving v[a]
// alone. The step starts as the mean slope of the last two frames and shrinks by 0.6 each time: 90
// then, two frames on, 100 gives 105, 108 and 109.8. Distances beyond 7 frames are left untouched,
// and only the forward direction is limited to the longest period.
void ExtendTrack(std::span<float> v, int a, int b, int32_t rate) {
  const int size = static_cast<int>(v.size());
  const int reach = std::abs(b - a);
  if (reach == 0 || reach > kExtendReach || a < 0 || a >= size) return;
  if (b < a) {
    double s = (v[a] - At(v, a + 2)) / 2.0;
    for (int k = a - 1; k >= std::max(b, 0); --k) {
      v[k] = static_cast<float>(v[k + 1] + s);
      s *= kExtendDecay;
    }
    return;
  }
  const double longest = rate * kLongestPeriodSeconds;
  double s = (v[a] - At(v, a - 2)) / 2.0;
  for (int k = a + 1; k <= std::min(b, size - 1); ++k) {
    v[k] = static_cast<float>(std::min(v[k - 1] + s, longest));
    s *= kExtendDecay;
  }
}

void SmoothFreqTrack(std::span<float> v, int n, int32_t rate) {
  n = std::min<int>(n, static_cast<int>(v.size()));
  if (n < 1) return;
  auto at = [&](int i) -> double { return (i < 0 || i >= n) ? 0.0 : v[i]; };
  for (int k = 1; k < n; ++k) {
    const double u = at(k - 1), w = at(k + 1);
    // A lone outlier between two agreeing neighbours is replaced by their mean: 100, 130, 104
    // becomes 100, 102, 104.
    if (u > 1.0 && w > 1.0 && std::fabs(u - v[k]) > 0.2 * u && std::fabs(u - w) < 0.15 * u) {
      v[k] = static_cast<float>((u + w) / 2.0);
    }
  }

  // Steady rises that one frame interrupts are redrawn; a rise that runs into a gap is continued.
  int steady = 0;
  for (int k = 1; k < n; ++k) {
    const double x = v[k], p = v[k - 1];
    if (x < kVoicedQuefrency) {
      steady = 0;
      continue;
    }
    if (p <= kVoicedQuefrency || x <= kVoicedQuefrency) continue;
    if (std::fabs(x - p) < 0.1 * p) {
      ++steady;
      continue;
    }
    const double unit = 0.1 * x;
    for (int j = k; j <= std::min(k + 4, n - 1); ++j) {
      const int m = j - k + 2;
      const double rise = v[j] - p;
      // The allowed rise widens with the distance from the last good frame. After more than three
      // small steps, 100, 80, 116 has a unit of 8 and a rise of 16 at m = 3, inside 12 to 31.2, so
      // the 80 is redrawn as 108.
      if (v[j] > kVoicedQuefrency && rise > (0.9 + 0.2 * m) * unit && rise < 1.3 * m * unit && steady > 3) {
        InterpolateTrack(v.first(static_cast<size_t>(n)), k - 1, j);
        k = j;
        break;
      }
      if (v[j] < kVoicedQuefrency) {
        // The frames between the break and the gap are replaced by a continuation from the last
        // good frame; moving k to j then skips the stretch just handled.
        ExtendTrack(v.first(static_cast<size_t>(n)), k - 1, j - 1, rate);
        k = j;
        break;
      }
    }
  }

  for (int k = 1; k < n; ++k) {
    const double x = v[k];
    if (x < 1.0) continue;
    const double a2 = at(k - 2), a1 = at(k - 1), b1 = at(k + 1), b2 = at(k + 2);
    if (x > kVoicedQuefrency && a1 > kVoicedQuefrency && b1 > kVoicedQuefrency) {
      // The left neighbour has already been smoothed in this pass, while the right one has not.
      v[k] = static_cast<float>((3.0 * x + a1 + b1) / 5.0);
    } else if (a1 < 2.0 && b1 > kVoicedQuefrency && b2 > kVoicedQuefrency) {
      // At an onset the frame is averaged with a line drawn back from the next two: 90, 100, 104
      // gives (96 + 90) / 2 = 93.
      v[k] = static_cast<float>((2.0 * b1 - b2 + x) / 2.0);
    } else if (b1 < kVoicedQuefrency && a1 > kVoicedQuefrency && a2 > kVoicedQuefrency) {
      // At the end of a stretch the frame's own value is ignored and half the previous step is
      // added: 96, 100 gives 102.
      v[k] = static_cast<float>((3.0 * a1 - a2) / 2.0);
    }
  }
  v[n - 1] = 0.0f;
}

// Handles each stretch of nonzero values by its length: up to 4 frames are cleared, 5 to 8 are
// kept, and longer ones are rebuilt around their consistent sub-runs. The marks must hold run
// lengths on entry, and runs under 3 frames are erased from them.
void RepairFreqSegments(std::span<float> v, std::span<int16_t> marks, int n, int32_t rate) {
  n = std::min({n, static_cast<int>(v.size()), static_cast<int>(marks.size())});
  struct SubRun {
    int first, last;
  };
  for (int s = 0; s < n;) {
    if (v[s] == 0.0f) {
      ++s;
      continue;
    }
    int e = s;
    while (e + 1 < n && v[e + 1] != 0.0f) ++e;
    const int next = e + 1;
    if (e - s < kShortSegment) {
      std::fill(v.begin() + s, v.begin() + e + 1, 0.0f);
      s = next;
      continue;
    }
    if (e - s < kKeptSegment) {
      s = next;
      continue;
    }

    std::vector<SubRun> runs;
    for (int k = s + 1; k <= e && static_cast<int>(runs.size()) < kMaxSubRuns;) {
      if (marks[k] <= 0) {
        ++k;
        continue;
      }
      int last = k;
      while (last + 1 <= e && marks[last + 1] > 0) ++last;
      if (last - k + 1 < kShortSubRun) {
        std::fill(marks.begin() + k, marks.begin() + last + 1, int16_t{0});
      } else {
        runs.push_back({k, last});
      }
      k = last + 1;
    }

    if (runs.empty()) {
      // No consistent stretch: a straight line through the mean (and mean step) of what is still marked.
      double sum = 0.0, steps = 0.0;
      int count = 0, step_count = 0;
      for (int k = s; k <= e; ++k) {
        if (marks[k] <= 0) continue;
        sum += v[k];
        ++count;
        if (k > s) {
          steps += v[k] - v[k - 1];
          ++step_count;
        }
      }
      double mean = 0.0, slope = 0.0;
      if (count > 0) {
        mean = sum / count;
        slope = step_count > 0 ? steps / step_count : 0.0;
      } else {
        // With nothing marked the slope stays 0, so the segment becomes a flat line at the mean of
        // all its frames.
        for (int k = s; k <= e; ++k) mean += v[k];
        mean /= (e - s + 1);
      }
      const int centre = (s + e) / 2;
      for (int k = s; k <= e; ++k) v[k] = static_cast<float>(mean + (k - centre) * slope);
    } else if (runs.size() == 1) {
      ExtendTrack(v, runs[0].last, e, rate);
      ExtendTrack(v, runs[0].first, s, rate);
    } else {
      size_t ref = 0;
      for (size_t r = 1; r < runs.size(); ++r) {
        // The marks hold run lengths, so the longest sub-run becomes the reference, the earlier
        // one on a tie.
        if (marks[runs[r].first] > marks[runs[ref].first]) ref = r;
      }
      // corrected: the sub-run whose values are scaled; rho: its boundary value over its neighbour's.
      auto correct = [&](const SubRun& corrected, double rho) {
        double factor = 1.0;
        // A ratio near 2 or one half is taken as an octave slip: a neighbour at 100 and a run
        // starting at 190 give 1.9, and the run is halved to start at 95. Other mismatches are
        // scaled to meet the neighbour only in runs shorter than 8, so a long run keeps its own
        // level.
        if (Between(rho, 0.86, 1.15)) {
          return;
        } else if (Between(rho, 1.82, 2.2)) {
          factor = 0.5;
        } else if (Between(rho, 0.45, 0.55)) {
          factor = 2.0;
        } else if (marks[corrected.first] < kRescaledSubRun) {
          factor = 1.0 / rho;
        } else {
          return;
        }
        for (int k = corrected.first; k <= corrected.last; ++k) v[k] = static_cast<float>(v[k] * factor);
      };
      // Working outward from the reference means each sub-run is compared with a neighbour that is
      // already corrected. The gap is interpolated only afterwards, because it needs the scaled
      // boundary value.
      for (size_t r = ref + 1; r < runs.size(); ++r) {
        const double before = v[runs[r - 1].last];
        if (before > 0.0) correct(runs[r], v[runs[r].first] / before);
        InterpolateTrack(v, runs[r - 1].last, runs[r].first);
      }
      for (size_t r = ref; r-- > 0;) {
        const double after = v[runs[r + 1].first];
        if (after > 0.0) correct(runs[r], v[runs[r].last] / after);
        InterpolateTrack(v, runs[r].last, runs[r + 1].first);
      }
      ExtendTrack(v, runs.back().last, e, rate);
      ExtendTrack(v, runs.front().first, s, rate);
    }
    // This smooths the whole track, not just this segment, so earlier segments are smoothed again
    // and later ones are changed before their own repair.
    SmoothFreqTrack(v, n, rate);
    // The smoothing may have extended this segment into the gap after it: that is still this segment.
    s = next;
    while (s < n && v[s] != 0.0f) ++s;
  }
}

FreqPitchResult FrequencyDomainPitch(const FreqPitchRequest& request) {
  FreqPitchResult result;
  const int32_t rate = request.sample_rate;
  if (rate <= 0) return result;
  const int d = FreqPitchDecimation(rate);
  const int32_t analysis_rate = rate / d;
  result.decimation = d;
  result.analysis_rate = analysis_rate;

  const int64_t count = static_cast<int64_t>(request.signal.size());
  const int64_t start = std::clamp<int64_t>(request.view_start, 0, count);
  const int64_t length = std::clamp<int64_t>(request.view_length, 0, count - start);
  result.frames = FreqPitchFrames(rate, length, request.client_width);

  // The view and 400 samples behind it; past the end of the signal, zeros.
  std::vector<int16_t> copy(static_cast<size_t>(length + kCopyTail), 0);
  for (int64_t i = 0; i < static_cast<int64_t>(copy.size()) && start + i < count; ++i) copy[i] = request.signal[start + i];
  int frame_length = std::min(rate / 28, kSpectrumFrameSize);
  if (d > 1) {
    std::array<double, 2 * kAntiAliasHalf + 1> taps{};
    DesignFir(kAntiAliasCutoff, 0.92, kAntiAliasHalf, false, rate, taps);
    FirFilterSamples(taps, static_cast<int32_t>(copy.size()) - kAntiAliasStart, kAntiAliasStart, copy);
    // Each source index is at or beyond its target, so thinning in ascending order never reads a
    // sample already overwritten.
    for (size_t i = 0; i * d < copy.size(); ++i) copy[i] = copy[i * d];
    copy.resize((copy.size() + d - 1) / d);
    // The frame is shortened with the rate to keep its duration: 16000 Hz gives 571 / 2 = 285
    // samples at 8000 Hz.
    frame_length = std::min((rate / 28) / d, kSpectrumFrameSize);
  }

  AnalysisWindow window{};
  BuildWindow(frame_length, kSineWindow, window);
  SpectralContext context;
  context.sample_rate = analysis_rate;
  context.window = &window;
  context.amplitude_peak = request.amplitude_peak;

  std::vector<CepstralPeaks> peaks(static_cast<size_t>(result.frames));
  std::array<double, kCepstrumLength> cepstrum{};
  for (int i = 0; i < result.frames; ++i) {
    // The position is computed afresh from i, so rounding down does not accumulate where 10 ms is
    // no whole number of samples, such as 110.25 at 11025 Hz.
    const int at = static_cast<int>(std::floor(i * analysis_rate * 0.01));
    CepstralSpectrum(context, copy, cepstrum, frame_length, at, kCepstrumMode, request.amplitude_peak);
    peaks[i] = PickCepstralPeaks(cepstrum, analysis_rate);
  }
  std::vector<float> track = ResolveFreqTrack(peaks, request.fast_track, analysis_rate);
  track.resize(static_cast<size_t>(result.frames));
  result.periods.assign(track.size(), 0.0f);
  for (size_t i = 0; i < track.size(); ++i) {
    // Periods are scaled back to the signal's own rate: a quefrency of 50 with a factor of 4 is
    // 200 samples, which at 44100 Hz is 220.5 Hz.
    if (track[i] > kVoicedQuefrency) result.periods[i] = static_cast<float>(d) * track[i];
  }
  result.track = std::move(track);
  return result;
}

}  // namespace voxtrel
