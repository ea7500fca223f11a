#pragma once
// The statistics commands' work on their files, for the window's handlers: each function reads the file,
// calls the pure functions of tone_stats.h, duration_stats.h or pitch_data.h and replaces the file whole
// (WriteFileAtomically), so that a failed write never loses what was saved. The questions (dialogs) stay with the
// caller; each function says which answers it needs and returns the program's message of a refusal.

#include <cstdint>
#include <optional>
#include <string>

#include "stats/duration_stats.h"
#include "stats/pitch_data.h"
#include "stats/tone_stats.h"

namespace voxtrel::stats {

inline constexpr char kCannotCreatePitMessage[] = "文件无法创建";
inline constexpr char kFileOpenRetryMessage[] = "文件打开错误，请重试！";
inline constexpr char kFileOpenMessage[] = "文件打开错误!";
inline constexpr char kNoDataFileMessage[] = "无数据文件！";
inline constexpr char kCannotCreateMessage[] = "不能建立文件！";
inline constexpr char kNoFileMessage[] = "文件不存在！";

// ---- pitch data (commands 40050, 40051) ---------------------------------------------------------------

// Saves the record: anew (Yes) replaces the file, otherwise it is appended to the existing file.
std::optional<std::string> SavePitchRecord(const std::string& path, const PitchRecord& record, bool anew);

// ---- tone statistics (commands 40029, 40030, 40035, 40031) ------------------------------------------

struct ToneSettings {
  int16_t unit = 1;        // SyllableUnit
  bool new_group = true;   // NewGroup
};

// The statistics run: ToneStats and the process-wide values it shares.
struct ToneRun {
  ToneSettings settings;
  int16_t group_number = 0;     // GroupNumber (adding to an existing group)
  std::string pit_path;         // the chosen .pit file
  std::string base_name;        // StatsBaseName: the path without the file name's extension
  int16_t syllable_total = 0;   // SyllableTotal
  int group_room = kGroupSlots; // syllables the run's group can still take
  int16_t plot_x = 40;          // PlotX
};
inline std::string BinPath(const ToneRun& run) { return run.base_name + ".bin"; }
inline std::string ReportPath(const ToneRun& run) { return run.base_name + ".txt"; }

enum class StartOutcome { kStarted, kCannotCreate, kNoGroupNumber, kRefused };
struct StartResult {
  StartOutcome outcome = StartOutcome::kStarted;
  std::string message;
};
// Starts a run on the .pit file with run.settings (as DIALOG2 stored them): the file is created anew;
// adding to an existing group (group_number from DIALOG6, 0 = none given) checks that the group exists in
// <base>.bin and has the run's unit.
StartResult StartRun(ToneRun& run, const std::string& pit_path, int group_number);

// Stores a picked item (after DIALOG5 confirmed it). The message of a refusal, or nothing.
std::optional<std::string> StorePickedItem(ToneRun& run, const PickedItem& item);
// Removes the last item; the message to show (kUndoneMessage on success) and whether it was removed.
struct UndoResult {
  bool undone = false;
  std::string message;
};
UndoResult UndoPickedItem(ToneRun& run);

// What ending the run will ask: nothing to build; the coordinates of a new group file; whether the group
// may become a tone pattern (or, the table being full, why not).
struct EndRunNeeds {
  bool empty = true;
  bool new_group_file = false;  // ask "使用五度坐标（Yes)?St(半音调)坐标（No)？", mode 31 with its notes
  bool ask_pattern = false;     // ask "将此数据加入声调格局？" and "是长音（yes），短音（入声等--no）？"
  bool pattern_table_full = false;  // a 16th pattern: tell kPatternsFullMessage instead of asking
};
EndRunNeeds EndRunQuestions(const ToneRun& run);

struct EndRunAnswers {
  uint8_t coords = kFiveDegreeCoords;  // for a new group file
  bool tone_pattern = false;
  bool short_syllable = false;
};
struct EndRunResult {
  std::optional<GroupBuilt> built;  // the group for display 4
  std::string message;              // a refusal; empty for an empty run
};
// Ends the run with the run's own settings (those it was started with — 40029 ends the old run before it
// stores the new choice) and resets SyllableTotal and PlotX on success.
EndRunResult EndRun(ToneRun& run, const EndRunAnswers& answers, int32_t sample_rate);

// The report of the group file (command 40032), written to <base>.txt in GBK. The message of a refusal.
std::optional<std::string> WriteToneReport(const ToneRun& run);

// ---- duration statistics (command 40074) -----------------------------------------------------------

// The same group as the last addition (DurationGroupOpen).
std::optional<std::string> AddToOpenGroup(DurationGroupState& state, uint16_t value);
// A new group in the file (created when missing), named by DIALOG9 (GBK bytes), with its sign.
std::optional<std::string> AddToNewGroup(DurationGroupState& state, const std::string& path,
                                         const std::string& gbk_name, bool negative, uint16_t value);
// The group of the file that carries the name.
std::optional<std::string> AddToNamedGroup(DurationGroupState& state, const std::string& path,
                                           const std::string& gbk_name, uint16_t value);

}  // namespace voxtrel::stats
