#include "dsp/pitch_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "dsp/fir_filter.h"
#include "dsp/pitch_repair.h"

namespace voxtrel {
namespace {

// Levels are of the work signal normalised to a peak of kNormalPeak (units of 1/1000 of the peak);
// periods and lengths in samples at WorkRate unless named otherwise; rates in Hz.

// Frames past N that the per-frame arrays keep (zeros) for the look-ahead of the range and pulse steps.
constexpr int kFrameMargin = 16;
// ... and the work signal keeps this much past its end, read as zeros.
constexpr size_t kLookAheadFrames = 9;
constexpr size_t kLookAheadSamples = 64;
// Below this working rate frames and periods lose their meaning (a frame would hold fewer than 10 samples).
constexpr int32_t kLowestWorkRate = 1000;
// Decimation factor D: 1 below the first rate, 2 below the second, 3 from it on.
constexpr int32_t kDecimateBy2From = 16000;
constexpr int32_t kDecimateBy3From = 32000;
constexpr int kFramesPerSecond = 100;       // F = WorkRate / 100: 10-ms frames
constexpr double kFrameSeconds = 0.01;      // frame j's period window starts at ⌊WorkRate·j·0.01⌋
constexpr int kPeriodWindowPerSecond = 50;  // periods are averaged over WorkRate / 50 samples (20 ms)
// The period search range, as divisors of WorkRate: WorkRate/64 (64 Hz) ... WorkRate/512 (512 Hz) at first,
// the final range never beyond WorkRate/500 (500 Hz) ... WorkRate/64.
constexpr int kLowestF0 = 64;
constexpr int kHighestF0 = 512;
constexpr int kHighestFinalF0 = 500;
// Envelope decay per sample of the peak and pulse followers (40 per 4410), and its ceiling.
constexpr double kEnvelopeDecay = 1.0 - 40.0 / 4410.0;
constexpr double kMaxPulseDecay = 0.992;
// Steeper decay where the level falls: the decay drops by this times the relative fall of the level.
constexpr double kDecayPerLevelFall = 0.02;
// The low-pass before decimation: half length kAntiAliasLobes·D taps (that many zero crossings of the
// sinc on each side), Hamming-shaped.
constexpr int kAntiAliasLobes = 4;
// Its nonzero tap pairs: at most the half length kAntiAliasLobes·D, D at most 3.
constexpr int kMaxDecimationPairs = kAntiAliasLobes * 3;
// Outputs of the decimation computed side by side.
constexpr int32_t kDecimationBlock = 256;
constexpr double kAntiAliasShape = 0.54;
// The work filters: cutoff (Hz), window shape, half length (taps on each side of the centre).
constexpr int kLowPassHz = 1000;
constexpr double kLowPassShape = 0.98;
constexpr int kLowPassHalf = 3;
constexpr int kNoiseTestHz = 2000;
constexpr double kNoiseTestShape = 0.92;
constexpr int kNoiseTestHalf = 3;
constexpr int kLowBandHz = 500;
constexpr double kLowBandShape = 0.98;
constexpr int kLowBandHalf = 4;
// FilterSegment's peak leaves out its last outputs, where the filter runs into the end of the signal.
constexpr int32_t kLowPassPeakTail = 100;

// Noise runs.
constexpr int kNoiseCrossings = 20;        // zero crossings per frame above which a frame may be noise
constexpr int kMagnitudeDivisor = 10;      // S sums |x| / 10 per sample
constexpr int kNoiseRunMinimum = 5;        // noise runs must be longer than this many frames
constexpr double kNoiseRatioScale = 1000.0;  // R in thousandths: the low-pass removed R/1000 of what it kept
constexpr double kNoiseRatioLimit = 1000.0;  // ... more than it kept
constexpr int16_t kNoiseMark = 5000;       // ZeroCrossings of a noise frame
// The noise floor of a view: this quantile of the frames' summed magnitudes S; a noise-like frame (many
// zero crossings) below kNoiseFloorMargin times it is unvoiced.
constexpr double kNoiseFloorQuantile = 0.05;
constexpr int32_t kNoiseFloorMargin = 2;
constexpr double kNormalPeak = 1000.0;
// Voicing.
constexpr int32_t kHalfFrameFloor = 240;   // summed magnitude of a half frame below which it is silent
constexpr int16_t kLevelFloor = 23;        // mean magnitude below which a frame is unvoiced
constexpr int kLeadingRunMinimum = 5;      // frames: a voiced start shorter than this is dropped
constexpr int16_t kWeakLevel = 80;         // frames below this level are tested in the low band
constexpr int16_t kLowBandFloor = 19;      // ... and unvoiced when their low band is below this
constexpr int kShortStretch = 5;           // e − j + 1 below this: 3 frames or fewer
constexpr int kOnsetSpan = 5;              // frames after a run's start where a weak frame ends a lead-in
constexpr int kOnsetGap = 2;               // unvoiced frames before a run that make its start an onset
constexpr int16_t kWeakOnsetLevel = 25;
constexpr int16_t kStrongRunLevel = 56;
constexpr int kOverlongRun = 100;          // frames: longer runs are cut at their weakest frame ...
constexpr int kOverlongCutHead = 31;       // ... searched from this many frames after the start
constexpr int kOverlongCutTail = 29;       // ... to this many before the end
// Polarity: the extremes over 1.5 frames from the frame's start.
constexpr double kPolaritySpanFrames = 1.5;
// Range estimate.
constexpr int kRangeWindowFrames = 8;
constexpr double kPlausiblePeriod = 400.0;    // a run period below this is a plausible shortest one
constexpr double kOneRunMinFactor = 2.0 / 3.0;  // one run: MinPeriod = ⅔·P, MaxPeriod = 2.4·P
constexpr double kOneRunMaxFactor = 2.4;
constexpr double kRunsMinFactor = 5.0 / 7.0;    // several: MinPeriod = 5/7·Pmin, MaxPeriod = 1.9·Pmax
constexpr double kRunsMaxFactor = 1.9;
constexpr int kRangeSpanNumerator = 7;          // MaxPeriod at least 7/2 · MinPeriod
constexpr int kRangeSpanDenominator = 2;
// Pulses.
constexpr double kFirstExpectedFactor = 1.45;   // the expected period at first: 1.45·MinPeriod
constexpr size_t kMaxCandidates = 7;
constexpr uint8_t kSimilarityFlag = 10;
constexpr int kStableForDoubleScore = 6;        // beyond this many stable pulses the distance counts twice
constexpr double kStableScoreWeight = 2.0;
constexpr size_t kSimilarityCandidates = 3;     // fewer candidates: the score alone decides
constexpr int kStableEnough = 7;                // ... and so it does from this many stable pulses
constexpr double kCloseContender = 0.9;         // s2 above 0.9·s1: sharpness decides
constexpr double kSharperLater = 0.4;           // a later contender needs 0.4·|x(c1)| more sharpness
constexpr double kSharperEarlier = 0.2;         // an earlier one 0.2·|x(c1)|
constexpr double kSteadyChange = 0.1;           // period change below this: one more stable pulse
constexpr double kFairChange = 0.2;             // up to this: the count restarts at kFairStable
constexpr int kFairStable = 3;
constexpr double kSimilaritySpanFrames = 1.5;   // the similarity sums over 1.5 frames less half a period
constexpr int kSimilarityRatePerSecond = 200;   // its weight: (WorkRate/200)/(2(1 − g) + 1) − T
// Frame periods and their resolution.
constexpr double kAgreement = 0.05;        // Tp and Tn agree within 5 %
constexpr int kLongUndecided = 6;
// Tp/Tn between these (or their inverses): one pulse train at twice the other's period.
constexpr double kOctaveRatioLow = 1.8;
constexpr double kOctaveRatioHigh = 2.2;
constexpr int kContinuityRun = 5;
// Long stretches.
constexpr int kSplitRun = 30;
constexpr int kSplitRunLong = 46;
constexpr int kSplitCutHead = 16;
constexpr int kSplitCutTail = 14;
constexpr int16_t kSplitLevel = 35;
constexpr int16_t kSplitLevelLong = 55;
constexpr int kVeryLongRun = 200;          // frames: longer runs are cut every ~100 frames
constexpr int kVeryLongCutSpacing = 100;

int32_t Clamp16(double v) { return static_cast<int32_t>(std::clamp(v, -32768.0, 32767.0)); }

int32_t DcKept(int32_t kept, int frame_step) {
  // The DC is removed per two frames: a pair of frames is kept when all of it was.
  return kept / (2 * frame_step) * (2 * frame_step);
}

// The pulse follower's envelope between two recorded candidates.
struct EnvelopeScan {
  double envelope;
  bool rising;  // the last sample rose to (or above) the envelope
  bool quiet;   // some sample of the scan found the envelope's level at 0 (the follower loses its count)
};

// The double below 0.5, the largest e for which e + 0.5 rounds to 1.
constexpr double kBelowHalf = 0.49999999999999994;
constexpr double kNever = -std::numeric_limits<double>::infinity();

// Runs the envelope over v = polarity·x[i] from `from` on: a sample above its level, trunc(e + 0.5), sets it
// to the sample, any other sample decays it. Stops at the first candidate, the first sample after a rise
// (more than min_period after `last`), and returns its index; returns count when there is none.
// This loop runs over every sample, and again over the stretch after each chosen pulse: the comparison
// with the level is made against a bound of the sample's, which needs neither the sum nor the conversion
// on the envelope's path. For an integer v, trunc(e + 0.5) < v holds exactly when
//   v ≥ 2: e < v − 0.5;   v = 1: e + 0.5 < 1, i.e. e < kBelowHalf;   v ≤ 0: e ≤ v − 1.5.
int32_t ScanToCandidate(const int32_t* x, int32_t from, int32_t count, int32_t polarity, double decay,
                        int32_t last, int32_t min_period, EnvelopeScan& scan) {
  double e = scan.envelope;
  bool rising = scan.rising;
  bool quiet = false;
  int32_t i = from;
  for (; i < count; ++i) {
    const int32_t v = polarity * x[i];
    const double vd = v;
    const double below = v >= 2 ? vd - 0.5 : (v == 1 ? kBelowHalf : kNever);
    const double at_most = v <= 0 ? vd - 1.5 : kNever;
    const double level = e + 0.5;
    quiet |= level < 1.0 && level > -1.0;
    const bool up = (e < below) | (e <= at_most);
    const bool recorded = !up && rising && i - last > min_period;
    e = up ? vd : e * decay;
    rising = up;
    if (recorded) break;
  }
  scan.envelope = e;
  scan.rising = rising;
  scan.quiet = quiet;
  return i;
}

// Calls run(s, e) for every voiced run of v[0 ... end − 1]: each stretch s ... e of nonzero values, in
// order. The run's end is found before the call, and the scan goes on after it, so run may clear frames
// inside its own run.
template <class T, class Run>
void ForEachRun(const std::vector<T>& v, int end, Run&& run) {
  for (int s = 0; s < end;) {
    if (v[static_cast<size_t>(s)] == T{}) {
      ++s;
      continue;
    }
    int e = s;
    while (e + 1 < end && v[static_cast<size_t>(e + 1)] != T{}) ++e;
    run(s, e);
    s = e + 1;
  }
}

}  // namespace

int PitchDecimation(int32_t sample_rate) {
  if (sample_rate < kDecimateBy2From) return 1;
  if (sample_rate < kDecimateBy3From) return 2;
  return 3;
}

double SimilarityWeight(int32_t work_rate, int16_t level, int16_t next_level, int32_t period) {
  const double g = next_level == 0 ? 1.0 : static_cast<double>(level) / next_level;
  const double den = 2.0 * (1.0 - g) + 1.0;
  if (std::fabs(den) < 1e-9) return 0.0;
  return static_cast<double>(work_rate / kSimilarityRatePerSecond) / den - period;
}

PitchExtractor::PitchExtractor() : envelope_decay_(kEnvelopeDecay) {
  const size_t frames = kPitchFrameCapacity + kFrameMargin;
  level_.assign(frames, 0);
  zero_crossings_.assign(frames, 0);
  low_band_.assign(frames, 0);
  level_copy_.assign(frames, 0);
  magnitude_.assign(frames, 0);
  raw_crossings_.assign(frames, 0);
  polarity_.assign(frames, 0);
  pitch_track_.assign(frames, 0.0f);
  raw_track_.assign(frames, 0.0f);
  pos_period_.assign(frames, 0.0f);
  neg_period_.assign(frames, 0.0f);
  period_step_.assign(frames, 0.0f);
  run_period_.assign(frames, 0.0f);
  lp1000_.assign(2 * kLowPassHalf + 1, 0.0);
  lp2000_.assign(2 * kNoiseTestHalf + 1, 0.0);
  lp500_.assign(2 * kLowBandHalf + 1, 0.0);
  pos_pulses_.reserve(kMaxPulses);
  neg_pulses_.reserve(kMaxPulses);
  pos_flags_.reserve(kMaxPulses);
  neg_flags_.reserve(kMaxPulses);
  candidates_.reserve(kMaxCandidates);
}

void PitchExtractor::ClearTracks(int from) {
  for (size_t j = static_cast<size_t>(std::max(from, 0)); j < pitch_track_.size(); ++j) {
    pitch_track_[j] = 0.0f;
    raw_track_[j] = 0.0f;
    pos_period_[j] = 0.0f;
    neg_period_[j] = 0.0f;
  }
}

int PitchExtractor::ExtractPitch(std::span<const int16_t> samples, int32_t sample_rate, int mode,
                                 int max_frames) {
  frames_ = 0;
  count_ = 0;
  // The pulses of the last call stay at hand while its checkpoints can be resumed from.
  const bool pulses_were_kept = pulses_kept_;
  pulses_kept_ = false;
  if (pulses_were_kept) {
    pos_pulses_.swap(last_pos_pulses_);
    neg_pulses_.swap(last_neg_pulses_);
    pos_flags_.swap(last_pos_flags_);
    neg_flags_.swap(last_neg_flags_);
  }
  pos_pulses_.clear();
  neg_pulses_.clear();
  pos_flags_.clear();
  neg_flags_.clear();
  const int32_t last_rate = kept_rate_;
  kept_rate_ = 0;
  std::fill(level_.begin(), level_.end(), 0);
  std::fill(level_copy_.begin(), level_copy_.end(), 0);
  std::fill(low_band_.begin(), low_band_.end(), 0);
  std::fill(zero_crossings_.begin(), zero_crossings_.end(), 0);
  std::fill(polarity_.begin(), polarity_.end(), 0);
  ClearTracks(0);

  decimation_ = PitchDecimation(sample_rate);
  work_rate_ = sample_rate / decimation_;
  if (work_rate_ < kLowestWorkRate) return 0;
  frame_step_ = work_rate_ / kFramesPerSecond;
  max_period_ = work_rate_ / kLowestF0;
  min_period_ = work_rate_ / kHighestF0;

  // Filters for the rate the signal is analysed at.
  DesignFir(kLowPassHz, kLowPassShape, kLowPassHalf, false, work_rate_, lp1000_);
  DesignFir(kNoiseTestHz, kNoiseTestShape, kNoiseTestHalf, false, work_rate_, lp2000_);
  DesignFir(kLowBandHz, kLowBandShape, kLowBandHalf, false, work_rate_, lp500_);

  const int limit = std::clamp(max_frames, 0, kPitchFrameCapacity);
  const int32_t decimated = static_cast<int32_t>(samples.size()) / decimation_;
  const int n = std::min<int32_t>(decimated / frame_step_, limit);
  if (n <= 0) return 0;
  frames_ = n;
  count_ = n * frame_step_;
  const int32_t kept = last_rate == sample_rate ? KeptWorkSamples(samples, sample_rate) : 0;
  if (incremental_) kept_samples_.assign(samples.begin(), samples.end());
  Decimate(samples, sample_rate, kept);

  RemoveDc(kept);
  MarkNoiseRuns(kept);
  const bool sounding = NormaliseLowPassed(kept);
  if (incremental_) {
    kept_rate_ = sample_rate;
    kept_count_ = count_;
  }
  if (!sounding) return n;
  MeasureLevels();
  if (mode == kPitchModeVoicing) return n;

  TestWeakFrames();
  RemoveShortStretches();
  RemoveWeakOnsets();
  CutOverlongStretches();
  SilenceUnvoiced();
  FindPolarity();
  if (!EstimateRange()) {
    ClearTracks(0);
    return 0;
  }
  const PulseReuse reuse = pulses_were_kept ? PulseInputsKept() : PulseReuse{};
  FindPulses(+1, pos_pulses_, pos_flags_, pos_checkpoints_, last_pos_pulses_, last_pos_flags_, reuse);
  FindPulses(-1, neg_pulses_, neg_flags_, neg_checkpoints_, last_neg_pulses_, last_neg_flags_, reuse);
  if (incremental_) KeepPulseInputs();
  FramePeriods();
  ResolveLongUndecided();
  ResolveIslands();
  ResolveByContinuity();
  for (int j = 0; j < n; ++j) raw_track_[j] = pitch_track_[j];
  ScalePeriods(raw_track_, n, decimation_);
  SplitLongStretches();
  CutVeryLongRuns();
  CorrectOctaves(pitch_track_, n, level_, min_period_, max_period_, period_step_);
  ScalePeriods(pitch_track_, n, decimation_);
  return n;
}

void PitchExtractor::SetIncremental(bool on) {
  incremental_ = on;
  kept_rate_ = 0;
  pulses_kept_ = false;
}

int32_t PitchExtractor::KeptWorkSamples(std::span<const int16_t> samples, int32_t sample_rate) const {
  if (!incremental_ || kept_count_ <= 0 || PitchDecimation(sample_rate) != decimation_) return 0;
  const size_t shorter = std::min(samples.size(), kept_samples_.size());
  const int64_t same =
      std::mismatch(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(shorter), kept_samples_.begin())
          .first -
      samples.begin();
  // Work sample i reads the samples up to i·D + M (M = 0 without decimation).
  const int d = decimation_;
  const int64_t reach = d == 1 ? 0 : int64_t{kAntiAliasLobes} * d;
  const int64_t outputs = same > reach ? (same - reach + d - 1) / d : 0;
  return static_cast<int32_t>(std::min<int64_t>({outputs, kept_count_, count_}));
}

void PitchExtractor::Decimate(std::span<const int16_t> in, int32_t sample_rate, int32_t kept) {
  const int F = frame_step_;
  // The look-ahead of the polarity, similarity and anchor steps reads zeros past the view.
  const size_t padded =
      static_cast<size_t>(count_) + kLookAheadFrames * static_cast<size_t>(F) + kLookAheadSamples;
  x_.assign(padded, 0);
  y_.assign(padded, 0);
  decimated_.resize(static_cast<size_t>(count_));
  const int d = decimation_;
  if (d == 1) {
    for (int32_t i = kept; i < count_; ++i) decimated_[i] = in[i];
    return;
  }
  // Low-passed at the working rate's Nyquist frequency before every D-th sample is kept: a pulse narrower
  // than D samples then still leaves its energy in the kept samples, where picking one extreme sample per
  // group would miss it in some periods and not in others.
  const int m = kAntiAliasLobes * d;
  std::vector<double> taps(static_cast<size_t>(2 * m + 1));
  DesignFir(work_rate_ / 2, kAntiAliasShape, m, false, sample_rate, taps);
  // The taps are symmetric, and at the working rate's Nyquist frequency every D-th one is (nearly) zero:
  // the sum runs over the pairs of nonzero taps.
  std::vector<int> offsets;
  std::vector<double> weights;
  for (int k = 1; k <= m; ++k) {
    if (taps[static_cast<size_t>(m + k)] == 0.0) continue;
    offsets.push_back(k);
    weights.push_back(taps[static_cast<size_t>(m + k)]);
  }
  const int pairs = static_cast<int>(offsets.size());
  const int* offset = offsets.data();
  const double* weight = weights.data();
  const double centre_tap = taps[static_cast<size_t>(m)];
  const int64_t size = static_cast<int64_t>(in.size());
  auto at = [&](int64_t k) -> double { return k >= 0 && k < size ? in[static_cast<size_t>(k)] : 0.0; };
  // Each sum reads from its centre i·D out to ±M; where that lies inside the samples the sums are made a
  // block of outputs at a time, tap pair by tap pair, in the order of one output's sum: the centre, then
  // the pairs alternately into two partial sums, which are added at the end. The samples are read from
  // the D phases of the signal, phase r holding in[q·D + r] at q, so that a tap pair reads consecutive
  // values for consecutive outputs.
  const int32_t inner_from = std::min<int32_t>((m + d - 1) / d, count_);
  const int32_t inner_to =
      std::max<int32_t>(inner_from, static_cast<int32_t>(std::min<int64_t>(count_, (size - m + d - 1) / d)));
  const size_t phase_length = static_cast<size_t>(size / d + 1);
  phases_.resize(phase_length * static_cast<size_t>(d));
  // Outputs from `kept` on read the phases from M/D values before it.
  const size_t phase_from = static_cast<size_t>(std::max<int32_t>(0, std::max(kept, inner_from) - (m + d - 1) / d));
  for (int r = 0; r < d; ++r) {
    int32_t* phase = phases_.data() + phase_length * static_cast<size_t>(r);
    size_t q = phase_from;
    for (int64_t k = static_cast<int64_t>(q) * d + r; k < size; k += d) phase[q++] = in[static_cast<size_t>(k)];
    for (; q < phase_length; ++q) phase[q] = 0;
  }
  // Tap pair p reads the phase values at minus[p] + i and plus[p] + i for output i.
  std::ptrdiff_t minus[kMaxDecimationPairs], plus[kMaxDecimationPairs];
  for (int p = 0; p < pairs; ++p) {
    const int o = offset[p];
    plus[p] = static_cast<std::ptrdiff_t>(phase_length) * (o % d) + o / d;
    minus[p] = static_cast<std::ptrdiff_t>(phase_length) * ((d - o % d) % d) - (o + d - 1) / d;
  }
  const int32_t* centre_phase = phases_.data();
  auto checked = [&](int32_t i) {
    const int64_t centre = int64_t{i} * d;
    double sum = centre_tap * at(centre);
    for (int p = 0; p < pairs; ++p) sum += weight[p] * (at(centre - offset[p]) + at(centre + offset[p]));
    return sum;
  };
  for (int32_t i = kept; i < inner_from; ++i) decimated_[i] = Clamp16(checked(i));
  // A whole block has a fixed trip count, which the compiler turns into vector code.
  auto block = [&]<int32_t kFixed>(int32_t b, int32_t count, std::integral_constant<int32_t, kFixed>) {
    const int32_t n = kFixed > 0 ? kFixed : count;
    double sum[kDecimationBlock], other[kDecimationBlock];
    for (int32_t j = 0; j < n; ++j) {
      sum[j] = centre_tap * centre_phase[b + j];
      other[j] = 0.0;
    }
    int p = 0;
    for (; p + 2 <= pairs; p += 2) {
      const double w0 = weight[p], w1 = weight[p + 1];
      const int32_t* m0 = centre_phase + (minus[p] + b);
      const int32_t* p0 = centre_phase + (plus[p] + b);
      const int32_t* m1 = centre_phase + (minus[p + 1] + b);
      const int32_t* p1 = centre_phase + (plus[p + 1] + b);
      for (int32_t j = 0; j < n; ++j) sum[j] += w0 * (m0[j] + p0[j]);
      for (int32_t j = 0; j < n; ++j) other[j] += w1 * (m1[j] + p1[j]);
    }
    if (p < pairs) {
      const double w0 = weight[p];
      const int32_t* m0 = centre_phase + (minus[p] + b);
      const int32_t* p0 = centre_phase + (plus[p] + b);
      for (int32_t j = 0; j < n; ++j) sum[j] += w0 * (m0[j] + p0[j]);
    }
    for (int32_t j = 0; j < n; ++j) decimated_[b + j] = Clamp16(sum[j] + other[j]);
  };
  int32_t b = std::max(kept, inner_from);
  for (; b + kDecimationBlock <= inner_to; b += kDecimationBlock) {
    block(b, kDecimationBlock, std::integral_constant<int32_t, kDecimationBlock>{});
  }
  if (b < inner_to) block(b, inner_to - b, std::integral_constant<int32_t, 0>{});
  for (int32_t i = std::max(kept, inner_to); i < count_; ++i) decimated_[i] = Clamp16(checked(i));
}

void PitchExtractor::RemoveDc(int32_t kept) {
  const int F = frame_step_;
  const int32_t from_sample = DcKept(kept, F);
  dc_free_.resize(static_cast<size_t>(count_));
  // A last odd frame keeps its DC.
  std::copy(decimated_.begin() + from_sample, decimated_.begin() + count_, dc_free_.begin() + from_sample);
  for (int j = from_sample / F + 2; j <= frames_; j += 2) {
    const int32_t from = (j - 2) * F;
    const int32_t to = j * F;
    int64_t sum = 0;
    for (int32_t i = from; i < to; ++i) sum += decimated_[i];
    const int32_t mean = static_cast<int32_t>(sum / (to - from));
    for (int32_t i = from; i < to; ++i) dc_free_[i] = decimated_[i] - mean;
  }
  std::copy(dc_free_.begin(), dc_free_.begin() + count_, x_.begin());
}

void PitchExtractor::MarkNoiseRuns(int32_t kept) {
  const int F = frame_step_;
  const int n = frames_;
  for (int j = DcKept(kept, F) / F; j < n; ++j) {
    int zc = 0;
    int32_t s = 0;
    const int32_t base = j * F;
    s += std::abs(x_[base]) / kMagnitudeDivisor;
    for (int i = 1; i < F; ++i) {
      if ((x_[base + i] < 0) != (x_[base + i - 1] < 0)) ++zc;
      s += std::abs(x_[base + i]) / kMagnitudeDivisor;
    }
    raw_crossings_[j] = static_cast<int16_t>(zc);
    magnitude_[j] = s;
  }
  int32_t smax = 0;
  for (int j = 0; j < n; ++j) {
    zero_crossings_[j] = raw_crossings_[j];
    smax = std::max(smax, magnitude_[j]);
  }

  auto examine = [&](int start, int len) {
    FilterSegment(lp2000_, x_, start * F, len * F, y_);
    int removed = 0;
    for (int f = 0; f < len; ++f) {
      double kept = 0.0, lost = 0.0;
      for (int i = f * F; i < (f + 1) * F; ++i) {
        kept += std::abs(y_[i]);
        lost += std::abs(y_[i] - x_[start * F + i]);
      }
      const double divisor = kept < 1.0 ? lost / 2.0 : kept;
      const double r = divisor > 0.0 ? std::floor(kNoiseRatioScale * lost / divisor) : 0.0;
      if (r > kNoiseRatioLimit) ++removed;
    }
    if (removed > 2 * len / 3) {
      for (int f = start; f < start + len; ++f) zero_crossings_[f] = kNoiseMark;
    }
  };

  int run_start = -1;
  for (int j = 0; j < n; ++j) {
    const bool noisy = zero_crossings_[j] > kNoiseCrossings && magnitude_[j] < smax / 2;
    if (noisy) {
      if (run_start < 0) run_start = j;
      continue;
    }
    if (run_start >= 0 && j - run_start > kNoiseRunMinimum) examine(run_start, j - run_start);
    run_start = -1;
  }
}

bool PitchExtractor::NormaliseLowPassed(int32_t kept) {
  // Low-pass output i reads the DC-free signal up to i; a partial run starts past the filter's length, where
  // FilterSegment reads the samples before its start.
  int32_t from = DcKept(kept, frame_step_);
  if (from <= 2 * kLowPassHalf) from = 0;
  low_passed_.resize(static_cast<size_t>(count_));
  const std::span<int32_t> computed = std::span(low_passed_).subspan(static_cast<size_t>(from));
  int32_t peak = FilterSegment(lp1000_, x_, from, count_ - from, computed);
  for (int32_t i = 0; i < std::min(from, count_ - kLowPassPeakTail); ++i) {
    peak = std::max(peak, std::abs(low_passed_[i]));
  }
  if (peak == 0) return false;
  const double gain = kNormalPeak / peak;
  for (int32_t i = 0; i < count_; ++i) x_[i] = Clamp16(low_passed_[i] * gain + 0.5);  // truncated toward zero
  return true;
}

int32_t PitchExtractor::NoiseFloor() const {
  std::vector<int32_t> s(magnitude_.begin(), magnitude_.begin() + frames_);
  const size_t at = static_cast<size_t>(static_cast<double>(s.size()) * kNoiseFloorQuantile);
  std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
  return s[at];
}

bool PitchExtractor::NoiseAtTheFloor(int frame, int32_t floor) const {
  // Noise all through the view (a recording with a noisy background) leaves its quietest frames at the
  // noise floor; a frame no louder than the floor allows, crossing zero as noise does, is noise too, even
  // where the noise-run test does not reach it (a run at the end of the view). In a view with silence in
  // it the floor is 0 and nothing changes.
  return floor > 0 && magnitude_[frame] < kNoiseFloorMargin * floor && zero_crossings_[frame] > kNoiseCrossings;
}

void PitchExtractor::MeasureLevels() {
  const int F = frame_step_;
  const int half = F / 2;
  const int n = frames_;
  const int32_t floor = NoiseFloor();
  for (int j = 0; j < n; ++j) {
    int32_t first = 0, second = 0;
    const int32_t base = j * F;
    for (int i = 0; i < half; ++i) first += std::abs(x_[base + i]);
    for (int i = half; i < F; ++i) second += std::abs(x_[base + i]);
    int32_t level = (first < kHalfFrameFloor || second < kHalfFrameFloor) ? 0 : (first + second) / F;
    if (level < kLevelFloor || zero_crossings_[j] == kNoiseMark) level = 0;
    if (NoiseAtTheFloor(j, floor)) level = 0;
    level_[j] = static_cast<int16_t>(std::min<int32_t>(level, std::numeric_limits<int16_t>::max()));
  }
  int lead = 0;
  while (lead < n && level_[lead] != 0) ++lead;
  if (lead < kLeadingRunMinimum) std::fill(level_.begin(), level_.begin() + lead, 0);
  std::copy(level_.begin(), level_.begin() + n, level_copy_.begin());
}

void PitchExtractor::TestWeakFrames() {
  const int F = frame_step_;
  for (int j = 0; j < frames_; ++j) {
    if (level_[j] >= kWeakLevel) {
      low_band_[j] = level_[j];
      continue;
    }
    low_band_[j] = 0;
    if (level_[j] < 1) continue;
    FilterSegment(lp500_, x_, j * F, F, y_);
    int32_t sum = 0;
    for (int i = 0; i < F; ++i) sum += std::abs(y_[i]);
    const int32_t mean = sum / F;
    if (mean < kLowBandFloor) {
      level_[j] = 0;
    } else {
      low_band_[j] = static_cast<int16_t>(mean);
    }
  }
}

void PitchExtractor::RemoveShortStretches() {
  const int n = frames_;
  for (int j = 1; j < n; ++j) {
    if (!(low_band_[j - 1] == 0 && low_band_[j] > 0)) continue;
    int e = j + 1;
    while (e < n && low_band_[e] != 0) ++e;
    if (e - j + 1 < kShortStretch) std::fill(level_.begin() + j, level_.begin() + e, 0);
  }
}

void PitchExtractor::RemoveWeakOnsets() {
  int previous_end = -1;
  ForEachRun(low_band_, frames_, [&](int j, int end) {
    const int16_t strongest = *std::max_element(low_band_.begin() + j, low_band_.begin() + end + 1);
    int weak = -1;
    for (int k = j; k <= std::min(j + kOnsetSpan, end); ++k) {
      if (low_band_[k] < kWeakOnsetLevel) weak = k;
    }
    // A run that begins right after the last one is the same voice going on past a weak frame (a low voice
    // leaves frames between its pulses nearly silent), not an onset; its first frames are kept.
    const bool onset = previous_end < 0 || j - previous_end > kOnsetGap;
    previous_end = end;
    if (onset && weak >= 0 && strongest >= kStrongRunLevel) {
      for (int k = j; k <= weak; ++k) level_[k] = low_band_[k] = 0;
    }
  });
}

int PitchExtractor::WeakestFrame(int from, int to) const {
  int weakest = from;
  for (int k = from; k >= to; --k) {
    if (low_band_[k] < low_band_[weakest]) weakest = k;
  }
  return weakest;
}

void PitchExtractor::Unvoice(int frame) {
  level_[frame] = 0;
  pitch_track_[frame] = 0.0f;
}

void PitchExtractor::CutOverlongStretches() {
  // The last frame always ends a run and is not part of it.
  const int last = frames_ - 1;
  bool changed = true;
  while (changed) {
    changed = false;
    ForEachRun(level_, last, [&](int s, int e) {
      if (e - s + 1 > kOverlongRun) {
        Unvoice(WeakestFrame(e - kOverlongCutTail, s + kOverlongCutHead));
        changed = true;
      }
    });
  }
}

void PitchExtractor::SilenceUnvoiced() {
  const int F = frame_step_;
  for (int j = 0; j < frames_; ++j) {
    if (level_[j] == 0 && (j == 0 || level_[j - 1] == 0)) {
      std::fill(x_.begin() + j * F, x_.begin() + (j + 1) * F, 0);
    }
  }
}

void PitchExtractor::FindPolarity() {
  const int F = frame_step_;
  for (int j = 0; j < frames_; ++j) {
    if (level_[j] == 0) {
      polarity_[j] = 0;
      continue;
    }
    int32_t top = 0, bottom = 0;
    bool any_pos = false, any_neg = false;
    const int32_t to = static_cast<int32_t>(std::floor((j + kPolaritySpanFrames) * F));
    for (int32_t i = j * F; i <= to; ++i) {
      const int32_t v = x_[i];
      if (v > 0) {
        any_pos = true;
        top = std::max(top, v);
      } else if (v < 0) {
        any_neg = true;
        bottom = std::max(bottom, -v);
      }
    }
    polarity_[j] = (!any_neg || (any_pos && top > bottom)) ? 1 : -1;
  }
  for (int j = frames_; j < frames_ + kRangeWindowFrames; ++j) level_[j] = 0;
}

std::vector<int32_t> PitchExtractor::FindPeaks(std::span<const int32_t> buffer) const {
  std::vector<int32_t> peaks{0};
  if (buffer.empty()) return peaks;
  const int32_t near = work_rate_ / kHighestF0;
  double e = buffer[0];
  bool rising = false;
  for (size_t i = 1; i < buffer.size(); ++i) {
    const int32_t v = buffer[i];
    if (static_cast<int32_t>(std::floor(e)) > v) {
      e *= envelope_decay_;
      if (rising) {
        const int32_t pos = static_cast<int32_t>(i);
        if (pos - peaks.back() <= near) {
          if (v > buffer[peaks.back()]) peaks.back() = pos;
        } else {
          peaks.push_back(pos);
        }
      }
      rising = false;
    } else {
      e = v;
      rising = true;
    }
  }
  return peaks;
}

bool PitchExtractor::EstimateRange() {
  const int F = frame_step_;
  const int n = frames_;
  const double shortest = work_rate_ / kHighestF0;
  const double longest = work_rate_ / kLowestF0;
  std::vector<double> periods;
  std::fill(run_period_.begin(), run_period_.end(), 0.0f);
  std::vector<int32_t> magnitudes(static_cast<size_t>(kRangeWindowFrames) * F);
  ForEachRun(level_, n, [&](int s, int e) {
    double period = 0.0;
    int best = -1;
    int32_t best_sum = -1;
    for (int w = std::max(s, 2); w <= e; ++w) {
      int32_t sum = 0;
      for (int k = w; k < w + kRangeWindowFrames; ++k) sum += level_[k];
      if (sum > best_sum) {
        best_sum = sum;
        best = w;
      }
    }
    if (best >= 0) {
      if (best + kRangeWindowFrames + 1 > n) best = std::max(0, n - kRangeWindowFrames - 1);
      // The peaks of one polarity, the stronger one of the window: the peaks of |x| of a tone lie half a
      // period apart, and the peak finder would merge or count them as periods.
      int32_t top = 0, bottom = 0;
      for (size_t i = 0; i < magnitudes.size(); ++i) {
        top = std::max(top, x_[best * F + i]);
        bottom = std::max(bottom, -x_[best * F + i]);
      }
      const int32_t polarity = top >= bottom ? 1 : -1;
      for (size_t i = 0; i < magnitudes.size(); ++i) magnitudes[i] = std::max(polarity * x_[best * F + i], 0);
      const std::vector<int32_t> peaks = FindPeaks(magnitudes);
      double sum = 0.0;
      int count = 0;
      for (size_t k = 2; k < peaks.size(); ++k) {
        const int32_t interval = peaks[k] - peaks[k - 1];
        if (interval > shortest && interval < longest) {
          sum += interval;
          ++count;
        }
      }
      if (count > 0) period = sum / count;
    }
    periods.push_back(period);
    std::fill(run_period_.begin() + s, run_period_.begin() + e + 1, static_cast<float>(period));
  });

  double smallest = 0.0, largest = 0.0;
  bool any = false;
  for (double p : periods) {
    if (p <= 0.0) continue;
    any = true;
    largest = std::max(largest, p);
  }
  if (!any) return false;
  if (periods.size() == 1) {
    min_period_ = static_cast<int>(std::floor(periods[0] * kOneRunMinFactor));
    max_period_ = static_cast<int>(std::floor(kOneRunMaxFactor * periods[0]));
  } else {
    smallest = kPlausiblePeriod;
    for (double p : periods) {
      if (p > 0.0 && p < kPlausiblePeriod) smallest = std::min(smallest, p);
    }
    min_period_ = static_cast<int>(std::floor(smallest * kRunsMinFactor));
    max_period_ = static_cast<int>(std::floor(kRunsMaxFactor * largest));
  }
  max_period_ = std::max(max_period_, kRangeSpanNumerator * min_period_ / kRangeSpanDenominator);
  min_period_ = std::max(min_period_, work_rate_ / kHighestFinalF0);
  max_period_ = std::min(max_period_, work_rate_ / kLowestF0);
  return true;
}

double PitchExtractor::PulseSimilarity(int32_t last, int32_t period) const {
  const int F = frame_step_;
  const int32_t len = static_cast<int32_t>(std::floor(kSimilaritySpanFrames * F)) - period / 2;
  const int frame = std::min<int>(last / F, frames_ - 1);
  double cxy = 0.0, a = 0.0;
  const int32_t size = static_cast<int32_t>(x_.size());
  for (int32_t k = 0; k < len; ++k) {
    const int32_t i = last + k;
    const int32_t j = last + period + k;
    if (j >= size || i < 0) break;
    cxy += static_cast<double>(x_[i]) * x_[j];
    a += std::abs(x_[j]);
  }
  if (a <= 0.0) return 0.0;
  return SimilarityWeight(work_rate_, level_[frame], level_[frame + 1], period) * cxy / a;
}

size_t PitchExtractor::ChoosePulse(const std::vector<Candidate>& c, int32_t last, double expected, int stable,
                                   bool& flagged) const {
  flagged = false;
  if (c.size() == 1) return 0;
  int32_t tallest = 0;
  for (const auto& k : c) tallest = std::max(tallest, k.height);
  size_t winner = 0;
  double best_score = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < c.size(); ++i) {
    double score = std::fabs(c[i].pos - last - expected) / expected;
    if (stable > kStableForDoubleScore) score *= kStableScoreWeight;
    if (tallest > 0) score += static_cast<double>(tallest - c[i].height) / tallest;
    if (score < best_score) {
      best_score = score;
      winner = i;
    }
  }
  if (c.size() < kSimilarityCandidates || stable >= kStableEnough) return winner;

  // Close contenders: rate every candidate but the last by waveform similarity.
  int c1 = -1, c2 = -1;
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    const int32_t dist = c[i].pos - last;
    if (dist < min_period_ || dist > max_period_) continue;
    const double s = PulseSimilarity(last, dist);
    if (s <= 0.0) continue;
    if (c1 < 0 || s > s1) {
      c2 = c1;
      s2 = s1;
      c1 = static_cast<int>(i);
      s1 = s;
    } else if (c2 < 0 || s > s2) {
      c2 = static_cast<int>(i);
      s2 = s;
    }
  }
  if (c1 >= 0 && c2 >= 0 && s2 > kCloseContender * s1) {
    auto value = [&](int i) -> double { return i < 0 ? x_[last] : x_[c[i].pos]; };
    auto sharpness = [&](int i) { return 2.0 * std::fabs(value(i)) - std::fabs(value(i + 1) + value(i - 1)); };
    const double gain = sharpness(c2) - sharpness(c1);
    const double ref = std::fabs(value(c1));
    const bool take_second = (gain > kSharperLater * ref && c2 > c1) || (gain > kSharperEarlier * ref && c2 < c1);
    const size_t taken = static_cast<size_t>(take_second ? c2 : c1);
    flagged = taken != winner;
    return taken;
  }
  if (c1 < 0) return winner;
  return c[static_cast<size_t>(c1)].pos < c[winner].pos ? static_cast<size_t>(c1) : winner;
}

PitchExtractor::PulseReuse PitchExtractor::PulseInputsKept() const {
  if (kept_work_rate_ != work_rate_ || kept_min_period_ != min_period_ || kept_max_period_ != max_period_) return {};
  const int32_t samples = std::min<int32_t>(static_cast<int32_t>(kept_x_.size()), count_);
  const int frames = std::min(kept_frames_, frames_);
  PulseReuse reuse;
  reuse.sample = static_cast<int32_t>(
      std::mismatch(x_.begin(), x_.begin() + samples, kept_x_.begin()).first - x_.begin());
  reuse.frame = static_cast<int>(
      std::mismatch(level_.begin(), level_.begin() + frames, kept_level_.begin()).first - level_.begin());
  // The scan takes the levels of a pulse's frame and the next, the last frame for pulses past it.
  reuse.frame = std::min(reuse.frame, frames - 1);
  return reuse;
}

void PitchExtractor::KeepPulseInputs() {
  kept_work_rate_ = work_rate_;
  kept_min_period_ = min_period_;
  kept_max_period_ = max_period_;
  kept_frames_ = frames_;
  kept_x_.assign(x_.begin(), x_.begin() + count_);
  kept_level_.assign(level_.begin(), level_.begin() + frames_);
  pulses_kept_ = true;
}

void PitchExtractor::FindPulses(int polarity, std::vector<int32_t>& pulses, std::vector<uint8_t>& flags,
                                std::vector<PulseCheckpoint>& checkpoints, const std::vector<int32_t>& last_pulses,
                                const std::vector<uint8_t>& last_flags, PulseReuse reuse) {
  const int F = frame_step_;
  const int32_t first_expected = static_cast<int32_t>(std::floor(kFirstExpectedFactor * min_period_));
  // The last checkpoint whose reads all lie where the inputs are as they were (the reads only grow).
  size_t resume = checkpoints.size();
  if (reuse.sample >= 0) {
    while (resume > 0 && (checkpoints[resume - 1].read_to >= reuse.sample ||
                          checkpoints[resume - 1].read_frame >= reuse.frame)) {
      --resume;
    }
  } else {
    resume = 0;
  }
  PulseCheckpoint start{1, static_cast<double>(polarity * x_[0]), static_cast<double>(first_expected),
                        envelope_decay_, 0, 0, 1, 0, 0};
  if (resume > 0) {
    start = checkpoints[resume - 1];
    pulses.assign(last_pulses.begin(), last_pulses.begin() + static_cast<std::ptrdiff_t>(start.pulses));
    flags.assign(last_flags.begin(), last_flags.begin() + static_cast<std::ptrdiff_t>(start.pulses));
  } else {
    pulses.assign(1, 0);
    flags.assign(1, 0);
  }
  checkpoints.resize(resume);
  double expected = start.expected;
  int32_t last = start.last;
  int stable = start.stable;
  EnvelopeScan scan{start.envelope, false, false};
  double decay = start.decay;
  int32_t read_to = start.read_to;
  int read_frame = start.read_frame;
  std::vector<Candidate>& cands = candidates_;
  cands.clear();
  const int32_t* x = x_.data();
  const int32_t count = count_;
  const int32_t similarity_reach = static_cast<int32_t>(std::floor(kSimilaritySpanFrames * F));
  for (int32_t i = start.next;; ++i) {
    i = ScanToCandidate(x, i, count, polarity, decay, last, min_period_, scan);
    read_to = std::max(read_to, std::min(i, count - 1));
    if (scan.quiet) stable = 0;
    scan.quiet = false;
    if (i >= count) break;
    cands.push_back({i, static_cast<int32_t>(std::floor(scan.envelope))});
    if (i - last <= max_period_ && cands.size() <= kMaxCandidates - 1) continue;

    // The choice may compare waveforms up to 1.5 frames past the candidates, with the levels of the last
    // pulse's frame and the next.
    read_to = std::max(read_to, i + similarity_reach);
    read_frame = std::max(read_frame, last / F + 1);
    bool flagged = false;
    const Candidate chosen = cands[ChoosePulse(cands, last, expected, stable, flagged)];
    pulses.push_back(chosen.pos);
    flags.push_back(flagged ? kSimilarityFlag : 0);
    if (pulses.size() >= kMaxPulses) break;
    int32_t t = chosen.pos - last;
    if (t < min_period_ || t > max_period_) t = first_expected;
    const double change = std::fabs(t - expected) / t;
    if (change < kSteadyChange) {
      ++stable;
    } else {
      stable = change <= kFairChange ? kFairStable : 0;
    }
    expected = t;
    last = chosen.pos;
    scan.envelope = chosen.height;
    scan.rising = false;
    cands.clear();
    // The envelope restarts at the chosen pulse, so the scan goes on from there: the candidates after it
    // are looked at again against the new expected period.
    i = chosen.pos;
    const int f = std::min(last / F, frames_ - 1);
    const double ratio = level_[f] == 0 ? 1.0 : static_cast<double>(level_[f + 1]) / level_[f];
    decay = std::min(kMaxPulseDecay, envelope_decay_ - kDecayPerLevelFall * (1.0 - ratio));
    read_frame = std::max(read_frame, last / F + 1);
    checkpoints.push_back({i + 1, scan.envelope, expected, decay, last, stable, pulses.size(), read_to, read_frame});
  }
}

double PitchExtractor::MeanInterval(const std::vector<int32_t>& pulses, const std::vector<uint8_t>& flags,
                                    int32_t from, int32_t to) const {
  auto it = std::lower_bound(pulses.begin() + 1, pulses.end(), from);
  double sum = 0.0;
  int count = 0;
  bool flagged = false;
  for (size_t k = static_cast<size_t>(it - pulses.begin()); k < pulses.size() && pulses[k] <= to; ++k) {
    const int32_t interval = pulses[k] - pulses[k - 1];
    if (interval <= min_period_ || interval >= max_period_) continue;
    if (flags[k] != 0) {
      if (!flagged) {
        sum = 0.0;
        count = 0;
        flagged = true;
      }
    } else if (flagged) {
      continue;
    }
    sum += interval;
    ++count;
  }
  return count > 0 ? sum / count : 0.0;
}

void PitchExtractor::FramePeriods() {
  const int n = frames_;
  pitch_track_[0] = 0.0f;
  for (int j = 1; j < n; ++j) {
    if (level_[j] == 0) {
      pitch_track_[j] = pos_period_[j] = neg_period_[j] = 0.0f;
      continue;
    }
    const int32_t from = static_cast<int32_t>(std::floor(work_rate_ * j * kFrameSeconds));
    const int32_t to = from + work_rate_ / kPeriodWindowPerSecond;
    const double tp = MeanInterval(pos_pulses_, pos_flags_, from, to);
    const double tn = MeanInterval(neg_pulses_, neg_flags_, from, to);
    pos_period_[j] = static_cast<float>(tp);
    neg_period_[j] = static_cast<float>(tn);
    const bool agree = tp > 0.0 && tn > 0.0 && tp / tn > 1.0 - kAgreement && tp / tn < 1.0 + kAgreement;
    pitch_track_[j] = agree ? static_cast<float>((tp + tn) / 2.0) : kUndecidedPeriod;
  }
  for (size_t j = static_cast<size_t>(n); j < pitch_track_.size(); ++j) pitch_track_[j] = 0.0f;
}

void PitchExtractor::ResolveLongUndecided() {
  const int n = frames_;
  int start = -1;
  for (int k = 1; k < n; ++k) {
    if (pitch_track_[k] == kUndecidedPeriod) {
      if (start < 0) start = k;
      continue;
    }
    if (start >= 0 && k - start >= kLongUndecided) {
      int up = 0, down = 0;
      double tp = 0.0, tn = 0.0, run = 0.0;
      for (int j = start; j < k; ++j) {
        if (polarity_[j] > 0) ++up;
        if (polarity_[j] < 0) ++down;
        tp += pos_period_[j];
        tn += neg_period_[j];
        run += run_period_[j];
      }
      bool positive = up > down;
      // When one pulse train runs at twice the other's period, one of them follows every second pulse: the
      // period the stretch's own peaks gave (the range estimate) tells which, where the polarity cannot.
      const int len = k - start;
      tp /= len;
      tn /= len;
      run /= len;
      const double ratio = tn > 0.0 ? tp / tn : 0.0;
      const bool octave = (ratio > kOctaveRatioLow && ratio < kOctaveRatioHigh) ||
                          (ratio > 1.0 / kOctaveRatioHigh && ratio < 1.0 / kOctaveRatioLow);
      if (octave && run > 0.0) positive = std::fabs(tp - run) < std::fabs(tn - run);
      for (int j = start; j < k; ++j) pitch_track_[j] = positive ? pos_period_[j] : neg_period_[j];
    }
    start = -1;
  }
}

float PitchExtractor::Nearer(int frame, float reference) const {
  const float tp = pos_period_[frame];
  const float tn = neg_period_[frame];
  return std::fabs(tn - reference) <= std::fabs(tp - reference) ? tn : tp;
}

void PitchExtractor::FillForward(int from) {
  for (int k = std::max(from, 1); k < frames_ && pitch_track_[k] == kUndecidedPeriod; ++k) {
    pitch_track_[k] = Nearer(k, pitch_track_[k - 1]);
  }
}

void PitchExtractor::FillBackward(int from) {
  for (int k = std::min(from, frames_ - 1); k >= 0 && pitch_track_[k] == kUndecidedPeriod; --k) {
    pitch_track_[k] = Nearer(k, pitch_track_[k + 1]);
  }
}

void PitchExtractor::ResolveIslands() {
  const int F = frame_step_;
  const int n = frames_;
  for (int i0 = 1; i0 < n;) {
    if (pitch_track_[i0] == 0.0f || pitch_track_[i0 - 1] != 0.0f) {
      ++i0;
      continue;
    }
    int e = i0;
    bool decided = false;
    while (e < n && pitch_track_[e] != 0.0f) decided |= pitch_track_[e++] > kUndecidedPeriod;
    if (!decided) {
      if (i0 >= 2 && pitch_track_[i0 - 2] > kUndecidedPeriod) {
        pitch_track_[i0] = Nearer(i0, pitch_track_[i0 - 2]);
        for (int k = i0 + 1; k < e; ++k) pitch_track_[k] = Nearer(k, pitch_track_[k - 1]);
      } else {
        // Anchor on the strongest pulse of the island.
        const int32_t from = static_cast<int32_t>(std::floor((i0 - 0.5) * F));
        const int32_t to = static_cast<int32_t>(std::floor((e - 0.5) * F));
        int32_t top = -1, top_at = -1, bottom = -1, bottom_at = -1;
        for (int32_t i = from; i < to; ++i) {
          const int32_t v = x_[i];
          if (v > 0 && v > top) {
            top = v;
            top_at = i;
          } else if (v < 0 && -v > bottom) {
            bottom = -v;
            bottom_at = i;
          }
        }
        const bool negative = bottom > top;
        const int32_t at = negative ? bottom_at : (top_at >= 0 ? top_at : i0 * F);
        // The search window starts half a frame early; the anchor stays inside the island.
        const int anchor = std::clamp(at / F, i0, e - 1);
        pitch_track_[anchor] = negative ? neg_period_[anchor] : pos_period_[anchor];
        FillForward(anchor + 1);
        FillBackward(anchor - 1);
      }
    }
    i0 = e;
  }
}

void PitchExtractor::ResolveByContinuity() {
  const int n = frames_;
  int run = 0;
  for (int k = 1; k < n; ++k) {
    if (level_[k] == 0) pitch_track_[k] = 0.0f;
    run = pitch_track_[k] != 0.0f ? run + 1 : 0;
    if (pitch_track_[k] != kUndecidedPeriod) continue;
    if (pitch_track_[k - 1] > min_period_ && run >= kContinuityRun) FillForward(k);
    if (pitch_track_[k] == kUndecidedPeriod && pitch_track_[k + 1] > min_period_) FillBackward(k);
  }
  for (int k = 1; k < n; ++k) {
    if (pitch_track_[k] == kUndecidedPeriod && pitch_track_[k - 1] > min_period_) FillForward(k);
  }
}

void PitchExtractor::SplitLongStretches() {
  const int n = frames_;
  bool changed = true;
  while (changed) {
    changed = false;
    ForEachRun(level_, n, [&](int s, int e) {
      const int len = e - s + 1;
      if (e < n - 1 && len > kSplitRun) {
        const int weakest = WeakestFrame(e - kSplitCutTail, s + kSplitCutHead);
        const int16_t limit = len >= kSplitRunLong ? kSplitLevelLong : kSplitLevel;
        if (low_band_[weakest] < limit) {
          Unvoice(weakest);
          changed = true;
        }
      }
    });
  }
}

void PitchExtractor::CutVeryLongRuns() {
  const int n = frames_;
  ForEachRun(pitch_track_, n, [&](int b, int e) {
    const int len = e - b + 1;
    if (e < n - 1 && len > kVeryLongRun) {
      const int step = len / (len / kVeryLongCutSpacing);
      for (int k = b + step; k < e - (kVeryLongCutSpacing - 1); k += step) pitch_track_[k] = 0.0f;
    }
  });
}

}  // namespace voxtrel
