#pragma once
// The common last steps of the display spectra: window a zero-filled 512-sample frame and transform it with
// the fixed-point real FFT.
//
// The fixed-point transform forms its sums in 32-bit integers, so every input value is limited to
// ±kMaxFixedFrameValue: 512 such values still sum inside 2^31. Only a gain far above what the view's
// amplitude calls for (a near-silent view holding a few loud samples) reaches the limit, and the dB scale
// saturates there anyway.

#include <array>

#include "dsp/window_shapes.h"
#include "dsp/complex.h"

namespace voxtrel {

inline constexpr double kMaxFixedFrameValue = 2097152.0;  // 2^21

using Frame = std::array<double, kSpectrumFrameSize>;
using FrameTransform = std::array<Complex, kSpectrumFrameSize>;

// x ·= window (the first 512 entries; a null window leaves x as it is), limited as above; X = RealFftFixed(x).
void TransformFrameFixed(Frame& x, const AnalysisWindow* window, FrameTransform& transform);

}  // namespace voxtrel
