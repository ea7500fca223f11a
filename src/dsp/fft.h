#pragma once
// Radix-2 transforms in double precision and in 32-bit fixed point, their inverse and real-input forms, a
// table-driven modulus and a table-driven power-to-decibel conversion.
//
// Every transform returns kFftOk and writes into arrays owned by the caller. A size that is not a power of
// two (or is 1) leaves the bit-reverse-ordered copy of the input in the output; a size above kMaxFftSize or
// below 1 is refused (kFftSizeRefused) and nothing is written.
//
// InitSpectralTables() must have run once before the first transform.

#include <cstdint>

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

double Modulus(const Complex& z);
// 10·log10(power) − floor_db, clamped to [0, 140 − floor_db].
double PowerToDb(double power, int floor_db);

}  // namespace voxtrel
