// The transforms every display spectrum runs: the 512-point real transforms (fixed and double), the power
// spectrum of an LTA frame and the 512-point complex transform of the cepstra, on a noise frame of
// speech-like amplitude; and the decibel conversion of the 257 whole-number powers of a fixed-point frame,
// as the LTA runs it per frame.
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

// The power spectrum of one LTA frame: 5 ms at 16 kHz (80 values) in the 512-point fixed transform.
void BM_RealFftFixedPowerLtaFrame(benchmark::State& state) {
  InitSpectralTables();
  constexpr int kLtaFrame = 80;
  const std::vector<double> x = Frame();
  std::vector<double> power(kFrame / 2);
  for (auto _ : state) {
    RealFftFixedPower(x.data(), kLtaFrame, power.data(), kFrame);
    benchmark::DoNotOptimize(power.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RealFftFixedPowerLtaFrame);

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

void BM_PowerToDb257(benchmark::State& state) {
  InitSpectralTables();
  constexpr int kBins = kFrame / 2 + 1;
  // Frames of decreasing level, so that the powers spread over the decades as an LTA's do.
  std::vector<double> x = Frame();
  std::vector<std::vector<double>> powers;
  std::vector<Complex> spectrum(kFrame);
  for (double scale = 1.0; scale > 1e-3; scale /= 4.0) {
    std::vector<double> frame(kFrame);
    for (int i = 0; i < kFrame; ++i) frame[i] = x[i] * scale;
    RealFftFixed(frame.data(), spectrum.data(), kFrame);
    std::vector<double>& p = powers.emplace_back(kBins);
    for (int k = 0; k < kBins; ++k) p[k] = spectrum[k].re * spectrum[k].re + spectrum[k].im * spectrum[k].im;
  }
  std::vector<double> db(kBins);
  size_t next = 0;
  for (auto _ : state) {
    PowerToDb(powers[next], db, 26);
    next = (next + 1) % powers.size();
    benchmark::DoNotOptimize(db.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PowerToDb257);

}  // namespace
}  // namespace voxtrel
