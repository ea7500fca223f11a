#include "dsp/fft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/spectral_tables.h"

namespace voxtrel {
namespace {

// Powers above this are shown at the top of the scale (140 dB before the floor).
constexpr double kPowerCeiling = 1e14;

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

int RealFft(const double* x, Complex* out, int n) {
  if (!SizeAccepted(n) || n % 2 != 0) return kFftSizeRefused;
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

namespace {
// PowerToDb with the tables at hand: the spectra call it for every bin.
inline double PowerToDbWith(const Log10Tables& log10, double power, int floor_db) {
  double p = power;
  if (!(p >= 1.0)) {
    p = 1.0;  // also a NaN
  } else if (p > kPowerCeiling) {
    p = kPowerCeiling;
  }
  // The number of decades at or below p (the table rises), found by halving: this runs for every bin of
  // every spectrum.
  const int decade =
      static_cast<int>(std::upper_bound(kDecadeTable.begin(), kDecadeTable.end(), p) - kDecadeTable.begin());
  if (decade > 0) p /= kDecadeTable[decade - 1];

  // Each index is capped at its table's end: the division above may round a value just below the next
  // decade up to 10.
  // Three tables: 1 ... 2 in steps of 1/400, 2 ... 5 in 1/200, 5 ... 10 in 1/100; chosen by selection
  // rather than by branches, which p's place between them would mispredict.
  const bool low = p < 2.0;
  const bool middle = p < 5.0;
  const double* table = low ? log10.a.data() : (middle ? log10.b.data() : log10.d.data());
  const double steps = low ? 400.0 : (middle ? 200.0 : 100.0);
  const double first = low ? 1.0 : (middle ? 2.0 : 5.0);
  const int last = low ? kLog10CountA - 1 : (middle ? kLog10CountB - 1 : kLog10CountD - 1);
  const double mantissa_log = table[std::min(static_cast<int>(steps * (p - first)), last)];
  const double db = 10.0 * (mantissa_log + decade) - floor_db;
  return db < 0.0 ? 0.0 : db;
}
}  // namespace

double PowerToDb(double power, int floor_db) { return PowerToDbWith(Log10Table(), power, floor_db); }

void PowerToDb(std::span<const double> power, std::span<double> out, int floor_db) {
  const Log10Tables& log10 = Log10Table();
  const size_t n = std::min(power.size(), out.size());
  for (size_t k = 0; k < n; ++k) out[k] = PowerToDbWith(log10, power[k], floor_db);
}

}  // namespace voxtrel
