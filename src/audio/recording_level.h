#pragma once
// The settings dialog's loudness control: the level that starts an automatic recording, as a percentage
// between 10 % and 1000 % of the default threshold.
//   percent = round(RecThreshold² / 144)   (RecThreshold 120 ↔ 100 %; the square is formed in 32 bits, since
//                                           thresholds above 181 overflow 16)
//   s = √(percent · 0.01), RecGain = 2.0 / s, RecThreshold = trunc(120 · s)   (400 % ↔ gain 1.0, threshold 240)
// The scroll arrows move the percentage in steps that grow with it; a typed value is held to 10 … 1000.
// The dialog also offers four recording rates; any other rate is the rate of no button.

#include <cstdint>
#include <optional>
#include <string_view>

#include "audio/threshold_file.h"

namespace voxtrel {

inline constexpr int16_t kMinStartLevelPercent = 10;
inline constexpr int16_t kMaxStartLevelPercent = 1000;

int16_t StartLevelPercentFromThreshold(int16_t rec_threshold);
RecordingLevels RecordingLevelsFromPercent(int16_t start_level_percent);

int16_t StartLevelPercentUp(int16_t percent);
int16_t StartLevelPercentDown(int16_t percent);

// The edit field's text as a percentage held to 10 … 1000; nothing when the text is not a number (the
// dialog then keeps the value it showed last).
std::optional<int16_t> ParseStartLevelPercent(std::string_view text);

// The recording rates of the dialog and of the recorder: 8000, 11,025, 16,000 and 22,050 Hz.
bool IsRecordingRate(int sample_rate);
// The rate a recording runs at: the given rate when it is a recording rate, else 11,025 Hz.
int RecordingRate(int sample_rate);

}  // namespace voxtrel
