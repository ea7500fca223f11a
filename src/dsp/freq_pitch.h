#pragma once
// The frequency-domain pitch method: the period of every 10-ms frame of a view from its cepstrum.
//
// FrequencyDomainPitch(view):
//   1. D = 2 at 16000 Hz, ⌊SampleRate/11000⌋ from 22000 Hz, else 1. When D > 1 the view (with 400 samples
//      behind it) is low-passed at 4 kHz (15 taps, designed at SampleRate) and every D-th sample kept; the
//      rest runs at R = SampleRate / D. Frames of N = (SampleRate/28)/D samples (at most 512), sine window,
//      one every 10 ms; M = min(⌊ViewLength / (SampleRate·0.01)⌋, ClientWidth − 20) frames.
//   2. Per frame the cepstrum (mode 0, gain from AmplitudePeak) is emphasised towards long quefrencies and
//      its peaks enhanced with an 11-point kernel between R/600 and R/60 (60 ... 600 Hz); the three best
//      separated peaks are the candidates q1, q2, q3 (PickCepstralPeaks).
//   3. A frame whose cepstrum is empty (all zero over the range) has no candidate and no period.
//      Otherwise it is accepted with q1 where the fast method found it voiced, otherwise only with a strong peak
//      (enhanced value above 8 and cepstrum above 4). A continuity pass replaces a frame that breaks with
//      its predecessor by the mean with its successor, or by q2 or q3 inside a consistent stretch.
//   4. Segments of nonzero frames: up to 4 frames are cleared, 5 to 8 kept; longer ones are repaired from
//      their longest consistent sub-run outward (octave jumps halved or doubled, other steps scaled when
//      the sub-run is short), the gaps interpolated and the ends extended, and the track smoothed.
//   5. FreqPeriods = D × the quefrency where it exceeds 5 samples, else 0: periods at SampleRate.
// Samples past the end of the signal read as zeros.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/signal_view.h"
#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int kFreqFrameCapacity = 1280;

int FreqPitchDecimation(int32_t sample_rate);
// M = min(⌊view_length / (SampleRate·0.01)⌋, ClientWidth − 20), at most the frame capacity.
int FreqPitchFrames(int32_t sample_rate, int64_t view_length, int32_t client_width);

// The view (signal, SampleRate, ViewStart, ViewLength, ClientWidth) and what the method reads besides.
struct FreqPitchRequest : SignalView {
  int amplitude_peak = 0;             // AmplitudePeak of the view
  std::span<const float> fast_track;  // PitchTrack of the view from the fast method (frames from ViewStart)
};

struct FreqPitchResult {
  int decimation = 1;              // D
  int32_t analysis_rate = 11025;   // SampleRate / D
  int frames = 0;                  // M
  std::vector<float> track;        // FreqPitchTrack: quefrency in samples at the analysis rate, 0 = none
  std::vector<float> periods;      // FreqPeriods: periods in samples at SampleRate, 0 = none
};

FreqPitchResult FrequencyDomainPitch(const FreqPitchRequest& request);

// The candidates of one frame.
struct CepstralPeaks {
  int q1 = 0, q2 = 0, q3 = 0;  // best, second and third quefrency
  double cepstrum = 0.0;       // the emphasised cepstrum at q1
  double enhanced = 0.0;       // the enhanced peak value at q1 (−50 when there is no peak)
};

// Emphasises c in place between the middle of the range and R/60, then picks the candidates.
CepstralPeaks PickCepstralPeaks(std::span<double, kCepstrumLength> c, int32_t analysis_rate);

// Turns the candidates of n frames into the quefrency track (n + 2 entries, the last two 0).
std::vector<float> ResolveFreqTrack(std::span<const CepstralPeaks> peaks, std::span<const float> fast_track,
                                    int32_t analysis_rate);

// The segment repair and its helpers; v holds n frames, marks the length of the marked run at each frame.
void RepairFreqSegments(std::span<float> v, std::span<int16_t> marks, int n, int32_t analysis_rate);
void SmoothFreqTrack(std::span<float> v, int n, int32_t analysis_rate);
void InterpolateTrack(std::span<float> v, int a, int b);
void ExtendTrack(std::span<float> v, int a, int b, int32_t analysis_rate);

}  // namespace voxtrel
