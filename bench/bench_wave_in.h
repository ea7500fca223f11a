#pragma once
// A wave input that is always open, for the benchmarks that hand blocks to the recorder themselves.

#include "audio/wave_in.h"

namespace voxtrel::bench {

class BenchWaveIn : public WaveIn {
 public:
  WaveStatus Open(const WaveFormat&, int, BlockHandler) override { return {}; }
  WaveStatus Start() override { return {}; }
  WaveStatus Reset() override { return {}; }
  WaveStatus Close() override { return {}; }
  bool IsOpen() const override { return true; }
};

}  // namespace voxtrel::bench
