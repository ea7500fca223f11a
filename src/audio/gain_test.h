#pragma once
// The gain test: about four seconds of background noise are measured block by block (the loudness a1 + a2 of
// each 2200-sample block) and turned into a recording gain and start threshold.
//   K = 4 · SampleRate / 2200 − 1 (integer); mean = (levels[1] + … + levels[K]) / K (integer; the first
//   block, with the device's start-up transient, is left out);
//   mean < 2 → the gain is too low; mean > 400 → too high;
//   otherwise s = √(mean / 60) in real numbers, RecGain = 2.0 / s, RecThreshold = trunc(120 · s).
// A quiet but working input (mean 2 … 59) so gets a higher gain and a lower threshold; only a mean below 2,
// an input that delivers next to nothing, is "too low".

#include <cstdint>
#include <span>
#include <string>

#include "audio/threshold_file.h"

namespace voxtrel {

inline constexpr int kGainTestLevels = 100;  // capacity of the level table
inline constexpr double kGainTestSeconds = 4.0;

inline constexpr char kGainTooLowText[] = "录音增益太低，必须手工调高！";
inline constexpr char kGainTooHighText[] = "录音增益太高，必须手工调低！";
inline constexpr char kGainTestingText[] = "Please keep silence, Testing ......";
inline constexpr char kGainTestFinishedText[] = "Testing finished,      OK!";

// Whether `measured` blocks of 2200 samples at `sample_rate` cover the test's four seconds.
bool GainTestComplete(int measured, int sample_rate);

struct GainTestResult {
  enum class Outcome { kOk, kTooLow, kTooHigh };
  Outcome outcome = Outcome::kTooLow;
  int32_t mean = 0;
  RecordingLevels levels;  // valid for kOk
};

// `levels` holds the measured blocks. With fewer than K + 1 of them (a test cut short) the outcome is
// kTooLow with mean 0; the recorder only evaluates a complete test.
GainTestResult EvaluateGainTest(std::span<const int32_t> levels, int sample_rate);

// "Gain, Thr=%.2f, %d"
std::string GainTestSummary(const RecordingLevels& levels);

}  // namespace voxtrel
