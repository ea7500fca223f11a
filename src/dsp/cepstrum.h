#pragma once
// The plain cepstrum (mode 0) and the cepstrally smoothed, homomorphic spectrum (mode 1) of a frame.
//
// CepstralSpectrum(signal, out, N, start, mode, peak):
//   1. g = 1500 / peak (floating point; a peak of 0, a silent view, gives g = 0). x[i] = (s[start+i+1]
//      − 0.95·s[start+i])·g for i < N; in mode 0 from 22051 Hz up the frame takes every second sample
//      instead, x[i] = (s[start+2i+1] − 0.95·s[start+2i])·g, without a low-pass filter first.
//   2. Zeros up to 512, windowed, X = RealFftFixed(x, 512).
//   3. Floor F = 20 (mode 0) or 30 (mode 1), plus 8 below 10000 Hz.
//   4. Log spectrum over all 512 bins: L[k] = 10·PowerToDb(|X[k]|², F) in mode 0 (scaled up for the integer
//      inverse transform), 2·PowerToDb(|X[k]|², F) in mode 1.
//   5. Mode 0: C = InverseFftFixed(L, 512); out[q] = out[511−q] = 0.4·|C[q]| for q < 256; out[0] halved.
//      512 quefrency values, symmetric (apart from the halved out[0]).
//   6. Mode 1: C = InverseFft(L, 512); a one-sided lifter keeps C[0 … 15] and zeroes the rest; C[0] halved;
//      Y = Fft(C, 512); out[k] = 1.25·|Y[k]| for k < 256 (out[256 …] is left as it was).

#include <span>

#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int kCepstrumMode = 0;
inline constexpr int kHomomorphicMode = 1;
inline constexpr int kLifterLength = 16;

void CepstralSpectrum(const SpectralContext& context, Samples signal, std::span<double, kCepstrumLength> out,
                      int frame_length, int start, int mode, int peak);

}  // namespace voxtrel
