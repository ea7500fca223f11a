#pragma once
// The lookup tables under every transform and every display spectrum, built once by InitSpectralTables()
// at start-up and read-only afterwards.
//
//   TwiddleTable       W[k] = (cos kθ, sin kθ) = e^(−2πik/1024), k = 0 … 511, θ = −π/512 with the system's
//                      π = 3.14159265. Storage holds 1024 entries; the upper half stays zero.
//   FixedTwiddleTable  C[k] = 32768·cos kθ, S[k] = 32768·sin kθ, each truncated toward zero. C, S and W come
//                      from the same angle kθ, computed once per k, so that both arithmetics turn alike.
//   Log10Table         A[i] = log10(1 + 0.0025 i), i < 400;  B[i] = log10(2 + 0.005 i), i < 600;
//                      D[i] = log10(5 + 0.01 i), i < 500 — log10 over [1, 10) in three resolutions.
//   HypotTable         H[i] = sqrt(1 + (i/500)²), i = 0 … 500 — the modulus from the ratio of the parts.
//   kDecadeTable       10¹ … 10¹⁵.     kSizeTable   1, 2, 4, … 1024; the position of n is log2 n.

#include <array>
#include <cstdint>

#include "dsp/complex.h"

namespace voxtrel {

// −3.14159265 / 512: the angle step of the 1024-point circle.
inline constexpr double kTwiddleAngleStep = -0.00613592314453125;
inline constexpr int kTwiddleCount = 512;
inline constexpr int kTwiddleStorage = 1024;
// Fixed-point twiddles and products carry this scale (2^15).
inline constexpr int32_t kFixedOne = 32768;

inline constexpr int kLog10CountA = 400;
inline constexpr int kLog10CountB = 600;
inline constexpr int kLog10CountD = 500;
inline constexpr int kHypotSteps = 500;  // H has kHypotSteps + 1 entries

struct FixedTwiddles {
  std::array<int32_t, kTwiddleCount> c{};
  std::array<int32_t, kTwiddleCount> s{};
};

struct Log10Tables {
  std::array<double, kLog10CountA> a{};
  std::array<double, kLog10CountB> b{};
  std::array<double, kLog10CountD> d{};
};

inline constexpr std::array<double, 15> kDecadeTable = {1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline constexpr std::array<int16_t, 11> kSizeTable = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};

// Fills every table; later calls do nothing.
void InitSpectralTables();

const std::array<Complex, kTwiddleStorage>& TwiddleTable();
const FixedTwiddles& FixedTwiddleTable();
const Log10Tables& Log10Table();
const std::array<double, kHypotSteps + 1>& HypotTable();

}  // namespace voxtrel
