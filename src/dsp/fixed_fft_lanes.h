#pragma once
// The fixed-point real transform carried out in exact doubles, L butterflies at a time: the kernel behind
// RealFftFixed, included by fft.cpp (two lanes, the x86-64 baseline) and by fixed_fft_wide.cpp (four lanes,
// compiled for AVX2 and chosen at run time where the processor has it). The kernel has internal linkage
// (the unnamed namespace), so that its two compilations never meet at link time: the AVX2 one can never be
// picked for the baseline entry.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__AVX__)
#include <immintrin.h>
#endif

#include "dsp/complex.h"
#include "dsp/fft.h"
#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"


namespace voxtrel {

// RealFftFixed of a power-of-two size n ≥ 16 in doubles, two or four lanes; false, with nothing written,
// when the input is too large for the exact path (the caller then takes the integer one).
bool RealFftFixedInDoubles2(const double* x, Complex* out, int n);
bool RealFftFixedInDoubles4(const double* x, Complex* out, int n);
// power[k] = |X[k]|² for k < n/2, X the RealFftFixed of x[0 … length) followed by zeros up to the
// power-of-two size n ≥ 16, in doubles, likewise: false, with nothing written, when the input is too large
// for the exact path.
bool RealFftFixedPowerInDoubles2(const double* x, int length, double* power, int n);
bool RealFftFixedPowerInDoubles4(const double* x, int length, double* power, int n);
// InverseFftFixed of a power-of-two size n ≥ 16 in doubles, likewise.
bool InverseFftFixedInDoubles2(const Complex* x, Complex* out, int n);
bool InverseFftFixedInDoubles4(const Complex* x, Complex* out, int n);

namespace {

// The fixed-point butterflies carried out in doubles. Every value of the transform is an integer and every
// twiddle at most 2^15 in magnitude, so while the values stay below 2^31 each product is below 2^46 and each
// product sum below 2^47: the doubles hold them exactly, and with the twiddles stored already scaled by
// 2^-15 (FixedStageTable) each product and each sum is the integer one scaled by 2^-15, exactly, so that
// cutting off the fraction gives what the integer division gives. A butterfly never lengthens the value it
// turns (the twiddles are truncated, so |t| ≤ |x|), so no value of a transform whose input has an L1 norm below 2^30
// can reach 2^31, and no sum wraps as a 32-bit register would: for such inputs the result is the integer
// transform's to the last bit, with several butterflies at a time. Larger inputs take the integer path.
constexpr double kExactInputNorm = 1073741824.0;  // 2^30

template <int L>
struct Lanes {
  using Values = typename LaneTypes<L>::Values;
  using Ints = typename LaneTypes<L>::Ints;
  using Bits = typename LaneTypes<L>::Bits;

  [[gnu::always_inline]] static Values Load(const double* p) {
    Values v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  [[gnu::always_inline]] static void Store(double* p, Values v) { std::memcpy(p, &v, sizeof v); }
  // Toward zero, for values below 2^31 in magnitude, where a −0 may stand for 0: a butterfly adds its turned
  // value to, and takes it from, a value that is never −0, which gives the same sums.
  [[gnu::always_inline]] static Values WholeOrMinusZero(Values v) { return TowardZero<L>(v); }
  [[gnu::always_inline]] static Values Whole(Values v) {
#if defined(__AVX__)
    // Adding +0 turns the −0 that the four-lane rounding leaves of a small negative fraction into the integer
    // path's 0 and leaves all else as it is.
    if constexpr (L == 4) return TowardZero<L>(v) + 0.0;
#endif
    return TowardZero<L>(v);
  }
  [[gnu::always_inline]] static Values Abs(Values v) { return (Values)((Bits)v & INT64_MAX); }
  [[gnu::always_inline]] static Values Reversed(Values v) {
    if constexpr (L == 2) {
      return __builtin_shufflevector(v, v, 1, 0);
    } else {
      return __builtin_shufflevector(v, v, 3, 2, 1, 0);
    }
  }
  // Interleaved (re, im) pairs of the first and of the second half of the lanes.
  [[gnu::always_inline]] static Values PairsLow(Values re, Values im) {
    if constexpr (L == 2) {
      return __builtin_shufflevector(re, im, 0, 2);
    } else {
      return __builtin_shufflevector(re, im, 0, 4, 1, 5);
    }
  }
  [[gnu::always_inline]] static Values PairsHigh(Values re, Values im) {
    if constexpr (L == 2) {
      return __builtin_shufflevector(re, im, 1, 3);
    } else {
      return __builtin_shufflevector(re, im, 2, 6, 3, 7);
    }
  }
  [[gnu::always_inline]] static double Sum(Values v) {
    double sum = 0.0;
    for (int i = 0; i < L; ++i) sum += v[i];
    return sum;
  }
};

inline double Whole(double v) { return static_cast<double>(static_cast<int64_t>(v)); }

// The stages of group sizes 2 and 4.
template <int L>
[[gnu::always_inline]] inline void FirstTwoStagesInDoubles(double* re, double* im, int n) {
  using V = Lanes<L>;
  using Values = typename V::Values;
  const FixedStageTwiddles& table = FixedStageTable();
  const double c1 = table.c[FixedStageOffset(4) + 1], s1 = table.s[FixedStageOffset(4) + 1];
  if constexpr (L == 4) {
    // Group sizes 2 and 4 on the four values z[b … b+3] of one vector. a − x is a + (−x) to the bit, so the
    // differences are sums with the sign bit flipped; the values that W[0] = 1 turns are turned by (1, 0), the
    // scaled (32768, 0), which gives each back exactly (x·1 ± 0 is x), so that all four lanes take the same
    // steps.
    using Bits = typename V::Bits;
    const Bits odd_lanes = {0, INT64_MIN, 0, INT64_MIN};
    const Bits high_lanes = {0, 0, INT64_MIN, INT64_MIN};
    const Values c = {1.0, c1, 1.0, c1};
    const Values s = {0.0, s1, 0.0, s1};
    for (int b = 0; b < n; b += 4) {
      const Values z_re = V::Load(re + b), z_im = V::Load(im + b);
      const Values u_re = __builtin_shufflevector(z_re, z_re, 0, 0, 2, 2) +
                          (Values)((Bits)__builtin_shufflevector(z_re, z_re, 1, 1, 3, 3) ^ odd_lanes);
      const Values u_im = __builtin_shufflevector(z_im, z_im, 0, 0, 2, 2) +
                          (Values)((Bits)__builtin_shufflevector(z_im, z_im, 1, 1, 3, 3) ^ odd_lanes);
      const Values a_re = __builtin_shufflevector(u_re, u_re, 0, 1, 0, 1);
      const Values a_im = __builtin_shufflevector(u_im, u_im, 0, 1, 0, 1);
      const Values x_re = __builtin_shufflevector(u_re, u_re, 2, 3, 2, 3);
      const Values x_im = __builtin_shufflevector(u_im, u_im, 2, 3, 2, 3);
      const Values t_re = V::Whole(x_re * c - x_im * s);
      const Values t_im = V::Whole(x_im * c + x_re * s);
      V::Store(re + b, a_re + (Values)((Bits)t_re ^ high_lanes));
      V::Store(im + b, a_im + (Values)((Bits)t_im ^ high_lanes));
    }
  } else {
    // Group size 2: the one twiddle is W[0] = 1, which turns x into itself.
    for (int b = 0; b < n; b += 2) {
      const double a_re = re[b], a_im = im[b], x_re = re[b + 1], x_im = im[b + 1];
      re[b + 1] = a_re - x_re;
      im[b + 1] = a_im - x_im;
      re[b] = a_re + x_re;
      im[b] = a_im + x_im;
    }
    // Group size 4: W[0] and W[256].
    for (int b = 0; b < n; b += 4) {
      {
        const double a_re = re[b], a_im = im[b], x_re = re[b + 2], x_im = im[b + 2];
        re[b + 2] = a_re - x_re;
        im[b + 2] = a_im - x_im;
        re[b] = a_re + x_re;
        im[b] = a_im + x_im;
      }
      const double a_re = re[b + 1], a_im = im[b + 1], x_re = re[b + 3], x_im = im[b + 3];
      const double t_re = Whole(x_re * c1 - x_im * s1);
      const double t_im = Whole(x_im * c1 + x_re * s1);
      re[b + 3] = a_re - t_re;
      im[b + 3] = a_im - t_im;
      re[b + 1] = a_re + t_re;
      im[b + 1] = a_im + t_im;
    }
  }
}

// One butterfly of the later stages, L at a time: t = x turned by (c, s) and cut toward zero; a + t to lo,
// a − t to hi.
template <int L>
[[gnu::always_inline]] inline void Butterfly(typename Lanes<L>::Values a_re, typename Lanes<L>::Values a_im,
                                             typename Lanes<L>::Values x_re, typename Lanes<L>::Values x_im,
                                             typename Lanes<L>::Values c, typename Lanes<L>::Values s,
                                             double* lo_re, double* lo_im, double* hi_re, double* hi_im) {
  using V = Lanes<L>;
  const auto t_re = V::WholeOrMinusZero(x_re * c - x_im * s);
  const auto t_im = V::WholeOrMinusZero(x_im * c + x_re * s);
  V::Store(hi_re, a_re - t_re);
  V::Store(hi_im, a_im - t_im);
  V::Store(lo_re, a_re + t_re);
  V::Store(lo_im, a_im + t_im);
}

// The stages of group sizes 2^first … n, first ≥ 3.
template <int L>
[[gnu::always_inline]] inline void LaterStagesInDoubles(double* re, double* im, int n, int first = 3) {
  using V = Lanes<L>;
  int stages = 0;
  while ((1 << stages) < n) ++stages;  // n is a power of two
  const FixedStageTwiddles& table = FixedStageTable();
  for (int stage = first; stage <= stages; ++stage) {
    const int g = kSizeTable[stage];
    const int half = g / 2;
    const double* cos_row = table.c.data() + FixedStageOffset(g);
    const double* sin_row = table.s.data() + FixedStageOffset(g);
    for (int b = 0; b < n; b += g) {
      double* lo_re = re + b;
      double* lo_im = im + b;
      double* hi_re = lo_re + half;
      double* hi_im = lo_im + half;
      for (int j = 0; j < half; j += L) {
        Butterfly<L>(V::Load(lo_re + j), V::Load(lo_im + j), V::Load(hi_re + j), V::Load(hi_im + j),
                     V::Load(cos_row + j), V::Load(sin_row + j), lo_re + j, lo_im + j, hi_re + j, hi_im + j);
      }
    }
  }
}

template <int L>
[[gnu::always_inline]] inline void ButterfliesInDoubles(double* re, double* im, int n) {
  FirstTwoStagesInDoubles<L>(re, im, n);
  LaterStagesInDoubles<L>(re, im, n);
}

// The halves of the real transform's bins k … k+L−1 (k < h): X[k] = even + t, X[k+h] = even − t. Where only
// the bins' squares are wanted (kSquared), a −0 may stand for 0 throughout: sums, products and squares of
// such values are those of the integers.
template <int L>
struct SplitBins {
  typename Lanes<L>::Values even_re, even_im, t_re, t_im;
};
template <int L, bool kSquared = false>
[[gnu::always_inline]] inline SplitBins<L> SplitInDoubles(const double* z_re, const double* z_im, int k, int h,
                                                          const double* cos_row, const double* sin_row) {
  using V = Lanes<L>;
  using Values = typename V::Values;
  const auto whole = [](Values v) { return kSquared ? V::WholeOrMinusZero(v) : V::Whole(v); };
  const Values a_re = V::Load(z_re + k), a_im = V::Load(z_im + k);
  // z[h − k − j] for the lanes j.
  const Values b_re = V::Reversed(V::Load(z_re + h - k - (L - 1)));
  const Values b_im = V::Reversed(V::Load(z_im + h - k - (L - 1)));
  SplitBins<L> bins;
  bins.even_re = whole((a_re + b_re) * 0.5);
  bins.even_im = whole((a_im - b_im) * 0.5);
  const Values odd_re = whole((a_im + b_im) * 0.5);
  const Values odd_im = whole((b_re - a_re) * 0.5);
  const Values c = V::Load(cos_row + k), s = V::Load(sin_row + k);
  bins.t_re = whole(odd_re * c - odd_im * s);
  bins.t_im = whole(odd_im * c + odd_re * s);
  return bins;
}

// z = the pairs (x[2m], x[2m+1]) of the h = n/2 packed values in bit-reversed order, truncated toward zero;
// false when their L1 norm is too large for the exact path (a NaN or an infinity fails the test too). The
// norm is checked first, so that no conversion sees a value out of its range.
template <int L>
[[gnu::always_inline]] inline bool PackInDoubles(const double* x, double* z_re, double* z_im, int h) {
  using V = Lanes<L>;
  using Values = typename V::Values;
  const uint16_t* rev = BitReverseTable(h);
  for (int i = 0; i < h; ++i) {
    z_re[i] = x[2 * rev[i]];
    z_im[i] = x[2 * rev[i] + 1];
  }
  Values norm = {};
  for (int i = 0; i < h; i += L) norm += V::Abs(V::Load(z_re + i)) + V::Abs(V::Load(z_im + i));
  if (!(V::Sum(norm) < kExactInputNorm)) return false;
  for (int i = 0; i < h; i += L) {
    V::Store(z_re + i, V::Whole(V::Load(z_re + i)));
    V::Store(z_im + i, V::Whole(V::Load(z_im + i)));
  }
  return true;
}

// RealFftFixed in doubles (see ButterfliesInDoubles) for a power-of-two size n ≥ 16; false, with nothing
// written, when the input is too large for it.
template <int L>
[[gnu::always_inline]] inline bool RealFftFixedInDoubles(const double* x, Complex* out, int n) {
  using V = Lanes<L>;
  using Values = typename V::Values;
  const int h = n / 2;
  alignas(64) double z_re[kMaxFftSize / 2 + L];
  alignas(64) double z_im[kMaxFftSize / 2 + L];
  if (!PackInDoubles<L>(x, z_re, z_im, h)) return false;
  ButterfliesInDoubles<L>(z_re, z_im, h);
  z_re[h] = z_re[0];
  z_im[h] = z_im[0];
  // W[k·1024/n] for k < n/2 are the twiddles of the stage of group size n.
  const double* cos_row = FixedStageTable().c.data() + FixedStageOffset(n);
  const double* sin_row = FixedStageTable().s.data() + FixedStageOffset(n);
  double* bins = reinterpret_cast<double*>(out);  // Complex is two doubles, re then im
  for (int k = 0; k < h; k += L) {
    const SplitBins<L> b = SplitInDoubles<L>(z_re, z_im, k, h, cos_row, sin_row);
    const Values sum_re = b.even_re + b.t_re, sum_im = b.even_im + b.t_im;
    const Values difference_re = b.even_re - b.t_re, difference_im = b.even_im - b.t_im;
    V::Store(bins + 2 * k, V::PairsLow(sum_re, sum_im));
    V::Store(bins + 2 * k + L, V::PairsHigh(sum_re, sum_im));
    V::Store(bins + 2 * (k + h), V::PairsLow(difference_re, difference_im));
    V::Store(bins + 2 * (k + h) + L, V::PairsHigh(difference_re, difference_im));
  }
  return true;
}

// RealFftFixedPowerInDoubles: the packing and the stages of RealFftFixedInDoubles, and of the last step only
// the bins below h, squared. A frame of at most n/4 values (an LTA frame is 5 ms in a 512-point transform up
// to 25.6 kHz) has nonzero packed values only at m < h/4, so each group of eight after the third stage
// holds the transform of two values, z[r] and z[r + h/8], and nothing else: the first two stages leave
// each of them four times over (adding a zero, or turning one by W[0] or W[256], changes nothing), and the
// third is then the one butterfly of the two. Those three stages are written from the packed values, with
// the third stage's own operations, and not computed over the zeros.
template <int L>
[[gnu::always_inline]] inline bool RealFftFixedPowerInDoubles(const double* x, int length, double* power, int n) {
  using V = Lanes<L>;
  using Values = typename V::Values;
  const int h = n / 2;
  alignas(64) double z_re[kMaxFftSize / 2 + L];
  alignas(64) double z_im[kMaxFftSize / 2 + L];
  if (length <= h / 2) {
    // Partial sums side by side (one chain of additions would be long): the test has a factor 2 to spare.
    Values sums = {};
    int i = 0;
    for (; i + L <= length; i += L) sums += V::Abs(V::Load(x + i));
    double norm = V::Sum(sums);
    for (; i < length; ++i) norm += std::fabs(x[i]);
    if (!(norm < kExactInputNorm)) return false;
    const int quarter = h / 4, eighth = h / 8;
    double packed_re[kMaxFftSize / 8];
    double packed_im[kMaxFftSize / 8];
    for (int m = 0; m < quarter; ++m) {
      packed_re[m] = 2 * m < length ? Whole(x[2 * m]) : 0.0;
      packed_im[m] = 2 * m + 1 < length ? Whole(x[2 * m + 1]) : 0.0;
    }
    constexpr int kGroup = 8;
    const double* cos_row = FixedStageTable().c.data() + FixedStageOffset(kGroup);
    const double* sin_row = FixedStageTable().s.data() + FixedStageOffset(kGroup);
    const uint16_t* rev = BitReverseTable(eighth);
    for (int p = 0; p < eighth; ++p) {
      const int r = rev[p];
      const Values a_re = Values{} + packed_re[r], a_im = Values{} + packed_im[r];
      const Values x_re = Values{} + packed_re[r + eighth], x_im = Values{} + packed_im[r + eighth];
      double* lo_re = z_re + kGroup * p;
      double* lo_im = z_im + kGroup * p;
      for (int j = 0; j < kGroup / 2; j += L) {
        Butterfly<L>(a_re, a_im, x_re, x_im, V::Load(cos_row + j), V::Load(sin_row + j), lo_re + j, lo_im + j,
                     lo_re + kGroup / 2 + j, lo_im + kGroup / 2 + j);
      }
    }
    LaterStagesInDoubles<L>(z_re, z_im, h, 4);
  } else {
    alignas(64) double padded[kMaxFftSize];
    std::memcpy(padded, x, sizeof(double) * static_cast<size_t>(length));
    std::memset(padded + length, 0, sizeof(double) * static_cast<size_t>(n - length));
    if (!PackInDoubles<L>(padded, z_re, z_im, h)) return false;
    ButterfliesInDoubles<L>(z_re, z_im, h);
  }
  z_re[h] = z_re[0];
  z_im[h] = z_im[0];
  const double* cos_row = FixedStageTable().c.data() + FixedStageOffset(n);
  const double* sin_row = FixedStageTable().s.data() + FixedStageOffset(n);
  for (int k = 0; k < h; k += L) {
    const SplitBins<L> b = SplitInDoubles<L, true>(z_re, z_im, k, h, cos_row, sin_row);
    const Values re = b.even_re + b.t_re, im = b.even_im + b.t_im;
    V::Store(power + k, re * re + im * im);
  }
  return true;
}

// InverseFftFixed in doubles for a power-of-two size n ≥ 16; false, with nothing written, when the input is
// too large for it. The butterflies' inputs are never −0 (Whole, and 0 − v for the negated part), nor are the
// quotients by n (exact for a power of two) once cut toward zero and negated the same way: the integers' 0.
template <int L>
[[gnu::always_inline]] inline bool InverseFftFixedInDoubles(const Complex* x, Complex* out, int n) {
  using V = Lanes<L>;
  using Values = typename V::Values;
  const uint16_t* rev = BitReverseTable(n);
  const double* parts = reinterpret_cast<const double*>(x);  // Complex is two doubles, re then im
  Values norm = {};
  for (int i = 0; i < 2 * n; i += L) norm += V::Abs(V::Load(parts + i));
  if (!(V::Sum(norm) < kExactInputNorm)) return false;
  alignas(64) double z_re[kMaxFftSize];
  alignas(64) double z_im[kMaxFftSize];
  for (int i = 0; i < n; ++i) {
    z_re[i] = Whole(x[rev[i]].re);
    z_im[i] = 0.0 - Whole(x[rev[i]].im);
  }
  ButterfliesInDoubles<L>(z_re, z_im, n);
  const double inverse_n = 1.0 / n;  // exact: n is a power of two
  double* bins = reinterpret_cast<double*>(out);
  for (int k = 0; k < n; k += L) {
    const Values re = V::Whole(V::Load(z_re + k) * inverse_n);
    const Values im = 0.0 - V::Whole(V::Load(z_im + k) * inverse_n);
    V::Store(bins + 2 * k, V::PairsLow(re, im));
    V::Store(bins + 2 * k + L, V::PairsHigh(re, im));
  }
  return true;
}

}  // namespace
}  // namespace voxtrel
