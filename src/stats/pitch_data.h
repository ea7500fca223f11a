#pragma once
// Pitch data files (.pdt) and their report Pitch.txt: the pitch of selected stretches kept for later
// comparison.
//
// A .pdt file is a sequence of records, little-endian:
//   "HEAD" | i32 L = 4·n + 8 | i32 start sample | (n + 1) × f32 periods in samples (0 = unvoiced)
// for the columns c0 … c1 = c0 + n of a selection (column = sample · TimeScale / SampleRate). The file
// stores no sample rate: the report is given the rate the periods were measured at.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace voxtrel::stats {

inline constexpr int32_t kMinPitchSelection = 200;  // samples: a shorter selection saves nothing
inline constexpr char kPdtTag[] = "HEAD";
inline constexpr size_t kPdtRecordHead = 12;  // tag, length, start sample

struct PitchRecord {
  int32_t start_sample = 0;    // SelStart at saving
  std::vector<float> periods;  // n + 1 periods of the columns c0 … c1
};

// The record of the selection SelStart … SelEnd from the view's pitch curve (one period per column from
// ViewStart). Nothing, with the reason in `problem` (empty: silently nothing, the selection being under
// 200 samples), when the selection is short or reaches outside the curve.
std::optional<PitchRecord> PitchRecordOfSelection(std::span<const float> view_curve, int32_t view_start,
                                                  int32_t sel_start, int32_t sel_end, int32_t sample_rate,
                                                  int16_t time_scale, std::string& problem);

std::vector<uint8_t> EncodePitchRecord(const PitchRecord& record);
// The file after saving a record: `old` (nothing: a new file) followed by the record.
std::vector<uint8_t> AppendPitchRecord(const std::optional<std::vector<uint8_t>>& old, const PitchRecord& record);

struct PdtContents {
  std::vector<PitchRecord> records;  // the whole records before any bad one
  bool bad_record = false;           // a record was not "HEAD", was cut short or gave an impossible length
};
PdtContents ReadPdt(std::span<const uint8_t> bytes);

inline constexpr char kPdtBadRecordMessage[] = "基频数据文件错误！";

// F0 of a stored period: trunc(rate / period), 0 for an unvoiced (0, negative, NaN) period or one under a
// sample.
int32_t PeriodToHz(float period, int32_t sample_rate);

// Pitch.txt (UTF-8, CRLF): per record its header and time, F0, semitone columns two values to a line. A bad
// record ends the text where the program's report ends it; `bad_record` of the contents tells the caller to
// give its message.
std::string PitchReport(const PdtContents& contents, int32_t sample_rate, int16_t time_scale = 100);

}  // namespace voxtrel::stats
