/*
 * Generates tones, vowel-like sounds and Gaussian noise purely from the arguments, so a test can
 * derive its expected peaks from the same numbers. Sine and Vowel return rounded 16-bit samples,
 * WhiteNoise unscaled doubles.
 */
#pragma once
// Small generated signals for the spectral tests.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace voxtrel::testing {

inline constexpr double kPi = 3.14159265358979323846;

inline std::vector<int16_t> Sine(int count, double hz, int rate, double amplitude) {
  std::vector<int16_t> s(count);
  // Nothing clamps here, so amplitude must stay within the 16-bit range.
  for (int i = 0; i < count; ++i) s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / rate)));
  return s;
}

// A pulse train of the given period through two-pole resonators (centre Hz, bandwidth Hz): a synthetic vowel.
struct Resonance {
  double hz;
  double bandwidth;
};
inline std::vector<int16_t> Vowel(int count, int rate, double period, const std::vector<Resonance>& formants,
                                  double peak) {
  std::vector<double> x(count, 0.0);
  // t keeps its fraction, so rounding does not add up: a period of 110.25 puts pulses at 0, 110,
  // 220, 330 and 441. The period must be positive or the loop never ends.
  for (double t = 0; t < count; t += period) x[static_cast<int>(t)] = 1.0;
  // The resonators run in series, each filtering the previous one's output in place from a zero
  // state.
  for (const auto& f : formants) {
    const double r = std::exp(-kPi * f.bandwidth / rate);
    const double a1 = 2 * r * std::cos(2 * kPi * f.hz / rate);
    const double a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (int i = 0; i < count; ++i) {
      const double y = x[i] + a1 * y1 + a2 * y2;
      y2 = y1;
      y1 = y;
      x[i] = y;
    }
  }
  double m = 0;
  for (double v : x) m = std::max(m, std::abs(v));
  std::vector<int16_t> s(count);
  // The pulse at sample 0 keeps m above zero, so the division is defined.
  for (int i = 0; i < count; ++i) s[i] = static_cast<int16_t>(std::lround(x[i] * peak / m));
  return s;
}

inline std::vector<double> WhiteNoise(int count, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> d(0.0, 1.0);
  std::vector<double> x(count);
  for (auto& v : x) v = d(gen);
  return x;
}

}  // namespace voxtrel::testing
