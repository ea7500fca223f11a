#include "dsp/fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/db_lanes.h"
#include "dsp/fixed_fft_lanes.h"
#include "dsp/float_fft_lanes.h"
#include "dsp/modulus_lanes.h"
#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"

namespace voxtrel {
namespace {

using db_lanes::kPowerCeiling;

bool SizeAccepted(int n) { return n >= 1 && n <= kMaxFftSize; }

// Index of W[k·1024/n] for the real transforms' final turn. For a power of two the quotient is a fixed
// step, which spares an integer division per bin; other sizes keep the exact quotient.
struct TwiddleIndex {
  explicit TwiddleIndex(int n) : n_(n), step_(kMaxFftSize % n == 0 ? kMaxFftSize / n : 0) {}
  int operator()(int k) const { return step_ != 0 ? k * step_ : k * kMaxFftSize / n_; }

 private:
  int n_;
  int step_;
};

// rev[0] = 0, rev[1] = n/2, rev[2k] = rev[k]/2, rev[2k+1] = rev[k]/2 + n/2. The loop runs while 2k < n, which
// for even n is k = 1 … n/2 − 1, and for an odd n also fills the last index, so that no entry is left
// undefined. Every entry is below n.
void BuildBitReverse(uint16_t* rev, int n) {
  const int half = n / 2;
  rev[0] = 0;
  if (n == 1) return;
  rev[1] = static_cast<uint16_t>(half);
  for (int k = 1; 2 * k < n; ++k) {
    rev[2 * k] = static_cast<uint16_t>(rev[k] / 2);
    if (2 * k + 1 < n) rev[2 * k + 1] = static_cast<uint16_t>(rev[k] / 2 + half);
  }
}

// The position of n in the size table, which is the number of butterfly stages; 0 when n is 1 or not a power
// of two, so that the caller keeps the reordered copy.
int StageCount(int n) {
  for (int p = 0; p < static_cast<int>(kSizeTable.size()); ++p) {
    if (kSizeTable[p] == n) return p;
  }
  return 0;
}

void Butterflies(Complex* out, int n) {
  const int stages = StageCount(n);
  const Complex* w = TwiddleTable().data();
  for (int stage = 1; stage <= stages; ++stage) {
    const int g = kSizeTable[stage];
    const int half = g / 2;
    const int step = kMaxFftSize / g;
    for (int b = 0; b < n; b += g) {
      Complex* lo = out + b;
      Complex* hi = lo + half;
      for (int j = 0; j < half; ++j) {
        const Complex a = lo[j];
        const Complex t = w[j * step] * hi[j];
        hi[j] = a - t;
        lo[j] = a + t;
      }
    }
  }
}

// (re·c − im·s) / 32768 and (im·c + re·s) / 32768 with the products in 64 bits: samples scaled to a few
// thousand grow past 2^16 within a few stages, where a 32-bit product would overflow. Integer division
// truncates toward zero.
inline int32_t FixedTurnRe(int64_t re, int64_t im, int64_t c, int64_t s) {
  return static_cast<int32_t>((re * c - im * s) / kFixedOne);
}
inline int32_t FixedTurnIm(int64_t re, int64_t im, int64_t c, int64_t s) {
  return static_cast<int32_t>((im * c + re * s) / kFixedOne);
}

// Sums in 64 bits, narrowed modulo 2^32 like the 32-bit registers they stand for (never undefined).
inline int32_t Add32(int64_t a, int64_t b) { return static_cast<int32_t>(a + b); }
inline int32_t Sub32(int64_t a, int64_t b) { return static_cast<int32_t>(a - b); }

void ButterfliesFixed(int32_t* re, int32_t* im, int n) {
  const int stages = StageCount(n);
  const int32_t* cos_table = FixedTwiddleTable().c.data();
  const int32_t* sin_table = FixedTwiddleTable().s.data();
  for (int stage = 1; stage <= stages; ++stage) {
    const int g = kSizeTable[stage];
    const int half = g / 2;
    const int step = kMaxFftSize / g;
    // The butterflies of a stage are independent: taking them twiddle by twiddle gives the same values
    // and loads each twiddle once.
    for (int j = 0; j < half; ++j) {
      const int32_t c = cos_table[j * step];
      const int32_t s = sin_table[j * step];
      // The twiddles 1 and −i turn x exactly ((x·32768)/32768 = x): the first two stages and the first
      // butterfly of every stage need no products. The values are those of the general butterfly.
      if (c == kFixedOne && s == 0) {
        for (int lo = j; lo < n; lo += g) {
          const int hi = lo + half;
          const int32_t a_re = re[lo], a_im = im[lo];
          const int32_t x_re = re[hi], x_im = im[hi];
          re[hi] = Sub32(a_re, x_re);
          im[hi] = Sub32(a_im, x_im);
          re[lo] = Add32(a_re, x_re);
          im[lo] = Add32(a_im, x_im);
        }
        continue;
      }
      if (c == 0 && s == -kFixedOne) {
        for (int lo = j; lo < n; lo += g) {
          const int hi = lo + half;
          const int32_t a_re = re[lo], a_im = im[lo];
          const int32_t t_re = im[hi];
          const int32_t t_im = Sub32(0, re[hi]);
          re[hi] = Sub32(a_re, t_re);
          im[hi] = Sub32(a_im, t_im);
          re[lo] = Add32(a_re, t_re);
          im[lo] = Add32(a_im, t_im);
        }
        continue;
      }
      for (int lo = j; lo < n; lo += g) {
        const int hi = lo + half;
        const int32_t a_re = re[lo], a_im = im[lo];
        const int32_t x_re = re[hi], x_im = im[hi];
        const int32_t t_re = FixedTurnRe(x_re, x_im, c, s);
        const int32_t t_im = FixedTurnIm(x_re, x_im, c, s);
        re[hi] = Sub32(a_re, t_re);
        im[hi] = Sub32(a_im, t_im);
        re[lo] = Add32(a_re, t_re);
        im[lo] = Add32(a_im, t_im);
      }
    }
  }
}

}  // namespace

bool RealFftFixedInDoubles2(const double* x, Complex* out, int n) { return RealFftFixedInDoubles<2>(x, out, n); }
bool RealFftFixedPowerInDoubles2(const double* x, int length, double* power, int n) {
  return RealFftFixedPowerInDoubles<2>(x, length, power, n);
}
bool InverseFftFixedInDoubles2(const Complex* x, Complex* out, int n) {
  return InverseFftFixedInDoubles<2>(x, out, n);
}

namespace {

constexpr int kSmallestDoublePathSize = 16;  // the vector stages start at group size 8

// Chosen once, for the processor the program runs on.
bool RealFftFixedFast(const double* x, Complex* out, int n) {
  return UseFourLanes() ? RealFftFixedInDoubles4(x, out, n) : RealFftFixedInDoubles2(x, out, n);
}
bool RealFftFixedPowerFast(const double* x, int length, double* power, int n) {
  return UseFourLanes() ? RealFftFixedPowerInDoubles4(x, length, power, n)
                        : RealFftFixedPowerInDoubles2(x, length, power, n);
}
bool InverseFftFixedFast(const Complex* x, Complex* out, int n) {
  return UseFourLanes() ? InverseFftFixedInDoubles4(x, out, n) : InverseFftFixedInDoubles2(x, out, n);
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

int Fft(const Complex* in, Complex* out, int n) {
  if (!SizeAccepted(n)) return kFftSizeRefused;
  uint16_t rev[kMaxFftSize];
  BuildBitReverse(rev, n);
  for (int i = 0; i < n; ++i) out[i] = in[rev[i]];
  Butterflies(out, n);
  return kFftOk;
}

int FftFixed(const int32_t* in_re, const int32_t* in_im, int32_t* out_re, int32_t* out_im, int n) {
  if (!SizeAccepted(n)) return kFftSizeRefused;
  uint16_t rev[kMaxFftSize];
  BuildBitReverse(rev, n);
  for (int i = 0; i < n; ++i) {
    out_re[i] = in_re[rev[i]];
    out_im[i] = in_im[rev[i]];
  }
  ButterfliesFixed(out_re, out_im, n);
  return kFftOk;
}

int InverseFft(Complex* x, Complex* out, int n) {
  if (!SizeAccepted(n)) return kFftSizeRefused;
  for (int i = 0; i < n; ++i) x[i] = x[i].Conj();
  Fft(x, out, n);
  for (int k = 0; k < n; ++k) out[k] = Complex(out[k].re / n, -out[k].im / n);
  return kFftOk;
}

int InverseFftFixed(const Complex* x, Complex* out, int n) {
  if (!SizeAccepted(n)) return kFftSizeRefused;
  if (IsPowerOfTwo(n) && n >= kSmallestDoublePathSize && InverseFftFixedFast(x, out, n)) return kFftOk;
  int32_t in_re[kMaxFftSize];
  int32_t in_im[kMaxFftSize];
  int32_t out_re[kMaxFftSize];
  int32_t out_im[kMaxFftSize];
  for (int i = 0; i < n; ++i) {
    in_re[i] = static_cast<int32_t>(x[i].re);
    in_im[i] = -static_cast<int32_t>(x[i].im);
  }
  FftFixed(in_re, in_im, out_re, out_im, n);
  for (int k = 0; k < n; ++k) out[k] = Complex(out_re[k] / n, -(out_im[k] / n));
  return kFftOk;
}

void RealFftInLanes2(const double* x, Complex* out, int n) { float_lanes::RealFft<2>(x, out, n); }

int RealFft(const double* x, Complex* out, int n) {
  if (!SizeAccepted(n) || n % 2 != 0) return kFftSizeRefused;
  if (IsPowerOfTwo(n) && n >= kSmallestDoublePathSize) {
    if (UseFourLanes()) {
      RealFftInLanes4(x, out, n);
    } else {
      RealFftInLanes2(x, out, n);
    }
    return kFftOk;
  }
  const int h = n / 2;
  // Z = Fft of the packed pairs z[k] = (x[2k], x[2k+1]), the packing done in bit-reversed order; one more
  // entry for Z[h] = Z[0].
  uint16_t rev[kMaxFftSize / 2];
  BuildBitReverse(rev, h);
  Complex z[kMaxFftSize / 2 + 1];
  for (int i = 0; i < h; ++i) z[i] = Complex(x[2 * rev[i]], x[2 * rev[i] + 1]);
  Butterflies(z, h);
  z[h] = z[0];

  const Complex* w = TwiddleTable().data();
  const TwiddleIndex twiddle_index(n);
  for (int k = 0; k < h; ++k) {
    const Complex a = z[k];
    const Complex b = z[h - k];
    const Complex even((a.re + b.re) / 2, (a.im - b.im) / 2);
    const Complex odd((a.im + b.im) / 2, (b.re - a.re) / 2);
    const Complex t = w[twiddle_index(k)] * odd;
    out[k] = even + t;
    out[k + h] = even - t;
  }
  return kFftOk;
}

int RealFftFixed(const double* x, Complex* out, int n) {
  if (!SizeAccepted(n) || n % 2 != 0) return kFftSizeRefused;
  if (IsPowerOfTwo(n) && n >= kSmallestDoublePathSize && RealFftFixedFast(x, out, n)) return kFftOk;
  const int h = n / 2;
  uint16_t rev[kMaxFftSize / 2];
  BuildBitReverse(rev, h);
  int32_t z_re[kMaxFftSize / 2 + 1];
  int32_t z_im[kMaxFftSize / 2 + 1];
  for (int i = 0; i < h; ++i) {
    z_re[i] = static_cast<int32_t>(x[2 * rev[i]]);
    z_im[i] = static_cast<int32_t>(x[2 * rev[i] + 1]);
  }
  ButterfliesFixed(z_re, z_im, h);
  z_re[h] = z_re[0];
  z_im[h] = z_im[0];

  const int32_t* cos_table = FixedTwiddleTable().c.data();
  const int32_t* sin_table = FixedTwiddleTable().s.data();
  const TwiddleIndex twiddle_index(n);
  for (int k = 0; k < h; ++k) {
    const int64_t a_re = z_re[k], a_im = z_im[k];
    const int64_t b_re = z_re[h - k], b_im = z_im[h - k];
    const int64_t even_re = (a_re + b_re) / 2;
    const int64_t even_im = (a_im - b_im) / 2;
    const int64_t odd_re = (a_im + b_im) / 2;
    const int64_t odd_im = (b_re - a_re) / 2;
    const int index = twiddle_index(k);
    const int32_t t_re = FixedTurnRe(odd_re, odd_im, cos_table[index], sin_table[index]);
    const int32_t t_im = FixedTurnIm(odd_re, odd_im, cos_table[index], sin_table[index]);
    out[k] = Complex(static_cast<double>(even_re + t_re), static_cast<double>(even_im + t_im));
    out[k + h] = Complex(static_cast<double>(even_re - t_re), static_cast<double>(even_im - t_im));
  }
  return kFftOk;
}

int RealFftFixedPower(const double* x, int length, double* power, int n) {
  if (!SizeAccepted(n) || n % 2 != 0 || length < 0 || length > n) return kFftSizeRefused;
  if (IsPowerOfTwo(n) && n >= kSmallestDoublePathSize && RealFftFixedPowerFast(x, length, power, n)) return kFftOk;
  double padded[kMaxFftSize] = {};
  std::copy(x, x + length, padded);
  Complex spectrum[kMaxFftSize];
  RealFftFixed(padded, spectrum, n);
  for (int k = 0; k < n / 2; ++k) power[k] = spectrum[k].re * spectrum[k].re + spectrum[k].im * spectrum[k].im;
  return kFftOk;
}

double Modulus(const Complex& z) {
  const double a = std::fabs(z.re);
  const double b = std::fabs(z.im);
  if (a == 0.0 && b == 0.0) return 0.0;
  const double m = std::max(a, b);
  const double r = std::min(a, b) / m;
  // A NaN part, or two infinite ones, has no ratio to look up; let it show through.
  if (!(r <= 1.0)) return a + b;
  return m * HypotTable()[static_cast<int>(kHypotSteps * r + 0.5)];
}

void ModulusLanes2(const Complex* z, double* out, size_t n) { modulus_lanes::Modulus<2>(z, out, n); }

void Modulus(std::span<const Complex> z, std::span<double> out) {
  const size_t n = std::min(z.size(), out.size());
  const bool wide = UseFourLanes();
  const size_t vectored = n - n % (wide ? 4 : 2);
  if (wide) {
    ModulusLanes4(z.data(), out.data(), vectored);
  } else {
    ModulusLanes2(z.data(), out.data(), vectored);
  }
  for (size_t k = vectored; k < n; ++k) out[k] = Modulus(z[k]);
}

namespace {

// The number of decades 10¹ … 10¹⁵ at or below 2^e, for the exponents e = 0 … 46 of the powers 1 … 10¹⁴.
constexpr int kLargestExponent = 46;
constexpr std::array<int8_t, kLargestExponent + 1> kDecadesBelowOctave = [] {
  std::array<int8_t, kLargestExponent + 1> below{};
  double octave = 1.0;
  for (int e = 0; e <= kLargestExponent; ++e, octave *= 2.0) {
    int8_t d = 0;
    while (d < static_cast<int8_t>(kDecadeTable.size()) && kDecadeTable[static_cast<size_t>(d)] <= octave) ++d;
    below[static_cast<size_t>(e)] = d;
  }
  return below;
}();
// 10^d for d = 0 … 15: dividing by 10⁰ leaves the mantissa as it is.
constexpr std::array<double, 16> kDecadeDivisor = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The three mantissa tables: their steps per unit, their first values, last indices and places in the joined
// copy.
constexpr std::array<double, 3> kLog10Steps = {400.0, 200.0, 100.0};
constexpr std::array<double, 3> kLog10First = {1.0, 2.0, 5.0};
constexpr std::array<int, 3> kLog10Last = {kLog10CountA - 1, kLog10CountB - 1, kLog10CountD - 1};
constexpr std::array<int, 3> kLog10Offset = {0, kLog10CountA, kLog10CountA + kLog10CountB};

// a > b ? a : b and a < b ? a : b (so b for a NaN) without a branch. Written as plain selections, the
// compiler turns the clamps below into branches on the clamped cases, which are as unpredictable as a
// bin's level.
#if defined(__SSE2__)
inline double Larger(double a, double b) { return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b))); }
inline double Smaller(double a, double b) { return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(a), _mm_set_sd(b))); }
#else
inline double Larger(double a, double b) { return a > b ? a : b; }
inline double Smaller(double a, double b) { return a < b ? a : b; }
#endif

// The single PowerToDb in two halves (db_lanes.h carries out the same steps a vector of bins at a time).
//
// The first half: power clamped to [1, 10^14] (a NaN to 1), written as selections (the compiler's max and
// min), not branches, since whether a bin is below the floor is as unpredictable as its place between the
// tables; the number d of decades at or below it; and its mantissa p / 10^d in [1, 10]. An octave
// [2^e, 2^(e+1)) holds at most one power of ten, so the count at its start, plus one when p has reached the
// next decade, is the count: no search per bin.
inline double Mantissa(double power, int& decade) {
  double p = Larger(power, 1.0);
  p = Smaller(p, kPowerCeiling);
  uint64_t bits;
  std::memcpy(&bits, &p, sizeof bits);
  const int exponent = static_cast<int>(bits >> 52) - 1023;  // 0 … 46
  decade = kDecadesBelowOctave[static_cast<size_t>(exponent)];
  decade += p >= kDecadeTable[static_cast<size_t>(decade)] ? 1 : 0;
  return p / kDecadeDivisor[static_cast<size_t>(decade)];
}

// The second half. Three tables: 1 ... 2 in steps of 1/400, 2 ... 5 in 1/200, 5 ... 10 in 1/100, read from
// the joined copy with the region's constants taken by index: p's place between them varies from bin to bin,
// and a branch on it would mostly be mispredicted. Each index is capped at its table's end: the division may
// round a value just below the next decade up to 10.
inline int TableIndex(double p) {
  const size_t region = static_cast<size_t>(p >= 2.0) + static_cast<size_t>(p >= 5.0);
  const int within = std::min(static_cast<int>(kLog10Steps[region] * (p - kLog10First[region])), kLog10Last[region]);
  return kLog10Offset[region] + within;
}
inline double DbOfIndex(const Log10Tables& log10, int index, int decade, int floor_db) {
  const double db = 10.0 * (log10.joined[static_cast<size_t>(index)] + decade) - floor_db;
  return Larger(db, 0.0);
}
inline double DbOfMantissa(const Log10Tables& log10, double p, int decade, int floor_db) {
  return DbOfIndex(log10, TableIndex(p), decade, floor_db);
}

}  // namespace

double PowerToDb(double power, int floor_db) {
  int decade = 0;
  const double p = Mantissa(power, decade);
  return DbOfMantissa(Log10Table(), p, decade, floor_db);
}

void PowerToDbLanes2(const double* power, double* out, size_t n, int floor_db, double silent) {
  db_lanes::PowerToDbLanes<2>(power, out, n, floor_db, silent);
}

namespace {

// The floors whose silent power is kept, and how far below 10^(floor/10) the search for it starts.
constexpr int kLargestKeptFloor = 140;
constexpr double kSilentStep = 0.999;

// For each floor 0 … 140 dB a power whose level is 0: PowerToDb never falls as the power rises (the decade
// count, the mantissa within a decade, the table index and the tables all rise with it, and a new decade
// starts above the last step of the one before), so every power at or below it is 0 too. Found once, with
// the single conversion itself, a little below 10^(floor/10).
const std::array<double, kLargestKeptFloor + 1>& SilentPowers() {
  static const std::array<double, kLargestKeptFloor + 1> silent = [] {
    std::array<double, kLargestKeptFloor + 1> t{};
    for (int floor_db = 0; floor_db <= kLargestKeptFloor; ++floor_db) {
      double p = std::pow(10.0, floor_db / 10.0) * kSilentStep;
      while (PowerToDb(p, floor_db) > 0.0) p *= kSilentStep;
      t[static_cast<size_t>(floor_db)] = p;
    }
    return t;
  }();
  return silent;
}

}  // namespace

void PowerToDb(std::span<const double> power, std::span<double> out, int floor_db) {
  const size_t n = std::min(power.size(), out.size());
  const bool wide = UseFourLanes();
  const size_t vectored = n - n % (wide ? 4 : 2);
  const double silent =
      floor_db >= 0 && floor_db <= kLargestKeptFloor ? SilentPowers()[static_cast<size_t>(floor_db)] : 0.0;
  if (wide) {
    PowerToDbLanes4(power.data(), out.data(), vectored, floor_db, silent);
  } else {
    PowerToDbLanes2(power.data(), out.data(), vectored, floor_db, silent);
  }
  for (size_t k = vectored; k < n; ++k) out[k] = PowerToDb(power[k], floor_db);
}

}  // namespace voxtrel
