#pragma once
// Linear-phase FIR filters by the windowed-sinc method, and the ways the analyses apply them.
//
// Design (DesignFir): a filter of half length M has 2M+1 taps, symmetric around the centre tap M.
//   r = SampleRate / (2 fc),  wc = pi / r
//   window   w[n] = (a + (1 - a) cos(n pi / M)) / pi            n = 1 ... M
//   low-pass h[n] = w[n] sin(n wc) / n,            centre 1/r   (= 2 fc / SampleRate)
//   high-pass h[n] = w[n] (-1)^n sin(n (pi - wc)) / n, centre (r - 1)/r
//   taps below 1e-5 in magnitude are set to 0.
// a = 0.54 would be a Hamming window; the analyses use 0.92 and 0.98, which taper only slightly.
//
// Application:
//   FirFilterSamples  centred filter of a stretch of 16-bit samples in place (output at the input's index);
//   FirFilterBuffer   centred filter of a buffer of doubles in place, the result moved by M positions;
//   FilterSegment     causal filter (output lags the input by M) into a separate array; the pitch
//                     extractor's low-passes.
// None of them reads or writes outside the array it is given: samples outside it count as zeros.

#include <cstdint>
#include <span>

namespace voxtrel {

// Writes the 2M+1 taps of the filter into out[0 .. 2M]. Returns false (and writes nothing) when fc or
// sample_rate is not positive, M < 1, or out is shorter than 2M+1.
bool DesignFir(int fc, double shape, int half_length, bool highpass, int32_t sample_rate,
               std::span<double> out);

// Replaces samples[start ... start+count-1] by Σ taps[k]·samples[i − M + k] (M = taps.size()/2), computed
// from the samples as they were before the call, truncated toward zero and limited to the 16-bit range.
void FirFilterSamples(std::span<const double> taps, int32_t count, int32_t start, std::span<int16_t> samples);

// With M = taps.size()/2 and s = max(margin, taps.size()): data[j − M] = Σ taps[k]·data[j − M + k] for
// j = s − M ... n + s + 49 (each sum reads only unfiltered values), then data[t + M] = data[t] for
// t = n down to 1, so that the output lines up with the input.
void FirFilterBuffer(std::span<const double> taps, int32_t n, int32_t margin, std::span<double> data);

// out[i] = Σ_{k=0}^{2M} taps[k]·x[start + i − 2M + k] for i = 0 ... count−1, truncated toward zero to 16
// bits; when start ≤ 2M the samples before x[start] count as zeros. Returns the largest |out[i]| over
// i < count − 100 (0 when count ≤ 100).
int32_t FilterSegment(std::span<const double> taps, std::span<const int32_t> x, int32_t start, int32_t count,
                      std::span<int32_t> out);

}  // namespace voxtrel
