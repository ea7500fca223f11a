#pragma once
// The speech-like signal the analysis benchmarks run on: a 120 Hz pulse voice through two resonators gliding
// 300 … 900 Hz and 900 … 2400 Hz over two seconds, scaled to `peak`, with optional noise of ±128 added.

#include <cmath>
#include <cstdint>
#include <vector>

namespace voxtrel::bench {

inline std::vector<int16_t> GlidingVowel(int rate, double seconds, double peak, bool noise) {
  constexpr double kPi = 3.14159265358979323846;
  const int count = static_cast<int>(rate * seconds);
  std::vector<double> x(static_cast<size_t>(count), 0.0);
  for (double t = 0; t < count; t += rate / 120.0) x[static_cast<size_t>(t)] = 1.0;
  const double glide[2][2] = {{300, 900}, {900, 2400}};
  for (const auto& g : glide) {
    double y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      const double phase = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / (rate * 2.0));
      const double hz = g[0] + (g[1] - g[0]) * phase;
      const double r = std::exp(-kPi * 90.0 / rate);
      const double y = x[i] + 2 * r * std::cos(2 * kPi * hz / rate) * y1 - r * r * y2;
      y2 = y1;
      y1 = y;
      x[i] = y;
    }
  }
  double m = 1e-9;
  for (double v : x) m = std::max(m, std::abs(v));
  std::vector<int16_t> s(x.size());
  uint32_t seed = 7;
  for (size_t i = 0; i < x.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int dither = noise ? static_cast<int>(seed >> 24) - 128 : 0;
    s[i] = static_cast<int16_t>(std::lround(x[i] * peak / m + dither));
  }
  return s;
}

}  // namespace voxtrel::bench
