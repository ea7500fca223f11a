#pragma once
// Tone-pattern statistics: picking items (a syllable, or a word of two to four syllables) from the pitch
// columns of the view into a statistics file (.pit), and building a group of the group file (.bin) from
// them: each syllable as its length and nine F0 values, the means per syllable position, and the tone
// patterns (groups of single syllables) that the tone-pattern chart draws.
//
// .pit (little-endian): i16 unit (1–4) | i16 S syllables | 510 × i16 lengths | Σ lengths × i16 periods.
// .bin: u8 coordinates (1 five-degree, 0 semitone) | u8 1 | i16 G | i16 K patterns | i16 lowest and i16
//       highest group mean (Hz) | 15 × 9 × i16 pattern contours | 20 × u8 pattern flags (0 long, 255
//       short) | G × 1606-byte group records.
// group record: i16 number | u8 unit | u8 pattern (0 none) | i16 N syllables | 76 × (i16 length, 9 × i16
//       F0) | 4 × (i16 mean duration ms, 9 × i16 mean F0).
// Every function is pure: it takes the file's contents and returns the new contents, or refuses with the
// program's message and leaves them as they were.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stats/tone_scale.h"

namespace voxtrel::stats {

inline constexpr int kMaxUnit = 4;               // syllables of the longest word
inline constexpr int kPitLengthSlots = 510;      // syllable lengths the .pit header holds
inline constexpr size_t kPitHeaderBytes = 1024;  // 4 + 510 · 2
inline constexpr int kGroupSlots = 76;           // syllables one group holds
inline constexpr int kMaxPatterns = 15;
inline constexpr int kPatternFlagBytes = 20;
inline constexpr size_t kBinHeaderBytes = 300;
inline constexpr size_t kGroupRecordBytes = 1606;
inline constexpr int kMaxSampledColumns = 512;   // periods of a syllable beyond these are not sampled
inline constexpr uint8_t kLongSyllable = 0;
inline constexpr uint8_t kShortSyllable = 255;   // entering tone
inline constexpr uint8_t kFiveDegreeCoords = 1;
inline constexpr uint8_t kSemitoneCoords = 0;
inline constexpr int16_t kColumnMs = 10;         // one pitch column at the standard time scale

// Unit names of the dialog and of the report.
const char* UnitDialogName(int unit);  // "单字", "二字词", …
const char* UnitGroupName(int unit);   // "单字组", "双字组", …

// ---- picking ----------------------------------------------------------------------------------------

struct PickedSyllable {
  int first_column = 0;          // column of the view
  std::vector<int16_t> periods;  // the truncated periods of its voiced columns
};
struct PickedItem {
  std::vector<PickedSyllable> syllables;  // exactly `unit` of them
};

// The item starting at the run of voiced columns that holds column k, over the columns 0 … end − 1 of the
// view's pitch curve (end = ClientWidth − 20): `unit` runs of voiced columns (truncated period ≠ 0;
// negative and NaN periods are unvoiced). Nothing when k is unvoiced or the right edge cuts the item before
// its last syllable has begun.
std::optional<PickedItem> PickItem(std::span<const float> view_curve, int k, int end, int unit);
// The first column of the voiced run that holds column k, or nothing when k is unvoiced.
std::optional<int> RunStart(std::span<const float> view_curve, int k);

struct PitFile {
  int16_t unit = 1;
  std::vector<int16_t> lengths;  // S syllable lengths in columns
  std::vector<int16_t> periods;  // all syllables' periods, one after another
};
std::vector<uint8_t> EncodePit(const PitFile& pit);
// The file, or nothing when its header, counts or length do not hold.
std::optional<PitFile> ReadPit(std::span<const uint8_t> bytes);

inline constexpr char kPitBadMessage[] = "基频统计文件数据错误！";
inline constexpr char kUndoBadMessage[] = "文件中数据错!";
inline constexpr char kUndoneMessage[] = "已撤销最近选的语料！";
inline constexpr char kGroupFullMessage[] = "数据已满，不能再加！";

// Adds an item to the run. `group_room` is what the group it will go to can still take (76 for a new group,
// 76 − N for an existing one): an item that would not fit is refused with kGroupFullMessage, so that ending
// the run never loses it. Returns the message of a refusal, or nothing.
std::optional<std::string> AddItem(PitFile& pit, const PickedItem& item, int group_room = kGroupSlots);
// Removes the last item; the message of a refusal, or nothing.
std::optional<std::string> UndoItem(PitFile& pit);

// ---- groups ------------------------------------------------------------------------------------------

struct SyllableSlot {
  int16_t length = 0;  // pitch columns
  Contour f0{};        // Hz
};
struct PositionMean {
  int16_t duration_ms = 0;
  Contour f0{};
};
struct GroupRecord {
  int16_t number = 0;
  uint8_t unit = 1;
  uint8_t pattern = 0;  // 0: not a tone pattern
  int16_t count = 0;    // syllables N
  std::array<SyllableSlot, kGroupSlots> syllables{};
  std::array<PositionMean, kMaxUnit> means{};
};
struct BinFile {
  uint8_t coords = kFiveDegreeCoords;
  uint8_t version = 1;
  int16_t pattern_count = 0;  // K
  int16_t lowest = 1000;      // lowest group-mean F0 of all groups, Hz
  int16_t highest = 0;
  std::array<Contour, kMaxPatterns> patterns{};
  std::array<uint8_t, kPatternFlagBytes> flags{};  // flag of pattern k (1-based) at k − 1
  std::vector<GroupRecord> groups;
};
BinFile NewBinFile(uint8_t coords);
std::vector<uint8_t> EncodeBin(const BinFile& bin);

enum class BinProblem {
  kNone,
  kLength,   // not 300 + 1606·G (or cut short)
  kCoords,   // coordinate byte neither 0 nor 1
  kContent,  // K beyond 15, a record's unit, count or pattern out of range
};
struct BinRead {
  std::optional<BinFile> file;
  BinProblem problem = BinProblem::kNone;
};
BinRead ReadBin(std::span<const uint8_t> bytes);

inline constexpr char kBinBadMessage[] = ".bin 文件错误！";
inline constexpr char kDataFileBadMessage[] = "数据文件错误！";
inline constexpr char kNoSuchGroupMessage[] = "无此组号！";
inline constexpr char kUnitMismatchMessage[] = "统计模式不一致，请重选模式或组号！";
inline constexpr char kPatternsFullMessage[] = "声调格局已有15个，不能再加入声调格局！";

// Index of the group with this number, or nothing.
std::optional<size_t> FindGroup(const BinFile& bin, int group_number);

// The nine sampled positions trunc(i·L/8) of a syllable of L columns (L taken as at most 512), the last
// clamped to L − 1. Empty for L ≤ 0.
std::vector<int> NinePointColumns(int length);

struct GroupChoice {
  bool new_group = true;
  int group_number = 0;       // the existing group (new_group false)
  bool tone_pattern = false;  // declare the new group of single syllables a tone pattern
  bool short_syllable = false;
};
struct GroupBuilt {
  size_t group_index = 0;  // in bin.groups
  int group_number = 0;
  int unit = 1;
  std::array<PositionMean, kMaxUnit> means{};  // for the display of the group just built
};
struct GroupBuildResult {
  std::optional<GroupBuilt> built;  // nothing: an empty run (no message) or a refusal
  std::string refusal;              // the program's message
};
// Ends a run: the run's syllables become slots of a new group (or of the existing one), the means per
// position and the header's extremes and patterns are updated. On a refusal `bin` is left as it was; an
// empty run builds nothing and says nothing.
GroupBuildResult BuildGroup(BinFile& bin, const PitFile& pit, const GroupChoice& choice, int32_t sample_rate);
// Whether a run's group may be asked to become a tone pattern (single syllables, a new group, room).
bool CanAddPattern(const BinFile& bin, int unit);

// ---- report ------------------------------------------------------------------------------------------

inline constexpr char kNarrowRangeMessage[] = "基频上下限间距偏小，不能显示五度值！";
struct ReportResult {
  std::string text;     // UTF-8, CRLF line ends
  std::string refusal;  // the program's message when there is no report
};
// The text of <base>.txt; refused for a file without groups (kDataFileBadMessage) and, in five-degree
// coordinates, for a highest group mean below 1.5 × the lowest (kNarrowRangeMessage).
ReportResult ToneReport(const BinFile& bin);

}  // namespace voxtrel::stats
