#pragma once
// Glottal flow of a voiced stretch by inverse filtering: one pitch period at the selection start gives the
// main excitation; an LPC model of the differentiated speech just after it is refined by a root search, its
// poles above a third of the sampling rate dropped, and the remaining polynomial inverse-filters a longer
// stretch, whose residual is integrated, freed of its mean and band-limited to 100 … 500 Hz.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/complex.h"

namespace voxtrel::frame {

inline constexpr const char* kNotVoicedMessage = "不是浊音段，无声门波！";
inline constexpr int kGlottalMargin = 16;        // leading samples of the working arrays
inline constexpr int kGlottalMinWidth = 300;     // W at least
inline constexpr int kGlottalMaxStart = 90;      // z0 at most
inline constexpr int kRootGuesses = 8;

// The root search of the prediction polynomial z^p − a₁z^(p−1) − … − a_p: pairs from the guesses, each
// deflated out once found; a pair that does not converge is given as 1 + 0i twice. roots[1 … p] are written
// (roots[0] = 0). Returns the first odd k above p.
int FindPolynomialRoots(std::span<const double> a, int p, const std::array<Complex, kRootGuesses>& guesses,
                        std::span<Complex> roots);

// The initial guess of a formant: ρ(cos ω, sin ω) with ω = 2πF/SampleRate and ρ² = exp(−2πB/SampleRate).
Complex FormantRootGuess(double frequency, double bandwidth, int32_t sample_rate);

struct GlottalWaveInput {
  std::span<const int16_t> signal;
  int32_t sample_rate = 11025;
  int32_t sel_start = 0;
  std::span<const float> pitch_curve;  // PitchCurve, column j at j·10 ms from the signal start
  int32_t client_width = 1260;
};

struct GlottalWave {
  bool voiced = false;  // false: kNotVoicedMessage, nothing drawn
  int period = 0;       // P
  int32_t excitation = 0, start = 0;  // q, t
  int order = 0, length = 0, width = 0;  // p, L, W
  int display_start = kGlottalMargin;   // z0
  bool all_zero = false;                // L = SampleRate/100: the band shows only its axis
  int formants_found = 0;
  int removed_poles = 0;
  std::vector<double> g;  // the curve: g[z0 … z0 + W − 1] is shown
  std::span<const double> Shown() const {
    return std::span<const double>(g).subspan(static_cast<size_t>(display_start), static_cast<size_t>(width));
  }
};

// The period rule: P = trunc(PitchCurve[j]); an unvoiced column takes trunc(prev + next)/2 of its
// neighbours unless both are below 1; the first column, having no previous one, takes its next alone.
// 0 when there is no pitch.
int GlottalPeriod(std::span<const float> pitch_curve, int64_t column);
int GlottalWidth(int period);
int GlottalLpcLength(int period, int32_t sample_rate);

// InitSpectralTables() must have run.
GlottalWave EstimateGlottalWave(const GlottalWaveInput& in);

}  // namespace voxtrel::frame
