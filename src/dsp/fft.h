#pragma once
// Radix-2 transforms in double precision and in 32-bit fixed point, their inverse and real-input forms, a
// table-driven modulus and a table-driven power-to-decibel conversion.
//
// Forward transform (Fft; FftFixed step for step the same), X[k] = Σ x[m]·e^(−2πikm/n), unscaled:
//   1. bit-reverse table for n: rev[0] = 0, rev[1] = n/2, rev[2k] = rev[k]/2, rev[2k+1] = rev[k]/2 + n/2;
//   2. out[i] = in[rev[i]];
//   3. n not a power of two, or n = 1: stop — the output is the reordered copy;
//   4. stages g = 2, 4, … n, twiddle step s = 1024/g: for each group b and j < g/2, w = W[j·s],
//      t = w·out[b+j+g/2], out[b+j+g/2] = out[b+j] − t, out[b+j] = out[b+j] + t.
// The fixed butterfly uses C[j·s], S[j·s]: t = (x·(C + iS)) / 32768, each product sum formed in 64 bits and
// divided with truncation toward zero, so that speech-scale spectra cannot overflow.
//
// InverseFft: conjugate x in place, Fft, out = conj(result)/n.
// InverseFftFixed: re → trunc re, im → −trunc im, FftFixed, out = (re/n, −(im/n)) by integer division.
// RealFft (n even, h = n/2): z[k] = (x[2k], x[2k+1]); Z = Fft(z, h); Z[h] = Z[0];
//   E = (Z[k] + conj Z[h−k])/2, O = (Z[k] − conj Z[h−k])/(2i); t = W[k·1024/n]·O; X[k] = E + t; X[k+h] = E − t.
// RealFftFixed: the same with the packed values truncated to integers, FftFixed as core, the halvings as
// integer divisions and t through the fixed twiddles. For a power-of-two size from 16 whose input has an
// L1 norm below 2^30 (every display frame and LTA frame) the same integer arithmetic is carried out in
// doubles, which hold all its values exactly, two or (with AVX2) four butterflies at a time; the result is
// the integer transform's to the last bit (fixed_fft_lanes.h says why). InverseFftFixed takes the same exact
// path for such sizes and inputs (every cepstrum's). Other inputs take the integer path.
// RealFft of a power-of-two size from 16 runs two or four butterflies at a time (float_fft_lanes.h), each
// value through the same operations in the same order, and the batch PowerToDb likewise (db_lanes.h): the
// results are those of the steps above to the bit.
//
// Every transform returns kFftOk and writes into arrays owned by the caller; in and out must not overlap. A
// size that is not a power of two (or is 1) leaves the bit-reverse-ordered copy of the input in the output; a
// size above kMaxFftSize or below 1 (for the real forms: an odd size) is refused (kFftSizeRefused) and
// nothing is written. Work arrays live on the stack; nothing is allocated.
//
// InitSpectralTables() must have run once before the first transform.

#include <cstdint>
#include <span>

#include "dsp/complex.h"

namespace voxtrel {

inline constexpr int kMaxFftSize = 1024;
inline constexpr int kFftOk = 0;
inline constexpr int kFftSizeRefused = -1;

void InitSpectralTables();

int Fft(const Complex* in, Complex* out, int n);
int FftFixed(const int32_t* in_re, const int32_t* in_im, int32_t* out_re, int32_t* out_im, int n);
// out = conj(Fft(conj x)) / n; x is used as work space and holds conj x afterwards.
int InverseFft(Complex* x, Complex* out, int n);
int InverseFftFixed(const Complex* x, Complex* out, int n);
// All n bins of the DFT of a real sequence (n even).
int RealFft(const double* x, Complex* out, int n);
int RealFftFixed(const double* x, Complex* out, int n);
// power[k] = re² + im² of RealFftFixed's bin k for k < n/2, of x[0 … length) followed by zeros up to n
// (0 ≤ length ≤ n): what a frame's power spectrum needs, without the upper half and, for a frame of at most
// n/4 values, without computing the first two stages over the zeros. Refused like RealFftFixed, and for a
// length outside [0, n].
int RealFftFixedPower(const double* x, int length, double* power, int n);

// max(|re|, |im|)·H[round(500·min/max)]; 0 for 0.
double Modulus(const Complex& z);
// out[k] = Modulus(z[k]) for every value both hold.
void Modulus(std::span<const Complex> z, std::span<double> out);
// 10·log10(power) − floor_db, clamped to [0, 140 − floor_db]: power is clamped to [1, 1e14] first.
double PowerToDb(double power, int floor_db);
// out[k] = PowerToDb(power[k], floor_db) for every bin both hold.
void PowerToDb(std::span<const double> power, std::span<double> out, int floor_db);

}  // namespace voxtrel
