#pragma once
// Formants from a dB spectrum by curvature: a formant is the point of strongest concavity of a convex
// stretch of the spectrum, and its bandwidth the width at which a parabola of that curvature falls by 3 dB.
// Working on curvature rather than on maxima, the picker also finds a resonance that shows only as a
// shoulder beside a stronger one.
//
// PickFormants(S, n, SampleRate), Δf = SampleRate·0.5 / n Hz per bin:
//   For i = 1 … n−2, Q = 2·S[i] − S[i−1] − S[i+1]:
//   - Q > 0: the region is open; where Q > Cmax, Cmax = Q and the peak p = i.
//   - else, S[i] a strict local minimum: the region is marked open (Cmax and p unchanged).
//   - else, a region open is closed: f = p·Δf, b = 2·Δf·sqrt(6 / Cmax) (the −3 dB width of a parabola of
//     second difference Cmax). It is rejected when f < 100 Hz, b > SampleRate/20, or no point of it had a
//     positive curvature. When it lies closer to the last formant kept than a third of their two
//     bandwidths, f − F[last] < (b + B[last]) / 3, the narrower of the two takes the last slot; otherwise it
//     is kept as the next formant. The scan ends at 6 formants.
//   A region still open at i = n−2 is dropped. Formants come in rising frequency.
//
// The callers' recipe: LpcSpectrum (flag 1, order 16) of the frame, then PickFormants over its 256 bins.
//
// HzToBark(f) = 7·asinh(f / 650) = 7·ln(f/650 + sqrt(1 + (f/650)²)).

#include <array>
#include <span>

namespace voxtrel {

inline constexpr int kMaxFormants = 6;

struct Formants {
  int count = 0;
  std::array<double, kMaxFormants> frequency{};  // Hz
  std::array<double, kMaxFormants> bandwidth{};  // Hz
};

Formants PickFormants(std::span<const double> spectrum, int sample_rate);

double HzToBark(double hz);

}  // namespace voxtrel
