/*
 * Measures marked durations, keeps them in named groups and turns the groups into a file image or
 * a text report. DurationValue gives the 16-bit value that the add functions store; ReadLgs and
 * EncodeLgs convert between bytes and LgsFile. Values are stored as magnitudes, and a group's sign
 * is applied only when the report is made. Nothing here touches the disk.
 */
#include "stats/duration_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "text/byte_io.h"

namespace voxtrel::stats {

namespace {
constexpr int64_t kUnitsPerSecond = 10000;  // 0.1 ms
constexpr int kValuesPerLine = 6;
}  // namespace

std::optional<uint16_t> DurationValue(int32_t left_mark, int32_t right_mark, int32_t sample_rate,
                                      std::string& problem) {
  problem.clear();
  if (sample_rate <= 0 || left_mark < 0 || right_mark <= left_mark) {
    problem = kNoDurationMessage;
    return std::nullopt;
  }
  // At 16000 Hz, marks 1000 and 9000 give 8000 * 10000 / 16000 = 5000, which is 500.0 ms. A single
  // sample at that rate truncates to 0 and is still accepted.
  const int64_t d = (int64_t{right_mark} - left_mark) * kUnitsPerSecond / sample_rate;
  if (d > std::numeric_limits<uint16_t>::max()) {
    problem = kDurationTooLongMessage;
    return std::nullopt;
  }
  return static_cast<uint16_t>(d);
}

std::optional<LgsFile> ReadLgs(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  int16_t count = 0;
  if (!in.I16(count) || count < 0) return std::nullopt;
  LgsFile file;
  // An empty file is accepted before the size test, so bytes behind a zero count are ignored.
  if (count == 0) return file;
  // The exact size guarantees 7 + 1 + 2 + 190 bytes for each group, which is why the reads in the
  // loop go unchecked.
  if (bytes.size() != kLgsHeaderBytes + kDurationGroupBytes * static_cast<size_t>(count)) return std::nullopt;
  for (int g = 0; g < count; ++g) {
    DurationGroup group;
    std::string name;
    uint8_t sign = 0;
    uint16_t n = 0;
    in.Bytes(kGroupNameBytes, name);
    in.U8(sign);
    in.U16(n);
    if (n < 1 || n > kDurationSlots) return std::nullopt;
    // A name that fills its field has no terminator; find then gives npos and substr keeps the
    // full name.
    group.name = name.substr(0, name.find('\0'));
    group.negative = sign != 0;
    group.values.resize(n);
    // Unused slots are read as well, to bring the reader to the start of the next group.
    for (int i = 0; i < kDurationSlots; ++i) {
      uint16_t v = 0;
      in.U16(v);
      if (i < n) group.values[static_cast<size_t>(i)] = v;
    }
    file.groups.push_back(std::move(group));
  }
  return file;
}

std::vector<uint8_t> EncodeLgs(const LgsFile& file) {
  ByteWriter<> w;
  w.I16(static_cast<int16_t>(file.groups.size()));
  for (const DurationGroup& g : file.groups) {
    // Seven bytes are allowed here, not six, so a full-width name read from a file is written back
    // unchanged.
    const std::string name = g.name.substr(0, kGroupNameBytes);
    w.Bytes(name.data(), name.size());
    w.Zeros(kGroupNameBytes - name.size());
    w.U8(g.negative ? 1 : 0);
    w.U16(static_cast<uint16_t>(g.values.size()));
    for (int i = 0; i < kDurationSlots; ++i) w.U16(i < static_cast<int>(g.values.size()) ? g.values[static_cast<size_t>(i)] : 0);
  }
  return w.Take();
}

std::string CutGbk(const std::string& gbk, size_t max_bytes) {
  std::string name = gbk.substr(0, gbk.find('\0'));
  // Walk whole characters: a GBK lead byte (0x81…0xFE) takes the next byte with it.
  size_t end = 0;
  while (end < name.size()) {
    // A lead byte at the very end has no partner and counts as one byte. With a limit of 6, one
    // ASCII letter and three two-byte characters are cut to 5 bytes, as the third pair would reach
    // 7.
    const size_t width = static_cast<uint8_t>(name[end]) >= 0x81 && end + 1 < name.size() ? 2 : 1;
    if (end + width > max_bytes) break;
    end += width;
  }
  return name.substr(0, end);
}

size_t AddDurationGroup(LgsFile& file, const std::string& gbk_name, bool negative, uint16_t value) {
  // The group starts with one value because ReadLgs rejects a group with none. An existing group
  // of the same name is not looked for, so names can repeat; FindDurationGroup then returns the
  // first.
  file.groups.push_back({WrittenGroupName(gbk_name), negative, {value}});
  return file.groups.size() - 1;
}

std::optional<std::string> AddDurationToGroup(LgsFile& file, size_t g, uint16_t value) {
  if (g >= file.groups.size()) return std::string(kNoSuchNameMessage);
  std::vector<uint16_t>& values = file.groups[g].values;
  if (values.size() >= static_cast<size_t>(kDurationSlots)) return std::string(kTooManyDurationsMessage);
  values.push_back(value);
  return std::nullopt;
}

std::optional<size_t> FindDurationGroup(const LgsFile& file, const std::string& gbk_name) {
  // Compared as the file holds names: the first 7 bytes up to a terminator.
  const std::string wanted = gbk_name.substr(0, std::min(gbk_name.find('\0'), kGroupNameBytes));
  for (size_t g = 0; g < file.groups.size(); ++g) {
    if (file.groups[g].name == wanted) return g;
  }
  return std::nullopt;
}

int DurationScale(const std::vector<double>& means) {
  double m = 0.0;
  for (double v : means) m = std::max(m, v);
  // Both steps are whole-number: 399.9 gives 1, 400 gives 2 and 850 gives 3. Negative means leave
  // the scale at 1.
  return static_cast<int>(std::trunc(m)) / static_cast<int>(kDurationScaleStepMs) + 1;
}

DurationReportResult DurationReport(const LgsFile& file, std::string (*name_to_utf8)(const std::string&)) {
  DurationReportResult r;
  char line[160];
  r.text = "\r\n          音长统计数据\r\n";
  for (size_t g = 0; g < file.groups.size(); ++g) {
    const DurationGroup& group = file.groups[g];
    const double s = group.negative ? -1.0 : 1.0;
    if (group.negative) r.negative_groups = true;
    // Without a converter the name goes into the text as its raw bytes.
    const std::string name = name_to_utf8 ? name_to_utf8(group.name) : group.name;
    std::snprintf(line, sizeof line, "\r\n          第%zu组：组名：%s\r\n\r\n数据(ms)：", g + 1, name.c_str());
    r.text += line;
    r.labels.push_back("'" + name + "'");
    double sum = 0.0;
    for (size_t i = 0; i < group.values.size(); ++i) {
      const double ms = group.values[i] * kDurationUnitMs;
      sum += ms;
      std::snprintf(line, sizeof line, "%7.1f", s * ms);
      r.text += line;
      if ((i + 1) % kValuesPerLine == 0) r.text += "\r\n          ";
    }
    const double n = static_cast<double>(group.values.size());
    const double mean = n > 0 ? sum / n : 0.0;
    double square = 0.0;
    // Works on magnitudes and divides by n, not n - 1: stored 1000 and 2000 are 100 and 200 ms,
    // with mean 150 and deviation 50. In a negative group the values and the mean are printed with
    // a minus, the deviation without.
    for (uint16_t v : group.values) square += (mean - v * kDurationUnitMs) * (mean - v * kDurationUnitMs);
    const double sd = n > 0 ? std::sqrt(square / n) : 0.0;
    std::snprintf(line, sizeof line, "\r\n平均值=%7.1lfms,  标准差=%6.1lfms\r\n", s * mean, sd);
    r.text += line;
    r.means.push_back(s * mean);
  }
  r.scale = DurationScale(r.means);
  return r;
}

}  // namespace voxtrel::stats
