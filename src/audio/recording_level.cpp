/*
 * Converts between the start threshold, the percentage shown for it and the gain and threshold a
 * recording uses, and handles stepped and typed percentages. The percentage is the common
 * currency: arrows and typed text yield one, and RecordingLevelsFromPercent turns it into levels.
 * The functions keep no state.
 */
#include "audio/recording_level.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace voxtrel {

// Threshold 240 gives 57600 / 144 = 400. Large thresholds are capped at 32767 before the cast.
int16_t StartLevelPercentFromThreshold(int16_t rec_threshold) {
  const int32_t squared = int32_t{rec_threshold} * rec_threshold;
  const double percent = std::trunc(squared / 144.0 + 0.5);
  return static_cast<int16_t>(std::min(percent, 32767.0));
}

// Clamping first keeps s above zero for the division. Truncation makes the round trip inexact:
// 1000 gives threshold 379, which reads back as 998.
RecordingLevels RecordingLevelsFromPercent(int16_t start_level_percent) {
  const int16_t percent = std::clamp(start_level_percent, kMinStartLevelPercent, kMaxStartLevelPercent);
  const double s = std::sqrt(percent * 0.01);
  return {static_cast<float>(2.0 / s), static_cast<int16_t>(std::trunc(120.0 * s))};
}

namespace {
// The integer division comes first, so 250 steps by 20, and from 500 on the step stays 50.
int16_t ArrowStep(int16_t percent) { return static_cast<int16_t>(std::clamp((percent / 100) * 10, 10, 50)); }
}  // namespace

int16_t StartLevelPercentUp(int16_t percent) {
  if (percent < 151) return static_cast<int16_t>(percent + 10);
  if (percent < kMaxStartLevelPercent) return static_cast<int16_t>(percent + ArrowStep(percent));
  return percent;
}

int16_t StartLevelPercentDown(int16_t percent) {
  if (percent >= 101) return static_cast<int16_t>(percent - ArrowStep(percent));
  if (percent >= 61) return static_cast<int16_t>(percent - 10);
  if (percent >= 11) return static_cast<int16_t>(percent - 5);
  return percent;
}

std::optional<int16_t> ParseStartLevelPercent(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters reject the text, so "50%" yields nothing.
  if (text.empty() || end != text.data() + text.size()) return std::nullopt;
  // On overflow from_chars consumes the digits but leaves value unchanged, so the sign picks the
  // limit.
  if (ec == std::errc::result_out_of_range) value = text.front() == '-' ? 0 : kMaxStartLevelPercent;
  return static_cast<int16_t>(std::clamp<long long>(value, kMinStartLevelPercent, kMaxStartLevelPercent));
}

bool IsRecordingRate(int sample_rate) {
  return sample_rate == 8000 || sample_rate == 11025 || sample_rate == 16000 || sample_rate == 22050;
}

int RecordingRate(int sample_rate) { return IsRecordingRate(sample_rate) ? sample_rate : 11025; }

}  // namespace voxtrel
