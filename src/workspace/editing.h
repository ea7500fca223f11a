#pragma once
// The commands of the 编辑 menu and the channel swap of 选件, as functions of the workspace. Each changes
// the signal store and the editing store and returns an EditResult: whether it changed anything, the
// question it still needs answered, and what the window must show (a WorkspaceChange: the menu items, the
// message, the redraw and the view analysis). voxtrel-cli calls the same functions, so both hold and write
// the same samples.
//
// Questions. A command that needs an answer the user has not given yet changes nothing and returns the
// question in `ask`; the window asks it and calls the command again with the answer (a No or a cancel ends
// the command there). Refusals come as a message with `changed` false.
//
// The editing range is LeftMark … RightMark − 1, marked in the detail band. It is taken only when both
// marks are set, 0 ≤ LeftMark < RightMark, and is cut off at SampleCount; otherwise the range commands do
// nothing.
//
// Unsaved work: every edit that changes the samples (cut, paste, undo, ×2, ÷2, the filter, the rate
// conversion, the channel swap) sets Workspace::Unsaved, so that nothing replaces the edited signal without
// a question.
//
// Pitch invalidation, after every edit that changes the signal's samples in place or moves them: the
// pitch curve from the column of the first changed sample (or of ViewStart, if that comes first) to the
// end is set to "not computed", PitchLoaded = 0, SelStart = ViewStart and the change asks for the view
// analysis, which redraws and takes the snapshot.
//
// Two channels. Cutting, pasting (from the menu or with Shift + click) and undoing change the length of
// channel 1 only. While TwoChannelLoaded is set each of them first asks kTwoChannelSyncQuestion; Yes
// clears TwoChannelLoaded (the signal is one-channel from then on), so no edit leaves the two channels of
// loaded two-channel data with different lengths.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/menu_rules.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

namespace edit_text {
inline constexpr std::string_view kTwoChannelSyncQuestion = "此操作将破坏双声道数据的同步，继续吗？";
inline constexpr std::string_view kClipWarning = "数据太大，产生限幅失真";
inline constexpr std::string_view kClipWarningCaption = "警告";
inline constexpr std::string_view kFilterRateTooHigh = "采样频率不宜超过16000Hz！";
inline constexpr std::string_view kFilterNoRange = "请先在幅度能量图中用鼠标左、右键选定要滤波的语音段！";
inline constexpr std::string_view kFilterBadLength = "语音段太短或太长，请重新选定！";
inline constexpr std::string_view kFilterCutoffOutOfRange = "输入频率范围超界！";
inline constexpr std::string_view kFilterKindQuestion = "低通滤波(Yes),高通滤波(No)?";
inline constexpr std::string_view kFilterKindCaption = "低通/高通选择";
// printf format, with the stretch's start and end in seconds.
inline constexpr const char* kFilterDoneFormat = "波形数据从%6.2f 秒到%6.2f 秒已经被滤波！";
inline constexpr std::string_view kConversionQuestion = "转换为16000Hz(Yes)?11025Hz(No)?";
inline constexpr std::string_view kConversionCaption = "选择转换频率";
inline constexpr std::string_view kConversionPointless = "原频率低于新频率，转换无意义";
// printf format of the select-all readout, with the signal's length in milliseconds.
inline constexpr const char* kSelectAllLengthFormat = "%.1fms";
}  // namespace edit_text

// ---- Limits of the stretch filter (40115) ---------------------------------------------------------------
inline constexpr int32_t kFilterMaxSampleRate = 16'000;  // Hz
inline constexpr int32_t kFilterMinTenMs = 50;           // 0.5 s, in 10-ms units
inline constexpr int32_t kFilterMaxTenMs = 800;          // 8 s
inline constexpr int kFilterMinCutoffHz = 200;
inline constexpr int kFilterMaxCutoffHz = 500;
// The AskInteger prompt that asks for the cut-off (dialog DIALOGR, one line), and its text.
inline constexpr int kFilterCutoffPrompt = 3;
namespace edit_text {
inline constexpr std::string_view kFilterCutoffPromptText = "输入滤波器的截止频率（Hz, 范围：200-500）";
}  // namespace edit_text

// ---- Edits that keep the question and the drawing apart ------------------------------------------------
// A cut that leaves fewer samples than this only redraws the top band.
inline constexpr int32_t kCutRedrawAllMinSamples = 2000;
// Paste enables the navigation items for a signal longer than this many seconds.
inline constexpr int kPasteNavigationSeconds = 6;
// Select all shows its length when the range is longer than this many samples.
inline constexpr int32_t kSelectAllReadoutMinSamples = 10;

enum class EditQuestion {
  kNone,
  kTwoChannelSync,   // Yes/No, empty caption: kTwoChannelSyncQuestion
  kFilterCutoff,     // AskInteger(kFilterCutoffPrompt): the cut-off in Hz
  kFilterKind,       // Yes/No, kFilterKindCaption: kFilterKindQuestion; Yes low-pass, No high-pass
  kSegmentFileName,  // the save dialog with the default title and the sound-file filter
};

struct EditResult {
  bool changed = false;  // the signal store or the marks changed
  EditQuestion ask = EditQuestion::kNone;  // set: nothing changed; ask it and call again with the answer
  WorkspaceChange change;                  // what the window shows
};

// 40002: ClipBuffer = the editing range, ClipValid = 1; 40003 enabled.
EditResult CopyRange(Workspace& ws);

// 40001: copies the range as 40002 does and removes it from the signal; the removed samples are kept for
// undo. The marks are unset. Below kCutRedrawAllMinSamples samples only the top band is redrawn and the
// view analysis does not run (the pitch is still invalidated).
EditResult CutRange(Workspace& ws, bool two_channel_confirmed = false);

// 40003: inserts ClipBuffer at SelStart. Requires ClipValid. A clip that does not wholly fit keeps the first
// SignalCapacity samples of the result; what is pushed out is kept for undo.
EditResult PasteClip(Workspace& ws, bool two_channel_confirmed = false);
// Shift + left click in the detail band: SelStart = `sample` (the detail-band sample of the click, at most
// SampleCount), then as 40003.
EditResult PasteClipAt(Workspace& ws, int32_t sample, bool two_channel_confirmed = false);

// 40036: reverses the last cut or paste exactly, from UndoBuffer (never from ClipBuffer).
EditResult UndoEdit(Workspace& ws, bool two_channel_confirmed = false);

// 40006 and 40007: amplitude ×2 (clipped at the 16-bit limits, with kClipWarning when any sample was) and
// ÷2 over the editing range; AuxBuffer refreshed from the signal; both bands redrawn with g0 derived from
// the new amplitude. The pitch stays.
EditResult AmplifyRange(Workspace& ws);
EditResult AttenuateRange(Workspace& ws);

// 40026: LeftMark = 0, RightMark = SampleCount; both bands redrawn, with the length readout.
EditResult SelectAll(Workspace& ws);
// 40004: both marks unset; both bands redrawn.
EditResult ClearSelection(Workspace& ws);

// 40040: with a valid editing range asks for the file name; with it writes the range as a one-channel WAV
// file (44-byte header, no pitch trailer, no extension added) and SaveNextFileName = its numbered successor.
// LastFileName and CurrentFileName stay: the segment does not become the current file.
EditResult SaveSegment(Workspace& ws, const std::optional<std::string>& path);

// 40115 on SelStart … SelEnd − 1. The answers come in order: the cut-off (checked against 200 … 500 Hz),
// then low-pass (true) or high-pass (false).
struct FilterAnswers {
  std::optional<int64_t> cutoff_hz;
  std::optional<bool> lowpass;
};
EditResult FilterSelection(Workspace& ws, const FilterAnswers& answers);

// 40102, after kConversionQuestion: Yes gives 16,000 Hz, No 11,025 Hz.
constexpr int32_t ConversionTarget(bool yes) { return yes ? 16'000 : 11'025; }
// Converts both channels (rate_conversion.h). The whole pitch curve and its backup are invalidated, the
// marks, selection and view go back to the start, and the last edit can no longer be undone (its positions
// belong to the old rate).
EditResult ConvertRate(Workspace& ws, int32_t target_rate);

// 40114: exchanges the two channels over SampleCount frames, then shows the result as the end of a
// recording does (ShowRecordedSignal): the view, the pitch and the title afresh.
EditResult SwapChannels(Workspace& ws);

}  // namespace voxtrel
