#include "vowel/vowel_stats_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/atomic_file.h"
#include "text/byte_io.h"
#include "text/ipa_codes.h"
#include "text/regular_file.h"
#include "vowel/chart_mapping.h"
#include "vowel/file_store.h"
#include "vowel/vowel_messages.h"

namespace voxtrel::vowel {

namespace {
constexpr int kTokensPerLine = 3;
// PlotGroups divides by the spans, so this lower limit also keeps a zero span out of the division.
constexpr double kMinSpanBark = 2.0;
// Pixels: x runs leftward from 900 to 700 and y downward from 320 to 520, both over a span of 200.
constexpr int kPlotRight = 900, kPlotTop = 320, kPlotSpan = 200;
constexpr int kNameField = 6;  // the report's %6s, in bytes of the stored name
constexpr float kMinStart = 10000.0f;

// The range is limited before the conversion because converting an out-of-range double to an
// integer is undefined: 70000 becomes 32767, and NaN, which clamp would let through, becomes 0.
uint16_t Clamp16(double v) {
  const double t = std::trunc(v);
  if (std::isnan(t)) return 0;
  // Going through int16_t keeps the signed bit pattern, so -1.5 is truncated to -1 and stored as
  // 65535.
  return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(t, -32768.0, 32767.0)));
}

std::string NameToUtf8(const std::string& stored) { return IpaTextToUtf8(stored); }

StatsOutcome Refused(const char* message) { return {false, message}; }

// Reads the file for an addition: nothing and the message when it cannot be added to.
std::optional<VowelStatsFile> ReadForAdding(const std::string& path, const char* missing, const char** error) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestDataFileBytes).bytes;
  if (!bytes) {
    *error = missing;
    return std::nullopt;
  }
  StatsDecode d = DecodeStatsFile(*bytes);
  if (d.error != nullptr) {
    *error = d.error;
    return std::nullopt;
  }
  return std::move(d.file);
}

StatsOutcome AddToGroup(VowelStatsSession& session, const std::string& path, VowelStatsFile file, int group,
                        VowelToken token) {
  auto& tokens = file.groups[static_cast<size_t>(group)].tokens;
  if (static_cast<int>(tokens.size()) >= kMaxGroupTokens) return Refused(message::kTooManyTokens);
  tokens.push_back(token);
  if (!WriteFileAtomically(path, EncodeStatsFile(file)).ok()) return Refused(message::kStatsOpenError);
  session.group_open = true;
  session.path = path;
  session.group = group;
  return {true, nullptr};
}
}  // namespace

VowelToken TokenOf(double f1, double f2) { return {Clamp16(f1), Clamp16(f2)}; }

// Either every group is returned or, with error set, none. The tests run from the count to the
// file size, the group limit and then each token count, so 31 groups in a file of 6140 bytes get
// the message about too many groups, and any other size the one about a bad file.
StatsDecode DecodeStatsFile(std::string_view bytes) {
  StatsDecode d;
  ByteReader r(bytes);
  const auto g = r.I16();
  if (!g || *g < 0) {
    d.error = message::kBadStatsFile;
    return d;
  }
  if (*g == 0) return d;
  // The exact size means that every record is complete, which is why the reads in the loop
  // dereference their results without testing them.
  if (bytes.size() != kStatsHeaderBytes + kGroupRecordBytes * static_cast<size_t>(*g)) {
    d.error = message::kBadStatsFile;
    return d;
  }
  if (*g > kMaxStatsGroups) {
    d.error = message::kStatsFileTooManyGroups;
    return d;
  }
  for (int i = 0; i < *g; ++i) {
    // Each record gets its own reader at its own offset, since only n of the 47 token slots are
    // read and the rest must be skipped: group 2 starts at 2 + 198·2 = 398.
    ByteReader rec(bytes, kStatsHeaderBytes + kGroupRecordBytes * static_cast<size_t>(i));
    const std::string_view name = *rec.Bytes(kGroupNameBytes);
    const uint16_t n = *rec.U16();
    if (n < 1 || n > kMaxGroupTokens) {
      d.error = message::kBadTokenCount;
      // Groups decoded before the bad one are dropped, so a refused file never hands on part of
      // its contents.
      d.file.groups.clear();
      return d;
    }
    VowelGroup group;
    // Without a zero byte find returns npos and the limit of 7 applies, so a name field filled
    // with 8 bytes loses its last one.
    group.name = std::string(name.substr(0, std::min(name.find('\0'), kGroupNameTextBytes)));
    for (int t = 0; t < n; ++t) {
      const uint16_t f1 = *rec.U16();
      const uint16_t f2 = *rec.U16();
      group.tokens.push_back({f1, f2});
    }
    d.file.groups.push_back(std::move(group));
  }
  return d;
}

// Writes all 47 slots whatever the number of tokens, so a record always has 8 + 2 + 47·4 = 198
// bytes, the size DecodeStatsFile insists on.
std::string EncodeStatsFile(const VowelStatsFile& file) {
  ByteWriter<std::string> w;
  w.I16(static_cast<int16_t>(file.groups.size()));
  for (const VowelGroup& g : file.groups) {
    std::string name = g.name.substr(0, kGroupNameTextBytes);
    // At most 7 bytes were kept, so the padding to 8 leaves at least one terminating zero.
    name.resize(kGroupNameBytes, '\0');
    w.Bytes(name);
    w.U16(static_cast<uint16_t>(g.tokens.size()));
    for (int t = 0; t < kMaxGroupTokens; ++t) {
      const VowelToken token = t < static_cast<int>(g.tokens.size()) ? g.tokens[static_cast<size_t>(t)] : VowelToken{};
      w.U16(token.f1);
      w.U16(token.f2);
    }
  }
  return w.Take();
}

std::string StoredGroupName(std::string_view utf8) {
  const std::string bytes = Utf8ToIpaText(utf8);
  // Cut at a character: a byte of 0x80 or more begins a two-byte character (GBK, IPA codes).
  size_t end = 0;
  while (end < bytes.size()) {
    const size_t n = static_cast<unsigned char>(bytes[end]) >= 0x80 ? 2 : 1;
    // Three two-byte characters take 6 bytes and a fourth would end at 8, so the name stops at 6.
    // A lead byte whose second byte is missing is dropped as well.
    if (end + n > kGroupNameTextBytes || end + n > bytes.size()) break;
    end += n;
  }
  std::string name = bytes.substr(0, end);
  // The decoder ends a name at its first zero, so the same cut here lets a fresh name equal its
  // stored form.
  name = name.substr(0, name.find('\0'));
  return name;
}

// The file is read again for each token, so the remembered group index is checked against the
// groups it holds now. The path handed on is session.path itself, which AddToGroup then assigns to
// itself without harm.
StatsOutcome AddToOpenGroup(VowelStatsSession& session, VowelToken token) {
  const char* error = nullptr;
  std::optional<VowelStatsFile> file = ReadForAdding(session.path, message::kNoSuchFile, &error);
  if (!file) return Refused(error);
  if (session.group < 0 || session.group >= static_cast<int>(file->groups.size())) {
    return Refused(message::kBadStatsFile);
  }
  return AddToGroup(session, session.path, std::move(*file), session.group, token);
}

StatsFileCheck CheckStatsFile(const std::string& path) {
  StatsFileCheck check;
  if (!IsRegularFile(path)) return check;
  check.exists = true;
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestDataFileBytes).bytes;
  if (!bytes) {
    check.error = message::kStatsOpenError;
    return check;
  }
  check.error = DecodeStatsFile(*bytes).error;
  return check;
}

StatsOutcome AddToNewGroup(VowelStatsSession& session, const std::string& path, std::string_view name_utf8,
                           VowelToken token) {
  VowelStatsFile file;
  if (IsRegularFile(path)) {
    const char* error = nullptr;
    std::optional<VowelStatsFile> old = ReadForAdding(path, message::kStatsOpenError, &error);
    if (!old) return Refused(error);
    file = std::move(*old);
  }
  if (static_cast<int>(file.groups.size()) >= kMaxStatsGroups) return Refused(message::kTooManyGroups);
  file.groups.push_back({StoredGroupName(name_utf8), {}});
  const int group = static_cast<int>(file.groups.size()) - 1;
  return AddToGroup(session, path, std::move(file), group, token);
}

StatsOutcome AddToNamedGroup(VowelStatsSession& session, const std::string& path, std::string_view name_utf8,
                             VowelToken token) {
  const char* error = nullptr;
  std::optional<VowelStatsFile> file = ReadForAdding(path, message::kStatsOpenError, &error);
  if (!file) return Refused(error);
  // The typed name gets the same conversion and cut as a stored one, so a name longer than 7 bytes
  // still finds its group.
  const std::string name = StoredGroupName(name_utf8);
  for (size_t g = 0; g < file->groups.size(); ++g) {
    if (file->groups[g].name == name) return AddToGroup(session, path, std::move(*file), static_cast<int>(g), token);
  }
  return Refused(message::kNoSuchGroup);
}

// Two passes per group, first the means and then the squared distances from them. Tokens of 500
// and 700 Hz give a mean of 600 and a deviation of sqrt(20000 / 2) = 100. A group without tokens
// keeps zeros instead of dividing by 0.
std::vector<GroupSummary> SummariseGroups(const VowelStatsFile& file) {
  std::vector<GroupSummary> out;
  for (const VowelGroup& g : file.groups) {
    GroupSummary s;
    s.name = NameToUtf8(g.name);
    const auto n = static_cast<float>(g.tokens.size());
    float sum1 = 0, sum2 = 0;
    for (const VowelToken& t : g.tokens) {
      sum1 += t.f1;
      sum2 += t.f2;
    }
    if (n > 0) {
      s.mean_f1 = sum1 / n;
      s.mean_f2 = sum2 / n;
      float d1 = 0, d2 = 0;
      for (const VowelToken& t : g.tokens) {
        d1 += (s.mean_f1 - t.f1) * (s.mean_f1 - t.f1);
        d2 += (s.mean_f2 - t.f2) * (s.mean_f2 - t.f2);
      }
      s.sd_f1 = std::sqrt(d1 / n);
      s.sd_f2 = std::sqrt(d2 / n);
    }
    out.push_back(s);
  }
  return out;
}

std::string StatsReport(const VowelStatsFile& file) {
  std::string out = "\r\n          元音统计数据\r\n";
  const std::vector<GroupSummary> summaries = SummariseGroups(file);
  char line[256];
  for (size_t g = 0; g < file.groups.size(); ++g) {
    std::snprintf(line, sizeof line, "\r\n          第%d组：组名：%s\r\n\r\n数据(Hz)：", static_cast<int>(g + 1),
                  summaries[g].name.c_str());
    out += line;
    int k = 0;
    for (const VowelToken& t : file.groups[g].tokens) {
      std::snprintf(line, sizeof line, "%8d%8d    ", t.f1, t.f2);
      out += line;
      // The break follows each third token, even when it is the group's last.
      if (++k % kTokensPerLine == 0) out += "\r\n          ";
    }
    const GroupSummary& s = summaries[g];
    std::snprintf(line, sizeof line, "\r\n平均F1值=%7.1fHz(Bark=%6.2f),  标准差=%6.2fHz\r\n",
                  static_cast<double>(s.mean_f1), Bark(s.mean_f1), static_cast<double>(s.sd_f1));
    out += line;
    std::snprintf(line, sizeof line, "\r\n平均F2值=%7.1fHz(Bark=%6.2f),  标准差=%6.2fHz\r\n",
                  static_cast<double>(s.mean_f2), Bark(s.mean_f2), static_cast<double>(s.sd_f2));
    out += line;
  }
  return out;
}

// Maps the lowest mean to 0 and the highest to 1 on the Bark scale, separately for F1 and F2. The
// extremes are cut to whole Hz first, the means are not, so the lowest mean may lie slightly off
// the edge.
std::optional<std::vector<GroupPlotPoint>> PlotGroups(const std::vector<GroupSummary>& groups) {
  float max1 = 0, min1 = kMinStart, max2 = 0, min2 = kMinStart;
  for (const GroupSummary& g : groups) {
    if (g.mean_f1 > max1) max1 = std::trunc(g.mean_f1);
    if (g.mean_f1 < min1) min1 = std::trunc(g.mean_f1);
    if (g.mean_f2 > max2) max2 = std::trunc(g.mean_f2);
    if (g.mean_f2 < min2) min2 = std::trunc(g.mean_f2);
  }
  const double r1 = Bark(max1) - Bark(min1);
  const double r2 = Bark(max2) - Bark(min2);
  // Written as a negated comparison so that a NaN span is refused too. A single group below 10000
  // Hz has equal extremes, a span of 0, and gives no plot.
  if (!(r1 >= kMinSpanBark) || !(r2 >= kMinSpanBark)) return std::nullopt;
  std::vector<GroupPlotPoint> points;
  for (const GroupSummary& g : groups) {
    GroupPlotPoint p;
    p.x = static_cast<int>(std::trunc(kPlotRight - kPlotSpan * (Bark(g.mean_f2) - Bark(min2)) / r2));
    p.y = static_cast<int>(std::trunc(kPlotTop + kPlotSpan * (Bark(g.mean_f1) - Bark(min1)) / r1));
    // Half the pixel distance is the percentage, as the span is 200: a mean a quarter of the way
    // up in F2 gets x = 850 and v2 = 25.
    p.v1 = (p.y - kPlotTop) / 2;
    p.v2 = (kPlotRight - p.x) / 2;
    points.push_back(p);
  }
  return points;
}

std::string PlotReport(const std::vector<GroupSummary>& groups, const std::vector<GroupPlotPoint>& points) {
  std::string out =
      "\r\n各组平均 F1,F2 频率的相对 Bark 值 V1,V2(百分比)：\r\n  (V1i=(B1i-B1min)/(B1max-B1min), "
      "V2i=(B2i-B2min)/(B2max-B2min), B代表 Bark 值)";
  char line[256];
  for (size_t g = 0; g < groups.size() && g < points.size(); ++g) {
    // %6s pads by the bytes the name takes in the report's encoding.
    const size_t width = Utf8ToIpaText(groups[g].name).size();
    // Two Chinese characters take 4 bytes in the report's encoding and get 2 spaces here, whereas
    // %6s would count their 6 UTF-8 bytes and add none.
    const std::string name = std::string(width < kNameField ? kNameField - width : 0, ' ') + groups[g].name;
    std::snprintf(line, sizeof line, "\r\n  组名：%s:  V1 值：%3d,    V2 值：%3d", name.c_str(), points[g].v1,
                  points[g].v2);
    out += line;
  }
  return out;
}

}  // namespace voxtrel::vowel
