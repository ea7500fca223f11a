// The transforms every display spectrum runs: the 512-point real transforms (fixed and double) and the
// 512-point complex transform of the cepstra, on a noise frame of speech-like amplitude.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dsp/complex.h"
#include "dsp/fft.h"

namespace voxtrel {
namespace {

constexpr int kFrame = 512;

std::vector<double> Frame() {
  std::vector<double> x(kFrame);
  uint32_t seed = 12345;
  for (double& s : x) {
    seed = seed * 1664525u + 1013904223u;
    s = (static_cast<double>(seed >> 8) / (1u << 23) - 1.0) * 3000.0;
  }
  return x;
}

void BM_RealFft512(benchmark::State& state) {
  InitSpectralTables();
  const std::vector<double> x = Frame();
  std::vector<Complex> out(kFrame);
  for (auto _ : state) {
    RealFft(x.data(), out.data(), kFrame);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RealFft512);

void BM_RealFftFixed512(benchmark::State& state) {
  InitSpectralTables();
  const std::vector<double> x = Frame();
  std::vector<Complex> out(kFrame);
  for (auto _ : state) {
    RealFftFixed(x.data(), out.data(), kFrame);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RealFftFixed512);

void BM_Fft512(benchmark::State& state) {
  InitSpectralTables();
  const std::vector<double> x = Frame();
  std::vector<Complex> in(kFrame), out(kFrame);
  for (int i = 0; i < kFrame; ++i) in[i] = Complex(x[i], x[kFrame - 1 - i]);
  for (auto _ : state) {
    Fft(in.data(), out.data(), kFrame);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Fft512);

}  // namespace
}  // namespace voxtrel
