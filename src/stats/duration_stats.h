#pragma once
// Duration statistics: durations between the two marks of the detail band, collected in named groups of a
// duration file (.lgs), reported in WvLength.txt and drawn as a bar chart of the group means.
//
// .lgs (little-endian): i16 G | G × 200-byte groups: 7-byte GBK name, zero-padded | u8 sign (1 = negative
// durations) | u16 n (1 … 95) | 95 × u16 durations in 0.1 ms (slots from n on 0).
// Names are GBK bytes as the file holds them; the caller converts them for display.

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <vector>

namespace voxtrel::stats {

inline constexpr int kDurationSlots = 95;
inline constexpr size_t kLgsHeaderBytes = 2;
inline constexpr size_t kDurationGroupBytes = 200;
inline constexpr size_t kGroupNameBytes = 7;           // in the file
inline constexpr size_t kWrittenNameBytes = 6;         // a name written keeps its terminator
inline constexpr double kDurationUnitMs = 0.1;         // stored units
inline constexpr int kDurationDisplayGroups = 30;      // groups the chart has room for at most
inline constexpr double kDurationScaleStepMs = 400.0;  // the chart's scale grows by one per 400 ms of mean

inline constexpr char kLgsBadMessage[] = "声音长度统计文件错误！";
inline constexpr char kTooManyDurationsMessage[] = "数据太多，不能再加入！";
inline constexpr char kNoSuchNameMessage[] = "无此组名！";
inline constexpr char kDurationTooLongMessage[] = "音长超过6553.5ms，不能加入统计组！";
inline constexpr char kNoDurationMessage[] = "请先用鼠标左、右键在波形中标出音段的起点和终点！";

// The duration between the marks in 0.1 ms: trunc((right − left)·10000/rate), formed in 64 bits. Nothing
// (the reason in `problem`) for unset or reversed marks or a duration beyond what 16 bits hold.
std::optional<uint16_t> DurationValue(int32_t left_mark, int32_t right_mark, int32_t sample_rate,
                                      std::string& problem);

struct DurationGroup {
  std::string name;  // GBK bytes, at most 7 (6 when written)
  bool negative = false;
  std::vector<uint16_t> values;
};
struct LgsFile {
  std::vector<DurationGroup> groups;
};

// The file, or nothing when it is not consistent (size other than 2 + 200·G for G > 0, a count of 0 or
// above 95, or a negative G).
std::optional<LgsFile> ReadLgs(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeLgs(const LgsFile& file);
// File offset of group g's record (GroupOffset).
inline int32_t DurationGroupOffset(size_t g) { return static_cast<int32_t>(kLgsHeaderBytes + kDurationGroupBytes * g); }
// GBK text cut to at most max_bytes at a whole character (and at a terminator).
std::string CutGbk(const std::string& gbk, size_t max_bytes);
// The name as it is written: at most 6 bytes, cut at a whole GBK character.
inline std::string WrittenGroupName(const std::string& gbk_name) { return CutGbk(gbk_name, kWrittenNameBytes); }

// Adds a value as a new group (returns its index) …
size_t AddDurationGroup(LgsFile& file, const std::string& gbk_name, bool negative, uint16_t value);
// … or to group g / to the group carrying a name; the message of a refusal, or nothing.
std::optional<std::string> AddDurationToGroup(LgsFile& file, size_t g, uint16_t value);
std::optional<size_t> FindDurationGroup(const LgsFile& file, const std::string& gbk_name);

// What the next addition remembers: a value went into group `group` of `file` (DurationGroupOpen,
// DurationFileName, GroupOffset). The duration statistics keep their own; the vowel statistics have theirs.
struct DurationGroupState {
  bool open = false;
  std::string file;
  size_t group = 0;
  int32_t offset = 0;  // GroupOffset of that group
};

struct DurationReportResult {
  std::string text;                 // WvLength.txt, UTF-8 (names converted by `name_to_utf8`), CRLF
  std::vector<double> means;        // signed mean per group, ms (GroupMeans)
  std::vector<std::string> labels;  // "'name'" per group, UTF-8 (GroupLabels)
  bool negative_groups = false;     // NegativeGroups
  int scale = 1;                    // DurationScale
};
DurationReportResult DurationReport(const LgsFile& file, std::string (*name_to_utf8)(const std::string&));
// trunc(largest of 0 and the means)/400 + 1.
int DurationScale(const std::vector<double>& means);

}  // namespace voxtrel::stats
