#pragma once
// The fast (time-domain) pitch method: one period per 10-ms frame of a view of the signal.
//
// ExtractPitch(samples, SampleRate, mode):
//   1. Decimate by D (1 below 16 kHz, 2 below 32 kHz, 3 above): low-pass at WorkRate/2 and keep every D-th
//      sample; WorkRate = SampleRate / D, frames of F = WorkRate/100 samples, N = count/F frames (at most the
//      frame limit). Everything below runs at WorkRate; the filters are designed for it.
//   2. Remove the DC of every two frames; count zero crossings and summed magnitude per frame; runs of more
//      than 5 noisy frames (many crossings, little energy) that a 2 kHz low-pass mostly removes are noise.
//   3. Low-pass at 1 kHz and normalise to a peak of 1000. A silent view ends here with all frames unvoiced.
//   4. Voicing: Level per frame from the magnitude of both halves (0 for a noise-like frame, many zero
//      crossings, below twice the view's noise floor: the 5 % quantile of the frames' magnitudes); weak frames are tested again after a
//      500 Hz low-pass (LowBandLevel); stretches of 3 frames or fewer, weak onsets and the weakest frame of
//      stretches over 1 s are removed (an onset is a run after at least two unvoiced frames); unvoiced
//      frames are silenced. Mode 0 stops after the Level.
//   5. Range: in each voiced stretch the loudest 80 ms give a period from the intervals of envelope peaks
//      of its stronger polarity;
//      from these periods the search range MinPeriod ... MaxPeriod. No usable period: returns 0.
//   6. Pulses: the glottal pulses of both polarities are followed with a decaying envelope; among the
//      candidates after each pulse the one at the expected distance and height wins, with a waveform
//      similarity and sharpness test between close contenders (the pulse is then flagged).
//   7. Per frame, the mean pulse intervals of both polarities within 20 ms (Tp, Tn); they agree within 5 %:
//      their mean, else undecided. Undecided frames are resolved by continuity with their neighbours,
//      islands of undecided frames from the strongest pulse in them.
//   8. PitchRawTrack = the track × D; long stretches are split at weak frames; CorrectOctaves (repair and
//      smoothing); PitchTrack = the track × D.
// Frames that end undecided, or with no period, are 0 (unvoiced) in both tracks. Periods are in samples at
// SampleRate. Nothing outside the given samples is read: samples past them count as zeros.

#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel {

inline constexpr int kPitchFrameCapacity = 1280;   // per-frame arrays: at most ClientWidth − 20 frames
inline constexpr int kDefaultPitchFrames = 1240;   // ClientWidth 1260 − 20
inline constexpr int kMaxPulses = 6000;
inline constexpr int kPitchModeVoicing = 0;
inline constexpr int kPitchModeFull = 1;

int PitchDecimation(int32_t sample_rate);

// The weight of a candidate's waveform similarity: (WorkRate/200) / (2(1 − g) + 1) − T, g = Level[f] /
// Level[f+1] of the frame f of the last pulse. At a voicing offset (Level[f+1] = 0) g is taken as 1; where
// the weight has its pole (g = 1.5) it is 0, so that the candidate gets no similarity.
double SimilarityWeight(int32_t work_rate, int16_t level, int16_t next_level, int32_t period);

class PitchExtractor {
 public:
  PitchExtractor();

  // Analyses the viewed samples at sample_rate; returns the number of frames N, or 0 when no voiced
  // stretch gives a usable period (then every frame is unvoiced). max_frames is ClientWidth − 20.
  // With SetIncremental(true) a call whose samples begin as the last call's did (a view that has grown, as
  // the live trace's does after every block) reuses what depends on that beginning alone: the decimated,
  // DC-free and low-passed signal and its frames' crossings, and the pulse scans up to the first pulse
  // whose inputs (work signal, levels, period range) differ. The results are the same bit for bit; the
  // cost is a copy of the samples and of the work signal per call.
  int ExtractPitch(std::span<const int16_t> samples, int32_t sample_rate, int mode,
                   int max_frames = kDefaultPitchFrames);

  void SetIncremental(bool on);

  // Per-frame results of the last call (frames 0 ... frames() − 1).
  int frames() const { return frames_; }
  std::span<const float> PitchTrack() const { return {pitch_track_.data(), static_cast<size_t>(frames_)}; }
  std::span<const float> PitchRawTrack() const { return {raw_track_.data(), static_cast<size_t>(frames_)}; }
  std::span<const int16_t> Level() const { return {level_.data(), static_cast<size_t>(frames_)}; }
  std::span<const int16_t> LevelCopy() const { return {level_copy_.data(), static_cast<size_t>(frames_)}; }
  std::span<const int16_t> LowBandLevel() const { return {low_band_.data(), static_cast<size_t>(frames_)}; }
  std::span<const int16_t> ZeroCrossings() const { return {zero_crossings_.data(), static_cast<size_t>(frames_)}; }
  std::span<const float> PositivePeriod() const { return {pos_period_.data(), static_cast<size_t>(frames_)}; }
  std::span<const float> NegativePeriod() const { return {neg_period_.data(), static_cast<size_t>(frames_)}; }
  std::span<const int32_t> PositivePulses() const { return pos_pulses_; }
  std::span<const int32_t> NegativePulses() const { return neg_pulses_; }
  // The filtered, normalised, silenced work signal at WorkRate (frames() × FrameStep samples).
  std::span<const int32_t> WorkSignal() const { return {x_.data(), static_cast<size_t>(count_)}; }

  int32_t WorkRate() const { return work_rate_; }
  int Decimation() const { return decimation_; }
  int FrameStep() const { return frame_step_; }
  int MinPeriod() const { return min_period_; }
  int MaxPeriod() const { return max_period_; }

 private:
  struct Candidate {
    int32_t pos;
    int32_t height;
  };
  // The pulse scan's state after a chosen pulse, with how far the scan had read its inputs by then.
  struct PulseCheckpoint {
    int32_t next;  // the sample the scan goes on from
    double envelope;
    double expected;
    double decay;
    int32_t last;
    int stable;
    size_t pulses;        // pulses found so far, the first (at 0) included
    int32_t read_to;      // the last sample of the work signal read
    int read_frame;       // the last frame of the levels read
  };
  // Where the inputs of this call's pulse scans first differ from the last call's: checkpoints that read
  // only what lies before are valid now. sample = −1: none is.
  struct PulseReuse {
    int32_t sample = -1;
    int frame = -1;
  };

  void ClearTracks(int from);
  // The first work sample whose local stages must be computed again (0 without a usable last call).
  int32_t KeptWorkSamples(std::span<const int16_t> samples, int32_t sample_rate) const;
  void Decimate(std::span<const int16_t> in, int32_t sample_rate, int32_t kept);
  void RemoveDc(int32_t kept);
  void MarkNoiseRuns(int32_t kept);
  bool NormaliseLowPassed(int32_t kept);
  PulseReuse PulseInputsKept() const;
  void KeepPulseInputs();
  int32_t NoiseFloor() const;
  bool NoiseAtTheFloor(int frame, int32_t floor) const;
  void MeasureLevels();
  void TestWeakFrames();
  void RemoveShortStretches();
  void RemoveWeakOnsets();
  void CutOverlongStretches();
  // The frame of least low-band level from `from` down to `to`, the later one on a tie; `from` when the
  // range is empty. Long voiced runs are cut there.
  int WeakestFrame(int from, int to) const;
  void Unvoice(int frame);
  void SilenceUnvoiced();
  void FindPolarity();
  bool EstimateRange();
  std::vector<int32_t> FindPeaks(std::span<const int32_t> buffer) const;
  void FindPulses(int polarity, std::vector<int32_t>& pulses, std::vector<uint8_t>& flags,
                  std::vector<PulseCheckpoint>& checkpoints, const std::vector<int32_t>& last_pulses,
                  const std::vector<uint8_t>& last_flags, PulseReuse reuse);
  size_t ChoosePulse(const std::vector<Candidate>& cands, int32_t last, double expected, int stable,
                     bool& flagged) const;
  double PulseSimilarity(int32_t last, int32_t period) const;
  void FramePeriods();
  double MeanInterval(const std::vector<int32_t>& pulses, const std::vector<uint8_t>& flags, int32_t from,
                      int32_t to) const;
  void ResolveLongUndecided();
  float Nearer(int frame, float reference) const;
  void FillForward(int from);
  void FillBackward(int from);
  void ResolveIslands();
  void ResolveByContinuity();
  void SplitLongStretches();
  void CutVeryLongRuns();

  int decimation_ = 1;
  int32_t work_rate_ = 11025;
  int frame_step_ = 110;
  int min_period_ = 0;
  int max_period_ = 0;
  int frames_ = 0;
  int32_t count_ = 0;
  double envelope_decay_;

  std::vector<int32_t> phases_;  // the samples split into the D phases of the decimation
  std::vector<int32_t> x_;      // work signal, zero-padded past count_
  std::vector<int32_t> y_;      // filter output
  std::vector<double> lp1000_, lp2000_, lp500_;

  std::vector<int16_t> level_, zero_crossings_, low_band_, level_copy_;
  std::vector<int32_t> magnitude_;
  std::vector<int8_t> polarity_;
  std::vector<float> pitch_track_, raw_track_, pos_period_, neg_period_, period_step_;
  std::vector<float> run_period_;  // per frame: the range estimate's period of its voiced run (0: none)
  std::vector<int32_t> pos_pulses_, neg_pulses_;
  std::vector<Candidate> candidates_;

  // Kept from call to call: the local stages (all of them computed again from the first sample that the
  // last call did not have) and the pulse scans' inputs and checkpoints.
  bool incremental_ = false;
  int32_t kept_rate_ = 0;   // SampleRate of the last call whose local stages are kept (0: none)
  int32_t kept_count_ = 0;  // its work samples
  std::vector<int16_t> kept_samples_;
  std::vector<int32_t> decimated_, dc_free_, low_passed_;
  std::vector<int16_t> raw_crossings_;
  bool pulses_kept_ = false;
  int32_t kept_work_rate_ = 0, kept_min_period_ = 0, kept_max_period_ = 0, kept_frames_ = 0;
  std::vector<int32_t> kept_x_;
  std::vector<int16_t> kept_level_;
  std::vector<int32_t> last_pos_pulses_, last_neg_pulses_;
  std::vector<uint8_t> last_pos_flags_, last_neg_flags_;
  std::vector<PulseCheckpoint> pos_checkpoints_, neg_checkpoints_;
  std::vector<uint8_t> pos_flags_, neg_flags_;
};

}  // namespace voxtrel
