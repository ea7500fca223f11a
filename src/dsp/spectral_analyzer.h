#pragma once
// The state that outlives one spectrum: the predictor of the last LPC analysis, read by the formant and
// glottal-wave code right after it, and the root workspace of the glottal-wave estimation. The program keeps
// one of these (Analyzer); the analyses themselves are the free functions of frame_spectrum.h, lpc.h,
// cepstrum.h, band_moments.h and polynomial.h, which take and return plain values.

#include <array>

#include "dsp/complex.h"
#include "dsp/lpc.h"

namespace voxtrel {

inline constexpr int kAnalyzerRootSlots = 20;

struct SpectralAnalyzer {
  LpcModel lpc;  // a[1] … a[order] of the last LPC analysis, and its order
  std::array<Complex, kAnalyzerRootSlots> roots{};
};

}  // namespace voxtrel
