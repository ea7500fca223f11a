#pragma once
// Synthetic voiced speech for the pitch tests: a pulse train at a (possibly gliding) F0 through two formant
// resonators, scaled to a chosen peak, with silence or noise around it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace voxtrel::testing {

inline std::vector<double> Resonate(const std::vector<double>& in, int rate, double hz, double bandwidth) {
  const double r = std::exp(-std::numbers::pi * bandwidth / rate);
  const double a1 = 2.0 * r * std::cos(2.0 * std::numbers::pi * hz / rate);
  const double a2 = -r * r;
  std::vector<double> out(in.size());
  double y1 = 0.0, y2 = 0.0;
  for (size_t i = 0; i < in.size(); ++i) {
    const double y = in[i] + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  return out;
}

// n samples of a pulse train through two vowel resonances (600 and 1300 Hz), scaled to `peak`: a pulse
// wherever the phase, advanced by step(i) cycles at sample i, passes a whole cycle.
template <typename Step>
std::vector<int16_t> ResonatedPulses(int rate, size_t n, const Step& step, double peak) {
  std::vector<double> pulses(n, 0.0);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    phase += step(i);
    if (phase >= 1.0) {
      phase -= 1.0;
      pulses[i] = 1.0;
    }
  }
  const std::vector<double> s = Resonate(Resonate(pulses, rate, 600.0, 120.0), rate, 1300.0, 150.0);
  double top = 0.0;
  for (double v : s) top = std::max(top, std::fabs(v));
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(top > 0.0 ? s[i] / top * peak : 0.0));
  return out;
}

// A syllable whose F0 follows f0(t) for t in 0 … 1.
template <typename Contour>
std::vector<int16_t> ContourSyllable(int rate, double seconds, const Contour& f0, double peak = 6000.0) {
  const size_t n = static_cast<size_t>(rate * seconds);
  return ResonatedPulses(
      rate, n, [&](size_t i) { return f0(static_cast<double>(i) / static_cast<double>(n)) / rate; }, peak);
}

// A vowel-like pulse train whose F0 moves linearly from f0_start to f0_end Hz.
inline std::vector<int16_t> VoicedSignal(int rate, double seconds, double f0_start, double f0_end,
                                         double peak = 8000.0) {
  const size_t n = static_cast<size_t>(rate * seconds);
  const auto step = [&](size_t i) {
    return (f0_start + (f0_end - f0_start) * static_cast<double>(i) / static_cast<double>(n)) / rate;
  };
  return ResonatedPulses(rate, n, step, peak);
}

// Narrow pulses (one sample each) at f0 Hz with the mean taken out, the signal the decimation must not
// thin out; and a pure tone.
inline std::vector<int16_t> PulseTrain(int rate, double seconds, double f0, double peak = 8000.0) {
  const size_t n = static_cast<size_t>(rate * seconds);
  std::vector<double> s(n, 0.0);
  double phase = 0.0, mean = 0.0;
  for (size_t i = 0; i < n; ++i) {
    phase += f0 / rate;
    if (phase >= 1.0) {
      phase -= 1.0;
      s[i] = peak;
      mean += peak / static_cast<double>(n);
    }
  }
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(s[i] - mean));
  return out;
}

inline std::vector<int16_t> Tone(int rate, double seconds, double hz, double peak = 8000.0) {
  std::vector<int16_t> out(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lround(peak * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  }
  return out;
}

inline std::vector<int16_t> WhiteNoise(size_t n, double rms, unsigned seed = 7) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> dist(0.0, rms);
  std::vector<int16_t> out(n);
  for (auto& v : out) v = static_cast<int16_t>(std::clamp(dist(gen), -32767.0, 32767.0));
  return out;
}

inline void Append(std::vector<int16_t>& to, const std::vector<int16_t>& what) {
  to.insert(to.end(), what.begin(), what.end());
}

inline std::vector<int16_t> Silence(size_t n) { return std::vector<int16_t>(n, 0); }

}  // namespace voxtrel::testing
