/*
 * Cuts the pitch periods of a selection out of the displayed curve, stores them as records and
 * turns stored records into a report. PitchRecordOfSelection makes the record, AppendPitchRecord
 * puts its bytes behind the old file's, and ReadPdt recovers the records for PitchReport.
 * Positions are held in samples and become columns through ColumnOf, so saving and reporting need
 * matching rate and time scale.
 */
#include "stats/pitch_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "text/byte_io.h"

namespace voxtrel::stats {

namespace {
constexpr size_t kTagBytes = 4;
constexpr int32_t kLengthBeyondPeriods = 8;  // L counts the start sample and the n + 1 periods: 4·n + 8

int32_t ColumnOf(int64_t sample, int32_t sample_rate, int16_t time_scale) {
  return static_cast<int32_t>(sample * time_scale / sample_rate);
}
}  // namespace

std::optional<PitchRecord> PitchRecordOfSelection(std::span<const float> view_curve, int32_t view_start,
                                                  int32_t sel_start, int32_t sel_end, int32_t sample_rate,
                                                  int16_t time_scale, std::string& problem) {
  problem.clear();
  // Subtracting in 64 bits keeps widely separated ends from overflowing. Unusable scales leave
  // `problem` empty too.
  if (sample_rate <= 0 || time_scale <= 0 || int64_t{sel_end} - sel_start < kMinPitchSelection) return std::nullopt;
  const int32_t c0 = ColumnOf(sel_start, sample_rate, time_scale);
  const int32_t c1 = ColumnOf(sel_end, sample_rate, time_scale);
  const int32_t v = ColumnOf(view_start, sample_rate, time_scale);
  // At 16000 Hz and scale 100, a view from 16000 and a selection 17600 to 19200 give v = 100, c0 =
  // 110 and c1 = 120: curve entries 10 to 20, eleven periods. The last column is included, so it
  // must lie inside the curve.
  if (c0 < v || int64_t{c1} - v >= static_cast<int64_t>(view_curve.size())) {
    problem = "所选段不在显示的范围内，不能保存基频！";
    return std::nullopt;
  }
  PitchRecord r;
  r.start_sample = sel_start;
  r.periods.assign(view_curve.begin() + (c0 - v), view_curve.begin() + (c1 - v) + 1);
  return r;
}

std::vector<uint8_t> EncodePitchRecord(const PitchRecord& record) {
  ByteWriter<> w;
  w.Bytes(kPdtTag, kTagBytes);
  // The record needs at least one period, or ReadPdt will reject it. Eleven periods give n = 10
  // and L = 48: the bytes behind the length field, 4 for the start and 44 for periods.
  const auto n = static_cast<int32_t>(record.periods.size()) - 1;
  w.I32(4 * n + kLengthBeyondPeriods);
  w.I32(record.start_sample);
  for (float p : record.periods) w.F32(p);
  return w.Take();
}

std::vector<uint8_t> AppendPitchRecord(const std::optional<std::vector<uint8_t>>& old, const PitchRecord& record) {
  // The old bytes are carried over without being parsed.
  std::vector<uint8_t> bytes = old.value_or(std::vector<uint8_t>{});
  const std::vector<uint8_t> r = EncodePitchRecord(record);
  bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

PdtContents ReadPdt(std::span<const uint8_t> bytes) {
  PdtContents out;
  ByteReader in(bytes);
  while (in.remaining() > 0) {
    std::string tag;
    int32_t length = 0, start = 0;
    if (!in.Bytes(kTagBytes, tag) || tag != kPdtTag || !in.I32(length) || !in.I32(start)) {
      out.bad_record = true;
      break;
    }
    // At least one period, a whole number of them, all inside the file.
    const int64_t period_bytes = int64_t{length} - 4;
    // The lower bound is tested first, so the cast to unsigned never sees a negative number.
    // Testing against the remaining bytes before the resize keeps a damaged length from asking for
    // more memory than the file could fill.
    if (period_bytes < 4 || period_bytes % 4 != 0 || static_cast<uint64_t>(period_bytes) > in.remaining()) {
      out.bad_record = true;
      break;
    }
    PitchRecord r;
    r.start_sample = start;
    r.periods.resize(static_cast<size_t>(period_bytes / 4));
    for (float& p : r.periods) in.F32(p);
    out.records.push_back(std::move(r));
  }
  return out;
}

int32_t PeriodToHz(float period, int32_t sample_rate) {
  // NaN fails the comparison too.
  if (!(period >= 1.0f)) return 0;
  return static_cast<int32_t>(sample_rate / static_cast<double>(period));
}

std::string PitchReport(const PdtContents& contents, int32_t sample_rate, int16_t time_scale) {
  std::string text;
  char line[160];
  const double column_seconds = 1.0 / time_scale;
  int k = 0;
  for (const PitchRecord& r : contents.records) {
    ++k;
    const int32_t c0 = static_cast<int16_t>(ColumnOf(r.start_sample, sample_rate, time_scale));
    const double t0 = c0 * column_seconds;
    const auto n = static_cast<int64_t>(r.periods.size()) - 1;
    std::snprintf(line, sizeof line, "\r\n          第%d段：T=%.2f秒--%.2f秒\r\n\r\n", k, t0,
                  t0 + static_cast<double>(n) * column_seconds);
    text += line;
    text += "T(秒)    频率(Hz) 半音调    T(秒)    频率(Hz) 半音调 \r\n";
    for (size_t i = 0; i < r.periods.size(); ++i) {
      const double t = t0 + static_cast<double>(i) * column_seconds;
      const int32_t f = PeriodToHz(r.periods[i], sample_rate);
      // Semitones are counted from 64 Hz, so 128 Hz gives 12.0. An unvoiced column shows 0.0,
      // since the logarithm of 0 is not finite.
      const double st = f > 0 ? 12.0 * std::log2(f / 64.0) : 0.0;
      // Even entries open a row and odd ones close it. A record with an odd number of periods
      // leaves its row open, and the line break that starts the next header ends it.
      std::snprintf(line, sizeof line, i % 2 == 0 ? "%-9.2f%-9d%-10.1lf" : "%-9.2f%-9d%-6.1lf\r\n", t, f, st);
      text += line;
    }
  }
  return text;
}

}  // namespace voxtrel::stats
