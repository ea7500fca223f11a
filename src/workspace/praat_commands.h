#pragma once
// The pitch curve to and from Praat from the file menu: "导出 PitchTier（Praat）…" writes the signal's pitch
// curve as a PitchTier (text form) that Praat reads with "Read from file..."; "导入 Praat 基频…" reads a
// PitchTier or a Pitch that Praat saved as text into the pitch curve, one period per 10-ms column, as
// `voxtrel-cli import-pitch` writes it into a file's trailer.
//
// The label tiers the same way: "导出 TextGrid（Praat）…" writes the four tiers as a TextGrid, "导入 Praat
// TextGrid…" reads one into them and keeps it in the sound file's label file, where the tiers live (a
// recording never saved keeps them until the label editor saves them after the sound).
//
// The export takes the curve as it stands, hand corrections included; the columns no view has computed yet
// are computed as paging through the signal would compute them, for the file only (the curve keeps them
// unknown). The import replaces the curve of the whole signal (PitchCurve and PitchCurveBackup), marks
// the signal unsaved and shows the view with the new curve.

#include <cstddef>
#include <optional>
#include <string>

#include "dsp/pitch_extractor.h"
#include "labels/label_set.h"
#include "sound/praat_pitch.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kPitchTierSaveTitle[] = "导出 PitchTier（Praat）";
inline constexpr char kPitchTierFilter[] = "Praat PitchTier 文件(*.PitchTier)";
inline constexpr char kPitchTierPattern[] = "*.PitchTier";
inline constexpr char kPitchTierSuffix[] = ".PitchTier";
inline constexpr char kPraatPitchOpenTitle[] = "导入 Praat 基频";
inline constexpr char kPraatPitchFilter[] = "Praat 基频文件(*.PitchTier *.Pitch)";
inline constexpr char kPraatPitchPatterns[] = "*.PitchTier *.Pitch";
inline constexpr char kAnyFileFilter[] = "所有文件(*.*)";
inline constexpr char kAnyFilePattern[] = "*.*";

inline constexpr char kPraatCaption[] = "Praat";
inline constexpr char kPitchTierWriteFailed[] = "不能写入 PitchTier 文件“%s”：%s";
inline constexpr char kPraatPitchUnreadable[] = "不能读基频文件“%s”";
inline constexpr char kPraatPitchTooLarge[] = "基频文件“%s”太大，不是 Praat 的 Pitch 或 PitchTier";
inline constexpr char kPraatPitchRefused[] = "基频文件“%s”不能导入：%s";
inline constexpr char kPraatPitchTooLong[] = "这段语音的基频列数超过基频曲线能存放的列数，不能导入";
// Asked (Yes/No) before the import replaces a curve the user may have corrected by hand.
inline constexpr char kReplacePitchQuestion[] = "当前语音尚未保存，导入的基频将替换现有的基频曲线（包括手工修改），是否导入？";
// Asked (Yes/No) when the track's time domain ends elsewhere than the signal: it may belong to another file.
inline constexpr char kPraatLengthQuestion[] = "基频文件长 %.2f 秒，当前语音长 %.2f 秒，可能不是这段语音的基频。是否仍然导入？";

// A Praat pitch file is far smaller than this for any signal the store can hold.
inline constexpr size_t kMaxPraatPitchBytes = size_t{256} << 20;
// A track whose end differs from the signal's by more than this many columns is asked about.
inline constexpr double kPraatLengthMismatchColumns = 1.0;


// Writes the PitchTier; a failure says why and changes nothing.
WorkspaceChange ExportPitchTier(Workspace& ws, const std::string& path, PitchExtractor& extractor);

struct PraatPitchFile {
  std::optional<PraatPitchTrack> track;
  WorkspaceChange refusal;  // the message when the file was not read
};
PraatPitchFile ReadPraatPitchFile(const Workspace& ws, const std::string& path);
// The question to ask before importing `track` into a signal of another length, if any.
std::optional<std::string> PraatLengthQuestion(const Workspace& ws, const PraatPitchTrack& track);

WorkspaceChange ImportPraatPitch(Workspace& ws, const PraatPitchTrack& track);

inline constexpr char kTextGridSaveTitle[] = "导出 TextGrid（Praat）";
inline constexpr char kTextGridOpenTitle[] = "导入 Praat TextGrid";
inline constexpr char kTextGridFilter[] = "Praat TextGrid 文件(*.TextGrid)";
inline constexpr char kTextGridPattern[] = "*.TextGrid";
inline constexpr char kTextGridSuffix[] = ".TextGrid";
inline constexpr char kTextGridWriteFailed[] = "不能写入 TextGrid 文件“%s”：%s";
inline constexpr char kTextGridUnreadable[] = "不能读 TextGrid 文件“%s”";
inline constexpr char kTextGridTooLarge[] = "TextGrid 文件“%s”太大";
inline constexpr char kTextGridRefused[] = "TextGrid 文件“%s”不能导入：%s";
inline constexpr char kTextGridLabelsSaved[] = "TextGrid 已导入，标志已保存在“%s”";
inline constexpr char kTextGridLabelsNotSaved[] = "TextGrid 已导入，但标志文件“%s”不能写入：%s";
inline constexpr char kTextGridLabelsKept[] = "TextGrid 已导入。请先把录音保存为文件，再用“增减标志”保存标志数据";
// Asked (Yes/No) before the import replaces tiers that hold markers.
inline constexpr char kReplaceLabelsQuestion[] = "导入的 TextGrid 将替换现有的标志和标注，是否导入？";

// Writes the four tiers as a TextGrid; a refusal or a failure says why and changes nothing.
WorkspaceChange ExportTextGrid(const Workspace& ws, const std::string& path);

struct TextGridFile {
  std::optional<labels::LabelSet> labels;
  WorkspaceChange refusal;  // the message when the file was not taken
};
TextGridFile ReadTextGridFile(const Workspace& ws, const std::string& path);

// The tiers replace the workspace's and are written to the sound file's label file when it has one.
WorkspaceChange ImportTextGrid(Workspace& ws, const labels::LabelSet& set);

}  // namespace voxtrel
