#pragma once
// The frame power spectrum in dB: pre-emphasis, gain, window, fixed-point FFT, table-driven dB.
//
// FrameSpectrumDb(signal, out, N, start, flag, peak):
//   1. Onset boost k (for short frames of the wide-band spectrogram): with the spectrogram's column rate R
//      and its per-column energies E, j = (start − SelStart)·R / SampleRate and s = R / 300 (integer
//      divisions), j raised to s where it is below 1 or below s, so that the previous column j − s is never
//      before the first; k = (E[j] − E[j − s]) / 2 limited to 1 … 4. A column outside the energies gives 1.
//   2. Gain g = K·1500 / (peak·SampleRate·0.0001), K = k when N ≤ SampleRate/100, else 1. A peak of 0 (a
//      silent view) gives g = 0 and so the floor everywhere.
//   3. x[i] = (s[start+i+1] − α·s[start+i])·g for i < N, α = 0.95 (flag 1) or 0.9 (flag 0); zeros up to 512;
//      windowed; X = RealFftFixed(x, 512).
//   4. Floor F = 26 for flag 0; for flag 1, (N < 151 ? 26 : 30) + (SampleRate < 10000 ? 8 : 0).
//   5. out[k] = PowerToDb(|X[k]|², F) for k < 256: dB above the floor, ≥ 0.

#include <span>

#include "dsp/spectral_context.h"

namespace voxtrel {

double OnsetBoost(const SpectralContext& context, int start);
int FrameSpectrumFloorDb(int frame_length, int flag, int sample_rate);

void FrameSpectrumDb(const SpectralContext& context, Samples signal, std::span<double, kSpectrumBins> out,
                     int frame_length, int start, int flag, int peak);

}  // namespace voxtrel
