/*
 * Windows and limits a frame in place before transforming it, so the caller's frame is changed as
 * well as the transform filled.
 */
#include "dsp/fixed_frame.h"

#include <algorithm>

#include "dsp/fft.h"

namespace voxtrel {

void TransformFrameFixed(Frame& x, const AnalysisWindow* window, FrameTransform& transform) {
  for (int i = 0; i < kSpectrumFrameSize; ++i) {
    double v = window != nullptr ? x[i] * (*window)[i] : x[i];
    x[i] = std::clamp(v, -kMaxFixedFrameValue, kMaxFixedFrameValue);
  }
  RealFftFixed(x.data(), transform.data(), kSpectrumFrameSize);
}

}  // namespace voxtrel
