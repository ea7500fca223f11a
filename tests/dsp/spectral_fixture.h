#pragma once
// A test fixture for the frame analyses: the spectral tables built, a sine analysis window of the asked
// length in the context, and an output array of N values.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "dsp/fft.h"
#include "dsp/spectral_context.h"
#include "dsp/window_shapes.h"

namespace voxtrel::testing {

template <size_t N>
class SpectralFixture : public ::testing::Test {
 protected:
  void SetUp() override { InitSpectralTables(); }
  SpectralContext Context(int rate, int window_length) {
    BuildWindow(window_length, kSineWindow, window_);
    SpectralContext c;
    c.sample_rate = rate;
    c.window = &window_;
    return c;
  }
  AnalysisWindow window_{};
  std::array<double, N> out_{};
};

}  // namespace voxtrel::testing
