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
//   FixedStageTable    C and S again, as doubles scaled by 2^-15 (exact), stage by stage: the g/2 twiddles
//                      C[j·1024/g], S[j·1024/g] (j < g/2) of the butterfly stage of group size g lie side by
//                      side from g/2 − 1.
//   StageTable         W again, stage by stage as FixedStageTable lays out C and S: cos and sin apart.
//   BitReverseTables   the bit-reversed order of every power-of-two size n from n − 1.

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

inline constexpr int kMaxStageTwiddles = kTwiddleStorage - 1;
inline constexpr int kBitReverseStorage = 2 * kTwiddleStorage - 1;

struct FixedTwiddles {
  std::array<int32_t, kTwiddleCount> c{};
  std::array<int32_t, kTwiddleCount> s{};
};

struct Log10Tables {
  std::array<double, kLog10CountA> a{};
  std::array<double, kLog10CountB> b{};
  std::array<double, kLog10CountD> d{};
  // A, B and D one after the other, for a lookup without a choice between arrays.
  std::array<double, kLog10CountA + kLog10CountB + kLog10CountD> joined{};
};

// Stage twiddles for g = 2 … 1024: 1 + 2 + … + 512 entries.
struct FixedStageTwiddles {
  std::array<double, kMaxStageTwiddles> c{};
  std::array<double, kMaxStageTwiddles> s{};
};
inline constexpr int FixedStageOffset(int group_size) { return group_size / 2 - 1; }
// What FixedStageTable's twiddles are scaled by: the fixed butterfly's division by 32768, done in advance.
inline constexpr double kFixedStageScale = 1.0 / 32768.0;
// W[j·1024/g] = (c, s) for the stage of group size g, from FixedStageOffset(g).
struct StageTwiddles {
  std::array<double, kMaxStageTwiddles> c{};
  std::array<double, kMaxStageTwiddles> s{};
};

inline constexpr std::array<double, 15> kDecadeTable = {1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline constexpr std::array<int16_t, 11> kSizeTable = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};

// Fills every table; later calls do nothing.
void InitSpectralTables();

const std::array<Complex, kTwiddleStorage>& TwiddleTable();
const FixedTwiddles& FixedTwiddleTable();
const FixedStageTwiddles& FixedStageTable();
const StageTwiddles& StageTable();
// rev[0 … n − 1] for a power of two n up to 1024.
const uint16_t* BitReverseTable(int n);
const Log10Tables& Log10Table();
const std::array<double, kHypotSteps + 1>& HypotTable();

}  // namespace voxtrel
