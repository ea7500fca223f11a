/*
 * Carries picked syllables from the pitch curve to the statistics report, working on memory only.
 * PickItem cuts an item out of the curve, and AddItem and UndoItem grow and shrink the run held in
 * a PitFile. BuildGroup then turns a whole run into syllable slots, means and perhaps a tone
 * pattern of a BinFile, which ToneReport prints. The Encode and Read functions convert both
 * structures to and from their byte layouts. Throughout, syllable counts must be multiples of the
 * unit, because items are found by dividing by it.
 */
#include "stats/tone_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "text/byte_io.h"

namespace voxtrel::stats {

const char* UnitDialogName(int unit) {
  static const char* const kNames[] = {"单字", "二字词", "三字词", "四字词"};
  return unit >= 1 && unit <= kMaxUnit ? kNames[unit - 1] : "";
}
// An unknown unit gives an empty string, not null, so the report can pass the result straight to
// %s.
const char* UnitGroupName(int unit) {
  static const char* const kNames[] = {"单字组", "双字组", "三字组", "四字组"};
  return unit >= 1 && unit <= kMaxUnit ? kNames[unit - 1] : "";
}

// ---- picking ----------------------------------------------------------------------------------------

namespace {
int16_t TruncatedPeriod(float p) {
  // NaN and negative periods are unvoiced; a period is a count of samples, well inside 16 bits.
  if (!(p >= 1.0f)) return 0;
  // The limit comes before the cast because converting a float too large for the type is
  // undefined. Fractions are dropped: 80.9 becomes 80.
  return static_cast<int16_t>(std::min(p, 32767.0f));
}
// Indices outside the curve count as unvoiced, which lets RunStart step left past column 0 without
// a test of its own.
bool Voiced(std::span<const float> curve, int k) {
  return k >= 0 && static_cast<size_t>(k) < curve.size() && TruncatedPeriod(curve[static_cast<size_t>(k)]) != 0;
}
}  // namespace

std::optional<int> RunStart(std::span<const float> view_curve, int k) {
  if (!Voiced(view_curve, k)) return std::nullopt;
  while (Voiced(view_curve, k - 1)) --k;
  return k;
}

// Collects syllables from the start of the voiced run that holds k, so the position of k within
// its first syllable does not matter. With unit 2 and periods 0 80 81 0 0 75 76 0 90, k = 2 gives
// syllables starting at columns 1 and 5, and the scan stops at column 8.
std::optional<PickedItem> PickItem(std::span<const float> view_curve, int k, int end, int unit) {
  if (unit < 1 || unit > kMaxUnit) return std::nullopt;
  const std::optional<int> start = RunStart(view_curve, k);
  if (!start) return std::nullopt;
  end = std::min<int>(end, static_cast<int>(view_curve.size()));
  PickedItem item;
  bool in_syllable = false;
  for (int c = *start; c < end; ++c) {
    const int16_t p = TruncatedPeriod(view_curve[static_cast<size_t>(c)]);
    // One or more unvoiced columns in a row make a single gap; they end the syllable and are not
    // stored.
    if (p == 0) {
      in_syllable = false;
      continue;
    }
    if (!in_syllable) {
      // Tested when a further syllable begins, not when the last one is opened, so that the last
      // one is collected to its end.
      if (static_cast<int>(item.syllables.size()) == unit) break;  // the next item's first syllable
      item.syllables.push_back({c, {}});
      in_syllable = true;
    }
    item.syllables.back().periods.push_back(p);
  }
  // Too few syllables before end means no item at all. A last syllable cut off by end still
  // counts.
  if (static_cast<int>(item.syllables.size()) < unit) return std::nullopt;
  return item;
}

std::vector<uint8_t> EncodePit(const PitFile& pit) {
  ByteWriter<> w;
  w.I16(pit.unit);
  w.I16(static_cast<int16_t>(pit.lengths.size()));
  // The length table has a fixed size, with unused slots written as 0, so the periods always begin
  // at the same offset. Lengths beyond the table would be lost; AddItem keeps the run within it.
  for (int i = 0; i < kPitLengthSlots; ++i) w.I16(i < static_cast<int>(pit.lengths.size()) ? pit.lengths[static_cast<size_t>(i)] : 0);
  for (int16_t p : pit.periods) w.I16(p);
  return w.Take();
}

std::optional<PitFile> ReadPit(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  PitFile pit;
  int16_t count = 0;
  if (!in.I16(pit.unit) || !in.I16(count)) return std::nullopt;
  // The unit is checked before the remainder is taken, which avoids a division by zero. A count of
  // 0 is accepted and stands for an empty run.
  if (pit.unit < 1 || pit.unit > kMaxUnit || count < 0 || count > kPitLengthSlots || count % pit.unit != 0) {
    return std::nullopt;
  }
  int64_t total = 0;
  for (int i = 0; i < kPitLengthSlots; ++i) {
    int16_t length = 0;
    if (!in.I16(length)) return std::nullopt;
    // Unused slots are read too, to reach the periods behind the table, but their values are
    // ignored.
    if (i < count) {
      if (length < 1) return std::nullopt;
      pit.lengths.push_back(length);
      total += length;
    }
  }
  // The rest of the file must be exactly the periods the lengths announce. Checking this before
  // the resize keeps the allocation in line with the real file size and means the reads below
  // cannot run short.
  if (static_cast<int64_t>(in.remaining()) != 2 * total) return std::nullopt;
  pit.periods.resize(static_cast<size_t>(total));
  for (int16_t& p : pit.periods) {
    in.I16(p);
    if (p < 1) return std::nullopt;  // only voiced columns are stored
  }
  return pit;
}

// Everything is checked before the first change, so a refused item leaves the run as it was.
std::optional<std::string> AddItem(PitFile& pit, const PickedItem& item, int group_room) {
  if (static_cast<int>(item.syllables.size()) != pit.unit) return std::string(kPitBadMessage);
  const int room = std::min(group_room, kPitLengthSlots);
  // Room is counted in syllables and an item goes in whole or not at all: with 4 stored, unit 4
  // and room for 6, the item is refused.
  if (static_cast<int>(pit.lengths.size()) + pit.unit > room) return std::string(kGroupFullMessage);
  for (const PickedSyllable& s : item.syllables) {
    if (s.periods.empty() || s.periods.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
      return std::string(kPitBadMessage);
    }
  }
  for (const PickedSyllable& s : item.syllables) {
    pit.lengths.push_back(static_cast<int16_t>(s.periods.size()));
    pit.periods.insert(pit.periods.end(), s.periods.begin(), s.periods.end());
  }
  return std::nullopt;
}

std::optional<std::string> UndoItem(PitFile& pit) {
  const size_t unit = static_cast<size_t>(pit.unit);
  if (pit.unit < 1 || pit.unit > kMaxUnit || pit.lengths.size() < unit) return std::string(kUndoBadMessage);
  size_t dropped = 0;
  // The periods of all syllables lie end to end, so the last item's share is the sum of its
  // lengths. With unit 2 and lengths 30, 25, 28, 22, undoing drops 50 periods and leaves 30, 25.
  for (size_t i = pit.lengths.size() - unit; i < pit.lengths.size(); ++i) dropped += static_cast<size_t>(pit.lengths[i]);
  if (dropped > pit.periods.size()) return std::string(kUndoBadMessage);
  pit.lengths.resize(pit.lengths.size() - unit);
  pit.periods.resize(pit.periods.size() - dropped);
  return std::nullopt;
}

// ---- group file ------------------------------------------------------------------------------------------

BinFile NewBinFile(uint8_t coords) {
  BinFile bin;
  bin.coords = coords;
  return bin;
}

namespace {
void WriteContour(ByteWriter<>& w, const Contour& c) {
  for (int16_t v : c) w.I16(v);
}
bool ReadContour(ByteReader& in, Contour& c) {
  for (int16_t& v : c) {
    if (!in.I16(v)) return false;
  }
  return true;
}
}  // namespace

// The order and widths of the fields are the file format; ReadBin reads the same sequence, so a
// change here needs the same change there.
std::vector<uint8_t> EncodeBin(const BinFile& bin) {
  ByteWriter<> w;
  w.U8(bin.coords);
  w.U8(bin.version);
  w.I16(static_cast<int16_t>(bin.groups.size()));
  w.I16(bin.pattern_count);
  w.I16(bin.lowest);
  w.I16(bin.highest);
  // Every pattern slot is written, used or not, so that the groups start at a fixed offset.
  for (const Contour& c : bin.patterns) WriteContour(w, c);
  w.Bytes(bin.flags.data(), bin.flags.size());
  for (const GroupRecord& g : bin.groups) {
    w.I16(g.number);
    w.U8(g.unit);
    w.U8(g.pattern);
    w.I16(g.count);
    for (const SyllableSlot& s : g.syllables) {
      w.I16(s.length);
      WriteContour(w, s.f0);
    }
    for (const PositionMean& m : g.means) {
      w.I16(m.duration_ms);
      WriteContour(w, m.f0);
    }
  }
  return w.Take();
}

BinRead ReadBin(std::span<const uint8_t> bytes) {
  BinRead out;
  ByteReader in(bytes);
  BinFile bin;
  int16_t groups = 0;
  // The group count must account for the file size exactly. It is tested for a negative value
  // before the conversion to size_t, and once the size matches, the later reads are not checked
  // one by one.
  if (!in.U8(bin.coords) || !in.U8(bin.version) || !in.I16(groups) || !in.I16(bin.pattern_count) ||
      !in.I16(bin.lowest) || !in.I16(bin.highest) || groups < 0 ||
      bytes.size() != kBinHeaderBytes + kGroupRecordBytes * static_cast<size_t>(groups)) {
    out.problem = BinProblem::kLength;
    return out;
  }
  if (bin.coords != kFiveDegreeCoords && bin.coords != kSemitoneCoords) {
    out.problem = BinProblem::kCoords;
    return out;
  }
  for (Contour& c : bin.patterns) ReadContour(in, c);
  for (uint8_t& f : bin.flags) in.U8(f);
  // Must precede the groups, whose pattern numbers are checked against this count.
  if (bin.pattern_count < 0 || bin.pattern_count > kMaxPatterns) {
    out.problem = BinProblem::kContent;
    return out;
  }
  bin.groups.resize(static_cast<size_t>(groups));
  for (GroupRecord& g : bin.groups) {
    in.I16(g.number);
    in.U8(g.unit);
    in.U8(g.pattern);
    in.I16(g.count);
    for (SyllableSlot& s : g.syllables) {
      in.I16(s.length);
      ReadContour(in, s.f0);
    }
    for (PositionMean& m : g.means) {
      in.I16(m.duration_ms);
      ReadContour(in, m.f0);
    }
    // These limits are what GroupMeans and ToneReport rely on when they divide by the unit and
    // index the slots. Pattern 0 is allowed and means that the group is not a tone pattern.
    if (g.unit < 1 || g.unit > kMaxUnit || g.count < 0 || g.count > kGroupSlots || g.count % g.unit != 0 ||
        g.pattern > bin.pattern_count) {
      out.problem = BinProblem::kContent;
      return out;
    }
  }
  out.file = std::move(bin);
  return out;
}

// Searches by the stored number, not by position; if a number occurs twice, the first group is
// taken.
std::optional<size_t> FindGroup(const BinFile& bin, int group_number) {
  for (size_t i = 0; i < bin.groups.size(); ++i) {
    if (bin.groups[i].number == group_number) return i;
  }
  return std::nullopt;
}

std::vector<int> NinePointColumns(int length) {
  std::vector<int> at;
  if (length <= 0) return at;
  const int l = std::min(length, kMaxSampledColumns);
  // The columns are spread evenly from first to last, and the inner min keeps the ninth inside the
  // syllable. Short syllables repeat columns: a length of 3 gives 0 0 0 1 1 1 2 2 2. Columns
  // beyond the cap are not sampled.
  for (int i = 0; i < kContourPoints; ++i) at.push_back(std::min(i * l / (kContourPoints - 1), l - 1));
  return at;
}

bool CanAddPattern(const BinFile& bin, int unit) { return unit == 1 && bin.pattern_count < kMaxPatterns; }

namespace {
// Means of the group's positions over its items; sums in 32 bits (76 × 32767 does not fit 16).
std::array<PositionMean, kMaxUnit> GroupMeans(const GroupRecord& g) {
  std::array<PositionMean, kMaxUnit> means{};
  const int items = g.count / g.unit;
  // An empty group keeps zero means and avoids the divisions below.
  if (items == 0) return means;
  for (int s = 0; s < g.unit; ++s) {
    int32_t duration = 0;
    std::array<int32_t, kContourPoints> f0{};
    for (int i = 0; i < items; ++i) {
      // Items are stored one after another, so syllable s of item i is slot i·unit + s: with unit
      // 2, slot 5 is the second syllable of the third item.
      const SyllableSlot& slot = g.syllables[static_cast<size_t>(i * g.unit + s)];
      duration += slot.length;
      for (int j = 0; j < kContourPoints; ++j) f0[static_cast<size_t>(j)] += slot.f0[static_cast<size_t>(j)];
    }
    PositionMean& m = means[static_cast<size_t>(s)];
    // Since count is items·unit, this is the mean per item. Multiplying first keeps the fraction
    // of a column: lengths 30 and 33 count as 31.5 columns, not 31.
    m.duration_ms = static_cast<int16_t>(duration * g.unit * kColumnMs / g.count);
    for (int j = 0; j < kContourPoints; ++j) m.f0[static_cast<size_t>(j)] = static_cast<int16_t>(f0[static_cast<size_t>(j)] / items);
  }
  return means;
}
}  // namespace

GroupBuildResult BuildGroup(BinFile& bin, const PitFile& pit, const GroupChoice& choice, int32_t sample_rate) {
  GroupBuildResult result;
  const size_t run = pit.lengths.size();
  // An empty run is not an error: the result holds neither a group nor a refusal.
  if (run == 0) return result;
  auto refuse = [&](const char* message) {
    result.refusal = message;
    return result;
  };
  if (pit.unit < 1 || pit.unit > kMaxUnit || run % static_cast<size_t>(pit.unit) != 0 || sample_rate <= 0) {
    return refuse(kPitBadMessage);
  }
  // All work is done on a copy that replaces bin only at the end, so a refusal at any point leaves
  // the caller's file unchanged.
  BinFile next = bin;
  size_t index = next.groups.size();
  if (choice.new_group) {
    if (next.groups.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max())) return refuse(kBinBadMessage);
    GroupRecord g;
    // Numbers follow the group's position, starting from 1, while index keeps the zero-based
    // position of the same group.
    g.number = static_cast<int16_t>(next.groups.size() + 1);
    g.unit = static_cast<uint8_t>(pit.unit);
    next.groups.push_back(g);
  } else {
    const std::optional<size_t> found = FindGroup(next, choice.group_number);
    if (!found) return refuse(kNoSuchGroupMessage);
    index = *found;
    if (next.groups[index].unit != pit.unit) return refuse(kUnitMismatchMessage);
  }
  // The reference is taken only after the push_back above, which may move the groups to new
  // memory.
  GroupRecord& g = next.groups[index];
  if (static_cast<size_t>(g.count) + run > static_cast<size_t>(kGroupSlots)) return refuse(kGroupFullMessage);
  // The wish for a pattern counts only for a new group of single syllables; otherwise it is
  // ignored without a message.
  const bool add_pattern = choice.new_group && choice.tone_pattern && pit.unit == 1;
  if (add_pattern && next.pattern_count >= kMaxPatterns) return refuse(kPatternsFullMessage);

  // The new slots.
  size_t offset = 0;
  for (size_t s = 0; s < run; ++s) {
    const int length = pit.lengths[s];
    // Checked against the periods actually present; the sampled columns lie below length, so the
    // indexing that follows stays in bounds.
    if (length < 1 || offset + static_cast<size_t>(length) > pit.periods.size()) return refuse(kPitBadMessage);
    SyllableSlot& slot = g.syllables[static_cast<size_t>(g.count) + s];
    slot.length = static_cast<int16_t>(length);
    const std::vector<int> at = NinePointColumns(length);
    for (int j = 0; j < kContourPoints; ++j) {
      const int16_t period = pit.periods[offset + static_cast<size_t>(at[static_cast<size_t>(j)])];
      // Integer division drops the fraction: 16000 / 75 gives 213 Hz. A period longer than the
      // sample rate gives 0 and is refused, as is a result too large for 16 bits.
      const int32_t hz = period > 0 ? sample_rate / period : 0;
      if (hz <= 0 || hz > std::numeric_limits<int16_t>::max()) return refuse(kPitBadMessage);
      slot.f0[static_cast<size_t>(j)] = static_cast<int16_t>(hz);
    }
    // Moves on by the full length, including columns that were not sampled, to reach the next
    // syllable's periods.
    offset += static_cast<size_t>(length);
  }
  // The count must include the new slots before the means are taken, because GroupMeans works out
  // the number of items from it.
  g.count = static_cast<int16_t>(g.count + static_cast<int>(run));
  g.means = GroupMeans(g);

  int lowest = std::numeric_limits<int>::max(), highest = 0;
  for (int s = 0; s < g.unit; ++s) {
    for (int16_t v : g.means[static_cast<size_t>(s)].f0) {
      highest = std::max<int>(highest, v);
      if (v > 0) lowest = std::min<int>(lowest, v);
    }
  }
  // The header's extremes come from means, not single samples, and only ever widen: adding to a
  // group may change its means, but the earlier extremes stay.
  next.highest = static_cast<int16_t>(std::max<int>(next.highest, highest));
  if (lowest != std::numeric_limits<int>::max()) next.lowest = static_cast<int16_t>(std::min<int>(next.lowest, lowest));

  if (add_pattern) {
    // The old count is the index of the free slot, and the raised count is the 1-based number
    // stored in the group: with 2 patterns present, slot 2 is filled and the group gets number 3.
    next.patterns[static_cast<size_t>(next.pattern_count)] = g.means[0].f0;
    next.flags[static_cast<size_t>(next.pattern_count)] = choice.short_syllable ? kShortSyllable : kLongSyllable;
    ++next.pattern_count;
    g.pattern = static_cast<uint8_t>(next.pattern_count);
  } else if (g.pattern >= 1 && g.pattern <= kMaxPatterns && g.unit == 1) {
    // Adding to a group that is already a pattern refreshes its contour with the new means; its
    // long or short flag stays.
    next.patterns[static_cast<size_t>(g.pattern - 1)] = g.means[0].f0;
  }

  GroupBuilt built;
  built.group_index = index;
  built.group_number = g.number;
  built.unit = g.unit;
  built.means = g.means;
  bin = std::move(next);
  result.built = built;
  return result;
}

// ---- report ------------------------------------------------------------------------------------------

namespace {
// Unlike FiveDegree, this accepts any hi above lo, gives 0 where there is no value, and limits the
// result to 0 … 5. With lo 100 and hi 200, 150 Hz gives about 2.9.
double LimitedFiveDegree(double m, double lo, double hi) {
  if (!(m > 0.0) || !(lo > 0.0) || !(hi > lo)) return 0.0;
  return std::clamp(kFiveDegreeTop * std::log10(m / lo) / std::log10(hi / lo), 0.0, kFiveDegreeTop);
}
// An unvoiced value prints as 0.0, the same as 64 Hz.
double SemitonesOrZero(double f) { return Semitones(f).value_or(0.0); }

void Append(std::string& text, const char* format, auto... values) {
  char line[256];
  // Longer text is cut at the buffer's end and stays terminated. The values must match the
  // format's specifiers in type and order.
  std::snprintf(line, sizeof line, format, values...);
  text += line;
}
}  // namespace

ReportResult ToneReport(const BinFile& bin) {
  ReportResult r;
  if (bin.groups.empty()) {
    r.refusal = kDataFileBadMessage;
    return r;
  }
  const bool five = bin.coords == kFiveDegreeCoords;
  // Tested on the header's extremes and only for five-degree files; semitones need no range.
  if (five && bin.highest < kMinFiveDegreeRatio * bin.lowest) {
    r.refusal = kNarrowRangeMessage;
    return r;
  }
  // The range of the tone patterns, for groups that are one.
  int pattern_low = 1000, pattern_high = 0;
  for (int k = 0; k < bin.pattern_count; ++k) {
    for (int16_t v : bin.patterns[static_cast<size_t>(k)]) {
      if (v <= 0) continue;
      pattern_low = std::min<int>(pattern_low, v);
      pattern_high = std::max<int>(pattern_high, v);
    }
  }
  // The pattern range gets the same margins as the chart: 110 and 260 Hz become 107 and 265.
  const double pattern_lo = std::trunc(0.98 * pattern_low), pattern_hi = std::trunc(1.02 * pattern_high);

  std::string& t = r.text;
  t += "\r\n     本文件中某组数据的五度值可能和格局图中同一个组的五度值有些差异，\r\n";
  t += "\r\n   因为所采用的计算五度值的最高/最低 F0 可能不同（语料范围等可能不同）。\r\n";
  for (const GroupRecord& g : bin.groups) {
    Append(t, "\r\n            第 %d 组（%s）\r\n", g.number, UnitGroupName(g.unit));
    const int items = g.count / g.unit;
    for (int i = 0; i < items; ++i) {
      Append(t, "\r\n第%d个样本,", i + 1);
      for (int s = 0; s < g.unit; ++s) {
        const SyllableSlot& slot = g.syllables[static_cast<size_t>(i * g.unit + s)];
        if (g.unit > 1) Append(t, "\r\n音节%d：音长=%dms\r\n频率值:       ", s + 1, slot.length * kColumnMs);
        else Append(t, "音长：%dms\r\n频率值:       ", slot.length * kColumnMs);
        for (int16_t v : slot.f0) Append(t, "%3d   ", v);
        // Single samples show a relative pitch only in semitone files; five-degree values are
        // printed just for the means.
        if (!five) {
          t += "\r\n半音调值:    ";
          for (int16_t v : slot.f0) Append(t, "%4.1f  ", SemitonesOrZero(v));
        }
      }
      t += " \r\n";
    }
    t += "\r\n本组统计平均值:";
    if (g.pattern >= 1) {
      const bool short_pattern = bin.flags[static_cast<size_t>(g.pattern - 1)] != kLongSyllable;
      Append(t, short_pattern ? "（声调格局 No.%d，短音）" : "（声调格局 No.%d）", g.pattern);
    }
    // Groups that are patterns are measured against the range of all patterns, the others against
    // the header's extremes without margins, so equal means can print different T values.
    const double lo = g.pattern >= 1 ? pattern_lo : bin.lowest;
    const double hi = g.pattern >= 1 ? pattern_hi : bin.highest;
    for (int s = 0; s < g.unit; ++s) {
      const PositionMean& m = g.means[static_cast<size_t>(s)];
      if (g.unit > 1) Append(t, "\r\n音节%d: 音长=%dms,\r\n频率值:       ", s + 1, m.duration_ms);
      else Append(t, "音长=%dms\r\n频率值:       ", m.duration_ms);
      for (int16_t v : m.f0) Append(t, "%3d   ", v);
      t += five ? "\r\n五度值(T值): " : "\r\n半音调值:    ";
      for (int16_t v : m.f0) Append(t, "%4.1f  ", five ? LimitedFiveDegree(v, lo, hi) : SemitonesOrZero(v));
      t += "\r\n标准差(Hz):";
      for (int j = 0; j < kContourPoints; ++j) {
        double sum = 0.0, square = 0.0;
        for (int i = 0; i < items; ++i) sum += g.syllables[static_cast<size_t>(i * g.unit + s)].f0[static_cast<size_t>(j)];
        // The mean is recomputed without truncation, since the whole hertz stored in means would
        // distort the deviation.
        const double mean = items > 0 ? sum / items : 0.0;
        for (int i = 0; i < items; ++i) {
          const double d = g.syllables[static_cast<size_t>(i * g.unit + s)].f0[static_cast<size_t>(j)] - mean;
          square += d * d;
        }
        // The sum is divided by the number of items, not by one less, so a single sample gives
        // 0.0. Samples of 200 and 210 Hz give a mean of 205 and a deviation of 5.0.
        Append(t, "%6.1lf", items > 0 ? std::sqrt(square / items) : 0.0);
      }
    }
    t += " \r\n";
  }
  return r;
}

}  // namespace voxtrel::stats
