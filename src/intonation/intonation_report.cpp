/*
 * Builds the text report of a set of intonation records, and the average record that can follow
 * them. RecordsComparable tells whether averaging makes sense; AverageRecords does not check this
 * itself and takes its counts from the first record, so the test belongs before it.
 * IntonationReportText writes the records in order, then the average if one is given, with mean
 * lengths worked out again from the same records. The text is UTF-8 until WriteReportFile converts
 * it to GBK.
 */
#include "intonation/intonation_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "dsp/semitones.h"
#include "text/atomic_file.h"
#include "text/gbk.h"

namespace voxtrel {
namespace {

constexpr double kSecondsPerFrame = 0.01;
constexpr int kLastPoint = kContourPoints - 1;
// A segment's high value above this counts in the differences between neighbouring segments.
constexpr double kLeastReportedHighSt = 1.0;

// The attribute lets the compiler check the arguments against the format string.
void Put(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Put(std::string& out, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so it is limited to the 511 bytes
  // the buffer can hold; an error, which is negative, adds nothing.
  if (n > 0) out.append(text, static_cast<size_t>(std::min<int>(n, sizeof text - 1)));
}

// Both counts are clamped so that loops using them stay inside the record's arrays, whatever the
// record holds.
int Segments(const IntonationRecord& r) { return std::clamp<int>(r.segment_count, 0, kMaxSegments); }
int Syllables(const IntonationRecord& r) { return std::clamp<int>(r.bound_count - 1, 0, kMaxSyllables); }

// An unvoiced point is stored as 0 Hz, which has no logarithm, so values under 1 Hz print as 0.00.
double PrintedSemitones(double hz) { return hz < kVoicedHz ? 0.0 : HzToSemitone(hz); }

void PutHeadings(std::string& out, const IntonationRecord& r) {
  Put(out, "\r\n\r\n 音节数 = %d      分段数 = %d\r\n", Syllables(r), Segments(r));
  out += "\r\n                各段调域的高、低值\r\n";
  out += "\r\n   段号           高值                低值  （半音调值，括号中为 Hz）\r\n";
}

void PutSegmentLine(std::string& out, int g, double high_st, double high_hz, double low_st, double low_hz) {
  Put(out, " %4d       %6.2f(%6.1f)       %6.2f(%6.1f)\r\n", g + 1, high_st, high_hz, low_st, low_hz);
}

// The 13 semitone values per syllable, with a heading where each segment begins.
template <typename PointOf>
void PutContours(std::string& out, const IntonationRecord& r, PointOf point) {
  int next = 0;
  for (int s = 0; s < Syllables(r); ++s) {
    // One start is matched per syllable, so the starts must rise strictly; a start that is passed
    // by holds back all later headings. With starts 0 and 3, headings come before the first and
    // the fourth syllable.
    if (next < Segments(r) && s == r.segment_syllables[static_cast<size_t>(next)]) {
      Put(out, " 第%d段：\r\n", next + 1);
      ++next;
    }
    for (int j = 0; j < kContourPoints; ++j) Put(out, "%7.2f", point(s, j));
    out += "\r\n";
  }
}

// Lengths come in as frames and are printed in seconds. Lengths of 20 and 30 frames have a mean of
// 25, printed as 0.250, and relative lengths 0.800 and 1.200. A mean of zero or less prints
// relative lengths of 0 and avoids the division.
void PutLengths(std::string& out, int syllables, const std::vector<double>& length, const std::vector<double>& voiced) {
  double mean = 0.0;
  for (double l : length) mean += l;
  if (syllables > 0) mean /= syllables;
  out += "\r\n\r\n       各音节（包括浊音前的清音段）的长度、相对音长（被平均长度除）和浊音段长度： \r\n";
  Put(out, "音节平均长度:  %7.3f （秒） \r\n音节号：\t", mean * kSecondsPerFrame);
  for (int s = 0; s < syllables; ++s) Put(out, "%7d", s + 1);
  out += "\r\n音长(秒)：\t";
  for (int s = 0; s < syllables; ++s) Put(out, "%7.2f", length[static_cast<size_t>(s)] * kSecondsPerFrame);
  out += "\r\n相对音长：\t";
  for (int s = 0; s < syllables; ++s) Put(out, "%7.3f", mean > 0.0 ? length[static_cast<size_t>(s)] / mean : 0.0);
  out += "\r\n浊音段长度(秒)：";
  for (int s = 0; s < syllables; ++s) Put(out, "%7.2f", voiced[static_cast<size_t>(s)] * kSecondsPerFrame);
  out += "\r\n";
}

void PutRecord(std::string& out, const IntonationRecord& r, int number) {
  Put(out, "\r\n \t\t\t      第 %d 句", number);
  PutHeadings(out, r);
  const int g = Segments(r);
  for (int s = 0; s < g; ++s) {
    const size_t i = static_cast<size_t>(s);
    PutSegmentLine(out, s, r.high_st[i], r.high_hz[i], r.low_st[i], r.low_hz[i]);
  }
  out += "\r\n\r\n 各段音节数： ";
  for (int s = 0; s < g; ++s) Put(out, "%d, ", r.SegmentSyllableCount(s));
  out += "\r\n\r\n 各相邻段调域高差（半音调）： \r\n\r\n";
  for (int s = 0; s + 1 < g; ++s) {
    // Segments without a usable high value are skipped on both sides of the difference. Highs of
    // 12, 0 and 9 give one entry, segment 1 minus segment 3 = 3.00. The negated comparisons skip
    // NaN too.
    if (!(r.high_st[static_cast<size_t>(s)] > kLeastReportedHighSt)) continue;
    int h = s + 1;
    while (h < g && !(r.high_st[static_cast<size_t>(h)] >= kLeastReportedHighSt)) ++h;
    // No later segment has a usable high value, so no further pair can exist.
    if (h >= g) break;
    Put(out, "    段%d-段%d=%.2f,", s + 1, h + 1, r.high_st[static_cast<size_t>(s)] - r.high_st[static_cast<size_t>(h)]);
  }
  out += "\r\n\r\n       各音节（包括浊音前的清音段）的归一音高值（半音调，每音节13点）： \r\n\r\n";
  PutContours(out, r, [&](int s, int j) { return PrintedSemitones(r.contour13[static_cast<size_t>(s)][static_cast<size_t>(j)]); });
  const int syllables = Syllables(r);
  std::vector<double> length(static_cast<size_t>(syllables)), voiced(static_cast<size_t>(syllables));
  for (int s = 0; s < syllables; ++s) {
    const size_t i = static_cast<size_t>(s);
    // The length includes the voiceless lead, while the voiced length starts at the onset; both
    // end at the syllable's closing bound.
    length[i] = r.syllable_bounds[i + 1] - r.syllable_bounds[i];
    voiced[i] = r.syllable_bounds[i + 1] - r.voicing_onsets[i];
  }
  PutLengths(out, syllables, length, voiced);
}

// A contour with no voiced point gives 0, the same as one voiced from its start.
int FirstVoicedPoint(const std::array<float, kContourPoints>& c) {
  for (int j = 0; j < kContourPoints; ++j)
    if (c[static_cast<size_t>(j)] > kVoicedHz) return j;
  return 0;
}

// Point `pos` (0 ... 12) of a contour, between its whole points; point 12 is the last there is.
double ContourAt(const std::array<float, kContourPoints>& c, double pos) {
  const int i = std::clamp(static_cast<int>(pos), 0, kLastPoint);
  // Returning here keeps the interpolation below from reading a point 13. Position 2.25, for
  // example, gives point 2 plus a quarter of the step to point 3.
  if (i >= kLastPoint) return c[kLastPoint];
  return c[static_cast<size_t>(i)] + (c[static_cast<size_t>(i) + 1] - c[static_cast<size_t>(i)]) * (pos - i);
}

// Mean lengths of the average: per syllable, its mean length and mean voiced length in frames.
struct MeanLengths {
  std::vector<double> length, voiced;
};
// Needs at least one record, and takes the syllable count from the first for all of them. The
// means stay fractional, unlike the whole-frame bounds in an averaged record.
MeanLengths MeanLengthsOf(std::span<const IntonationRecord> records) {
  const int syllables = Syllables(records[0]);
  MeanLengths m{std::vector<double>(static_cast<size_t>(syllables)), std::vector<double>(static_cast<size_t>(syllables))};
  for (const IntonationRecord& r : records) {
    for (int s = 0; s < syllables; ++s) {
      const size_t i = static_cast<size_t>(s);
      m.length[i] += r.syllable_bounds[i + 1] - r.syllable_bounds[i];
      m.voiced[i] += r.syllable_bounds[i + 1] - r.voicing_onsets[i];
    }
  }
  for (size_t i = 0; i < m.length.size(); ++i) {
    m.length[i] /= static_cast<double>(records.size());
    m.voiced[i] /= static_cast<double>(records.size());
  }
  return m;
}

}  // namespace

// Compares counts and the syllables per segment, not times or pitch, so that the same index means
// the same syllable in all records. Fewer than two records are not comparable.
bool RecordsComparable(std::span<const IntonationRecord> records) {
  if (records.size() < 2) return false;
  const IntonationRecord& first = records[0];
  for (const IntonationRecord& r : records.subspan(1)) {
    if (r.segment_count != first.segment_count || r.bound_count != first.bound_count) return false;
    for (int g = 0; g < Segments(first); ++g)
      if (r.SegmentSyllableCount(g) != first.SegmentSyllableCount(g)) return false;
  }
  return true;
}

int AveragedVoicelessPoints(double mean_length, double mean_voiced_length) {
  if (!(mean_length > 0.0)) return kContourPoints;
  // Rounds to the nearest point: a mean length of 26 frames with 20 voiced gives 13 · 20 / 26 = 10
  // voiced points and so 3 voiceless ones. The clamp covers a voiced length greater than the
  // whole.
  const int voiced = SaturatedInt(std::trunc(kContourPoints * mean_voiced_length / mean_length + 0.5));
  return std::clamp(kContourPoints - voiced, 0, kContourPoints);
}

// Pitch is averaged in semitones, so 100 and 200 Hz give about 141 Hz and not 150. The nine-point
// contours and contour offsets are not averaged and stay zero in the result.
IntonationRecord AverageRecords(std::span<const IntonationRecord> records) {
  IntonationRecord a;
  if (records.empty()) return a;
  const IntonationRecord& first = records[0];
  const int n = static_cast<int>(records.size());
  a.segment_count = first.segment_count;
  a.bound_count = first.bound_count;
  a.reserved_short = first.reserved_short;
  a.reserved_float = first.reserved_float;
  a.segment_syllables = first.segment_syllables;
  const int g = Segments(first), syllables = Syllables(first);
  for (int s = 0; s <= g; ++s) {
    int sum = 0;
    for (const IntonationRecord& r : records) sum += r.segment_bounds[static_cast<size_t>(s)];
    // Integer division drops the fraction: bounds 10 and 13 give 11.
    a.segment_bounds[static_cast<size_t>(s)] = static_cast<int16_t>(sum / n);
  }
  for (int s = 0; s < g; ++s) {
    const size_t i = static_cast<size_t>(s);
    double high = 0.0, low = 0.0, top = 0.0, bottom = 0.0;
    for (const IntonationRecord& r : records) {
      high += r.high_st[i];
      low += r.low_st[i];
      top += HzToSemitone(r.max_f0[i]);
      bottom += HzToSemitone(r.min_f0[i]);
    }
    a.high_st[i] = StoredFloat(high / n);
    a.low_st[i] = StoredFloat(low / n);
    // Converted from the stored float, not from the double, so that the hertz and semitone fields
    // describe the same value.
    a.high_hz[i] = StoredFloat(SemitoneToHz(a.high_st[i]));
    a.low_hz[i] = StoredFloat(SemitoneToHz(a.low_st[i]));
    a.max_f0[i] = StoredFloat(SemitoneToHz(top / n));
    a.min_f0[i] = StoredFloat(SemitoneToHz(bottom / n));
  }
  for (int s = 0; s <= syllables; ++s) {
    const size_t i = static_cast<size_t>(s);
    int bounds = 0, onsets = 0;
    for (const IntonationRecord& r : records) {
      bounds += r.syllable_bounds[i];
      onsets += r.voicing_onsets[i];
    }
    a.syllable_bounds[i] = static_cast<int16_t>(bounds / n);
    // There is one more bound than there are syllables, so the last pass has no onset to store.
    if (s < syllables) a.voicing_onsets[i] = static_cast<int16_t>(onsets / n);
  }
  const MeanLengths m = MeanLengthsOf(records);
  for (int s = 0; s < syllables; ++s) {
    const size_t i = static_cast<size_t>(s);
    const int voiceless = AveragedVoicelessPoints(m.length[i], m.voiced[i]);
    // Points before `voiceless` keep their initial 0, which marks them as unvoiced.
    for (int j = voiceless; j < kContourPoints; ++j) {
      double sum = 0.0;
      for (const IntonationRecord& r : records) {
        const auto& c = r.contour13[i];
        // Records become voiced at different points, so each is stretched from its own first
        // voiced point. With voiceless = 3 and k = 1, j = 3 reads position 1, j = 6 reads about
        // 4.67 and j = 12 reads 12. The case voiceless = 12 is split off because the divisor would
        // be zero.
        const int k = FirstVoicedPoint(c);
        // One voiced point left takes the record's first voiced one; more are stretched from it to point 12.
        const double pos = voiceless == kLastPoint
                               ? k
                               : static_cast<double>(kLastPoint - k) * (j - voiceless) / (kLastPoint - voiceless) + k;
        sum += HzToSemitone(ContourAt(c, pos));
      }
      a.contour13[i][static_cast<size_t>(j)] = StoredFloat(SemitoneToHz(sum / n));
    }
  }
  return a;
}

std::string IntonationReportText(std::span<const IntonationRecord> records, const IntonationRecord* average) {
  std::string out;
  for (size_t k = 0; k < records.size(); ++k) PutRecord(out, records[k], static_cast<int>(k) + 1);
  if (average == nullptr || records.empty()) return out;
  const IntonationRecord& a = *average;
  Put(out, "\r\n \t\t\t      %d段的平均值", static_cast<int>(records.size()));
  out += "\r\n\r\n\t\t（注意：音高平均的是其半音调数（不是 Hz 数），因半音调和听觉更一致）";
  PutHeadings(out, a);
  for (int s = 0; s < Segments(a); ++s) {
    const size_t i = static_cast<size_t>(s);
    PutSegmentLine(out, s, a.high_st[i], SemitoneToHz(a.high_st[i]), a.low_st[i], SemitoneToHz(a.low_st[i]));
  }
  // Taken from the records because the bounds in the average have lost their fractions. The
  // average must come from these same records, or its syllable count may not fit these vectors.
  const MeanLengths m = MeanLengthsOf(records);
  PutLengths(out, Syllables(a), m.length, m.voiced);
  out += "\r\n\r\n       平均各音节（全长和浊音段长都按平均值）的归一音高值（半音调，每音节13点）： \r\n\r\n";
  PutContours(out, a, [&](int s, int j) {
    const double st = HzToSemitone(a.contour13[static_cast<size_t>(s)][static_cast<size_t>(j)]);
    // The cut is made at 1 semitone here, whereas the single records are cut at 1 Hz.
    return st < 1.0 ? 0.0 : st;
  });
  return out;
}

// Replaces the last three characters, so "a.itn" becomes "a.txt"; it expects a three-letter
// extension and does not look for the dot.
std::string ReportPathFor(const std::string& data_path) {
  if (data_path.size() < 3) return data_path + "txt";
  return data_path.substr(0, data_path.size() - 3) + "txt";
}

bool WriteReportFile(const std::string& path, const std::string& utf8_text) {
  return WriteFileAtomically(path, std::string_view(Utf8ToGbk(utf8_text).text)).ok();
}

bool RecordChoiceAcceptable(long entry, int record_count, bool averaged) {
  if (entry >= 1 && entry <= record_count) return true;
  // The average's slot can be chosen only once averages exist, unless the record count already
  // covers that number.
  return entry == kAverageSlot && averaged;
}

}  // namespace voxtrel
