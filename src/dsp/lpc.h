#pragma once
// Linear prediction by the covariance method, and the LPC spectrum of a frame.
//
// Model: x[n] ≈ Σ_{k=1..p} a[k]·x[n−k], fitted over the interval n = p … N−2 (N − p − 1 terms).
//
// LpcCovariance(x, N, p):
//   Φ(i,k) = Σ x[n−i]·x[n−k] (1 ≤ i,k ≤ p), ψ(i) = Σ x[n]·x[n−i], r0 = Σ x[n]², all over that interval. The
//   first row is summed directly; the rest follows from Φ(i+1,k+1) = Φ(i,k) + x[p−1−i]·x[p−1−k]
//   − x[N−2−i]·x[N−2−k] (the product entering the shifted interval added, the one leaving it subtracted).
//   a and the prediction error E come from CholeskySolve.
//
// CholeskySolve(Φ, ψ, p, r0): square-root-free factorisation Φ = L·D·Lᵀ column by column (a division by a
//   diagonal element that is exactly 0 is skipped); forward substitution y = L⁻¹ψ; every diagonal element
//   below 1e-20 (negative ones too) becomes 1e-20, which keeps the solution of a singular system (a frame of
//   equal samples) finite; back substitution a[p] = y[p]/d[p], a[i] = y[i]/d[i] − Σ_{j>i} L[j][i]·a[j].
//   E = r0 − Σ y[k]²/d[k]; a rounding-level negative E of a near-singular system is returned as 0, the least
//   error a least-squares fit can have.
//
// LpcSpectrum(signal, out, N, start, flag, p):
//   1. Order rule: p > 12 below 9000 Hz becomes 12; from 16000 Hz p is 16 whatever was asked; p ≤ 16.
//   2. x[i] = s[start+i+1] − α·s[start+i] for i = 0 … N+15, α as for the frame spectrum; no gain, no window.
//   3. E, a = LpcCovariance(x, N, p).
//   4. Y = RealFft(1, −a[1], …, −a[p], 0, …; 512).
//   5. G = E + 1; floor F = AmplitudePeak·8/SampleRate + 46 (integers) for flag 1, 28 for flag 0.
//   6. out[k] = PowerToDb(G / |Y[k]|², F) for k < 256.
// The spectrogram, the formant view and the frame parameters ask for order 16, the vowel charts for 14.

#include <array>
#include <span>

#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int kMaxLpcOrder = 16;
inline constexpr int kLpcCoefficientSlots = 29;
inline constexpr int kLpcMatrixStride = 17;
inline constexpr double kLpcDiagonalFloor = 1e-20;

// The result of one LPC analysis: a[1] … a[order] meaningful (a[0] is 0), and the prediction error.
struct LpcModel {
  std::array<double, kLpcCoefficientSlots> a{};
  int order = 0;
  double error = 0.0;
};

// Φ(i,k) at phi[i][k] and ψ(i) at psi[i], 1-based (row and entry 0 unused).
using LpcMatrix = std::array<std::array<double, kLpcMatrixStride>, kLpcMatrixStride>;
using LpcVector = std::array<double, kLpcMatrixStride>;

// p is limited to 1 … 16.
double CholeskySolve(const LpcMatrix& phi, const LpcVector& psi, std::span<double, kLpcCoefficientSlots> a,
                     int p, double r0);

// x holds at least N values (those at N−1 and beyond are not read); p is limited to 1 … 16. A frame too short
// for the interval (N ≤ p + 1) gives a = 0 and E = 0.
LpcModel LpcCovariance(std::span<const double> x, int frame_length, int p);

int LpcOrderFor(int requested_order, int sample_rate);
int LpcFloorDb(int flag, int amplitude_peak, int sample_rate);

LpcModel LpcSpectrum(const SpectralContext& context, Samples signal, std::span<double, kSpectrumBins> out,
                     int frame_length, int start, int flag, int requested_order);

}  // namespace voxtrel
