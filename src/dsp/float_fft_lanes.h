#pragma once
// The double-precision real transform of a power-of-two size, L butterflies at a time: the kernel behind
// RealFft, included by fft.cpp (two lanes, the x86-64 baseline) and by float_fft_wide.cpp (four lanes,
// compiled for AVX2 without fused multiply-adds and chosen at run time). Internal linkage keeps the two
// compilations apart, as in fixed_fft_lanes.h.
//
// Every value goes through the operations of the transform written one butterfly at a time, in their
// order (t = w·x as (w.re·x.re − w.im·x.im, w.im·x.re + w.re·x.im), then a − t and a + t), with the parts
// kept apart and the twiddles read stage by stage: the result is the same to the last bit.

#include <cstdint>
#include <cstring>

#include "dsp/complex.h"
#include "dsp/fft.h"
#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"


namespace voxtrel {

// RealFft for a power-of-two size n ≥ 16.
void RealFftInLanes2(const double* x, Complex* out, int n);
void RealFftInLanes4(const double* x, Complex* out, int n);

namespace {
namespace float_lanes {

template <int L>
[[gnu::always_inline]] inline void Butterflies(double* re, double* im, int n) {
  using Values = typename LaneTypes<L>::Values;
  const StageTwiddles& table = StageTable();
  for (int g = 2; g <= n; g *= 2) {
    const int half = g / 2;
    const double* cos_row = table.c.data() + FixedStageOffset(g);
    const double* sin_row = table.s.data() + FixedStageOffset(g);
    if (half < L) {
      for (int b = 0; b < n; b += g) {
        for (int j = 0; j < half; ++j) {
          const int lo = b + j, hi = lo + half;
          const double c = cos_row[j], s = sin_row[j];
          const double a_re = re[lo], a_im = im[lo], x_re = re[hi], x_im = im[hi];
          const double t_re = c * x_re - s * x_im;
          const double t_im = s * x_re + c * x_im;
          re[hi] = a_re - t_re;
          im[hi] = a_im - t_im;
          re[lo] = a_re + t_re;
          im[lo] = a_im + t_im;
        }
      }
      continue;
    }
    for (int b = 0; b < n; b += g) {
      double* lo_re = re + b;
      double* lo_im = im + b;
      double* hi_re = lo_re + half;
      double* hi_im = lo_im + half;
      for (int j = 0; j < half; j += L) {
        Values a_re, a_im, x_re, x_im, c, s;
        std::memcpy(&a_re, lo_re + j, sizeof a_re);
        std::memcpy(&a_im, lo_im + j, sizeof a_im);
        std::memcpy(&x_re, hi_re + j, sizeof x_re);
        std::memcpy(&x_im, hi_im + j, sizeof x_im);
        std::memcpy(&c, cos_row + j, sizeof c);
        std::memcpy(&s, sin_row + j, sizeof s);
        const Values t_re = c * x_re - s * x_im;
        const Values t_im = s * x_re + c * x_im;
        const Values hi_re_out = a_re - t_re, hi_im_out = a_im - t_im;
        const Values lo_re_out = a_re + t_re, lo_im_out = a_im + t_im;
        std::memcpy(hi_re + j, &hi_re_out, sizeof hi_re_out);
        std::memcpy(hi_im + j, &hi_im_out, sizeof hi_im_out);
        std::memcpy(lo_re + j, &lo_re_out, sizeof lo_re_out);
        std::memcpy(lo_im + j, &lo_im_out, sizeof lo_im_out);
      }
    }
  }
}

template <int L>
[[gnu::always_inline]] inline void RealFft(const double* x, Complex* out, int n) {
  const int h = n / 2;
  const uint16_t* rev = BitReverseTable(h);
  alignas(64) double z_re[kMaxFftSize / 2 + 1];
  alignas(64) double z_im[kMaxFftSize / 2 + 1];
  for (int i = 0; i < h; ++i) {
    z_re[i] = x[2 * rev[i]];
    z_im[i] = x[2 * rev[i] + 1];
  }
  Butterflies<L>(z_re, z_im, h);
  z_re[h] = z_re[0];
  z_im[h] = z_im[0];
  // W[k·1024/n] for k < n/2 are the twiddles of the stage of group size n.
  const double* cos_row = StageTable().c.data() + FixedStageOffset(n);
  const double* sin_row = StageTable().s.data() + FixedStageOffset(n);
  for (int k = 0; k < h; ++k) {
    const double a_re = z_re[k], a_im = z_im[k], b_re = z_re[h - k], b_im = z_im[h - k];
    const double even_re = (a_re + b_re) / 2, even_im = (a_im - b_im) / 2;
    const double odd_re = (a_im + b_im) / 2, odd_im = (b_re - a_re) / 2;
    const double c = cos_row[k], s = sin_row[k];
    const double t_re = c * odd_re - s * odd_im;
    const double t_im = s * odd_re + c * odd_im;
    out[k] = Complex(even_re + t_re, even_im + t_im);
    out[k + h] = Complex(even_re - t_re, even_im - t_im);
  }
}

}  // namespace float_lanes
}  // namespace
}  // namespace voxtrel
