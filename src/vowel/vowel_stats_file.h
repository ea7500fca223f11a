#pragma once
// Vowel statistics: tokens (F1, F2 of chart points) collected into named groups in a .vls file, its report
// VwlPoints.txt and the normalised Bark plot of the group means.
//
// .vls (little-endian): i16 G, then G group records of 198 bytes at 2 + 198·g:
//   0   8 bytes   group name, zero-terminated and zero-padded (at most 7 bytes of GBK text)
//   8   u16       number of tokens n (1 … 47)
//   10  47 × 4    per token i16 F1, i16 F2 (Hz, truncated toward zero); slots from n on are 0, 0
// A file is consistent when G = 0 or its size is exactly 2 + 198·G. The reader also refuses a token count
// outside 1 … 47 and more than 30 groups (the display's tables), each with its own message.
//
// Every addition reads the whole file, changes it in memory and writes the new file beside the old one,
// renamed over it: a failed addition leaves the groups already saved as they were.
//
// The statistics keep their own group state (VowelStatsSession): the file and the group the last token went
// to, so that the next token may go there with one question.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel::vowel {

inline constexpr int kMaxGroupTokens = 47;
inline constexpr int kMaxStatsGroups = 30;
inline constexpr size_t kGroupRecordBytes = 198;
inline constexpr size_t kGroupNameBytes = 8;
inline constexpr size_t kGroupNameTextBytes = 7;
inline constexpr size_t kStatsHeaderBytes = 2;

struct VowelToken {
  uint16_t f1 = 0, f2 = 0;  // Hz, as stored (the report reads them unsigned)
};

// The token of a chart point: F1 and F2 truncated toward zero.
VowelToken TokenOf(double f1, double f2);

struct VowelGroup {
  std::string name;  // the stored bytes up to the terminating zero (GBK with IPA codes)
  std::vector<VowelToken> tokens;
};

struct VowelStatsFile {
  std::vector<VowelGroup> groups;
};

struct StatsDecode {
  VowelStatsFile file;
  const char* error = nullptr;  // the message for a refused file; nullptr when it reads whole
};

StatsDecode DecodeStatsFile(std::string_view bytes);
std::string EncodeStatsFile(const VowelStatsFile& file);

// A name as the file stores it: the UTF-8 text (IPA symbols as their codes) cut to 7 bytes at a character.
std::string StoredGroupName(std::string_view utf8);

struct VowelStatsSession {
  bool group_open = false;  // VowelGroupOpen
  std::string path;         // VowelStatsFileName
  int group = -1;           // the group the last token went to
};

struct StatsOutcome {
  bool added = false;
  const char* message = nullptr;  // why not
};

// The next token into the open group (session.group_open must be set).
StatsOutcome AddToOpenGroup(VowelStatsSession& session, VowelToken token);

// Before asking for a new or an existing group: whether the chosen file exists and, when it does, whether
// it may be added to (nullptr) or the message that refuses it.
struct StatsFileCheck {
  bool exists = false;
  const char* error = nullptr;
};
StatsFileCheck CheckStatsFile(const std::string& path);

// A new group (in a new file when there is none): refused beyond 30 groups.
StatsOutcome AddToNewGroup(VowelStatsSession& session, const std::string& path, std::string_view name_utf8,
                           VowelToken token);

// The group of that name in an existing file.
StatsOutcome AddToNamedGroup(VowelStatsSession& session, const std::string& path, std::string_view name_utf8,
                             VowelToken token);

struct GroupSummary {
  std::string name;  // UTF-8
  float mean_f1 = 0, mean_f2 = 0;
  float sd_f1 = 0, sd_f2 = 0;  // divided by n
};

std::vector<GroupSummary> SummariseGroups(const VowelStatsFile& file);

// The report's first part: every group's tokens, means and deviations (UTF-8, "\r\n" line ends).
std::string StatsReport(const VowelStatsFile& file);

struct GroupPlotPoint {
  int x = 0, y = 0;     // in the plot frame of the main window
  int v1 = 0, v2 = 0;   // relative positions in per cent
};

// The plot of the group means in relative Bark: nothing when the means span less than 2 Bark in F1 or F2
// ("数据太少，不能作图"), which needs at least two groups.
std::optional<std::vector<GroupPlotPoint>> PlotGroups(const std::vector<GroupSummary>& groups);

// What the plot appends to the report.
std::string PlotReport(const std::vector<GroupSummary>& groups, const std::vector<GroupPlotPoint>& points);

}  // namespace voxtrel::vowel
