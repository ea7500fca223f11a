/*
 * Decides when enough noise blocks have been measured and turns their average loudness into
 * recording levels.
 */
#include "audio/gain_test.h"

#include <cmath>
#include <cstdio>


namespace voxtrel {
namespace {
constexpr int kBlock = 2200;
constexpr int32_t kMinMean = 2;
constexpr int32_t kMaxMean = 400;
// The noise level (sum of both half-block means) at which the default gain 2.0 and threshold 120 hold.
constexpr double kReferenceMean = 60.0;
}  // namespace

bool GainTestComplete(int measured, int sample_rate) {
  // At 11025 Hz 20 blocks last 3.99 s and 21 last 4.19 s, so the test completes with the 21st.
  return static_cast<double>(measured) * kBlock / sample_rate > kGainTestSeconds;
}

GainTestResult EvaluateGainTest(std::span<const int32_t> levels, int sample_rate) {
  GainTestResult r;
  // 11025 Hz gives k = 19, so 20 levels are needed. Below 1100 Hz k drops under 1, and returning
  // here avoids a division by zero.
  const int k = 4 * sample_rate / kBlock - 1;
  if (k < 1 || static_cast<int>(levels.size()) < k + 1) return r;
  int64_t sum = 0;
  for (int i = 1; i <= k; ++i) sum += levels[i];
  r.mean = static_cast<int32_t>(sum / k);
  if (r.mean < kMinMean) return r;
  if (r.mean > kMaxMean) {
    r.outcome = GainTestResult::Outcome::kTooHigh;
    return r;
  }
  // A mean of 240 gives s = 2, hence gain 1.0 and threshold 240.
  const double s = std::sqrt(static_cast<double>(r.mean) / kReferenceMean);
  r.outcome = GainTestResult::Outcome::kOk;
  r.levels.gain = static_cast<float>(2.0 / s);
  r.levels.threshold = static_cast<int16_t>(std::trunc(120.0 * s));
  return r;
}

std::string GainTestSummary(const RecordingLevels& levels) {
  char text[64];
  std::snprintf(text, sizeof text, "Gain, Thr=%.2f, %d", static_cast<double>(levels.gain), levels.threshold);
  return text;
}

}  // namespace voxtrel
