#include "workspace/praat_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "labels/label_file.h"
#include "labels/textgrid_file.h"
#include "sound/wav_header.h"
#include "text/atomic_file.h"
#include "text/regular_file.h"
#include "workspace/view_pitch.h"

namespace voxtrel {

namespace {

// The pattern with its first "%s" replaced by a and its second by b.
std::string Filled(std::string_view pattern, const std::string& a, const std::string& b = {}) {
  std::string text;
  for (const std::string* value : {&a, &b}) {
    const size_t at = pattern.find("%s");
    if (at == std::string_view::npos) break;
    text.append(pattern.substr(0, at)).append(*value);
    pattern.remove_prefix(at + 2);
  }
  return text.append(pattern);
}

std::string WriteFailureReason(const FileWriteResult& r) {
  const std::string_view text = FileWriteErrorText(r.error);
  if (!text.empty()) return std::string(text);
  if (r.error == FileWriteError::kNotRegularFile) return "不是普通文件";
  return r.errno_value ? std::strerror(r.errno_value) : "文件夹或文件名不对";
}

// The columns of the whole signal the curve holds.
int32_t SignalColumns(const Workspace& ws) {
  return std::min(PitchColumnCount(ws.SampleCount, ws.SampleRate, ws.TimeScale), PitchCurveSize);
}

}  // namespace

WorkspaceChange ExportPitchTier(Workspace& ws, const std::string& path, PitchExtractor& extractor) {
  if (ws.SampleCount <= 0 || ws.SampleRate <= 0) return {};
  const int32_t columns = SignalColumns(ws);
  std::vector<float> curve(ws.PitchCurve.begin(), ws.PitchCurve.begin() + columns);
  if (std::any_of(curve.begin(), curve.end(), [](float v) { return v < 0.0f; })) {
    // Computed on a copy: a view of the paging that overlaps a corrected column would write over it.
    std::vector<float> paged(ws.PitchCurve.begin(), ws.PitchCurve.end());
    std::vector<float> backup(ws.PitchCurveBackup.begin(), ws.PitchCurveBackup.end());
    const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
    PagedViewPitch(signal, ws.SampleRate, paged, backup, extractor, ws.ClientWidth, ws.TimeScale, 1);
    for (int32_t c = 0; c < columns; ++c) {
      if (curve[c] < 0.0f) curve[c] = std::max(paged[c], 0.0f);
    }
  }
  const double duration_s = static_cast<double>(ws.SampleCount) / ws.SampleRate;
  const std::string text = PitchTierText(0.0, duration_s, VoicedColumnPoints(curve, ws.SampleRate, ws.TimeScale));
  const FileWriteResult written = WriteFileAtomically(path, text);
  if (!written.ok()) return Told(kPraatCaption, Filled(kPitchTierWriteFailed, path, WriteFailureReason(written)), true);
  return {};
}

PraatPitchFile ReadPraatPitchFile(const Workspace& ws, const std::string& path) {
  PraatPitchFile file;
  if (SignalColumns(ws) + PitchTrailerExtraEntries > PitchCurveSize) {
    file.refusal = Told(kPraatCaption, kPraatPitchTooLong, true);
    return file;
  }
  const RegularFileText text = ReadRegularFile(path, kMaxPraatPitchBytes);
  if (text.too_large) {
    file.refusal = Told(kPraatCaption, Filled(kPraatPitchTooLarge, path), true);
    return file;
  }
  if (!text.bytes) {
    file.refusal = Told(kPraatCaption, Filled(kPraatPitchUnreadable, path), true);
    return file;
  }
  PraatPitchRead read = ParsePraatPitch(*text.bytes);
  if (!read.track) {
    file.refusal = Told(kPraatCaption, Filled(kPraatPitchRefused, path, read.error), true);
    return file;
  }
  file.track = std::move(read.track);
  return file;
}

std::optional<std::string> PraatLengthQuestion(const Workspace& ws, const PraatPitchTrack& track) {
  if (ws.SampleCount <= 0 || ws.SampleRate <= 0) return std::nullopt;
  const double duration_s = static_cast<double>(ws.SampleCount) / ws.SampleRate;
  if (!(std::abs(track.xmax_s - duration_s) > kPraatLengthMismatchColumns / ws.TimeScale)) return std::nullopt;
  char text[512];
  std::snprintf(text, sizeof text, kPraatLengthQuestion, track.xmax_s, duration_s);
  return std::string(text);
}

WorkspaceChange ImportPraatPitch(Workspace& ws, const PraatPitchTrack& track) {
  if (ws.SampleCount <= 0 || ws.SampleRate <= 0) return {};
  const int32_t columns = SignalColumns(ws);
  const std::vector<float> periods =
      PraatTrackToColumns(track, columns, ws.SampleRate, ws.TimeScale, kDefaultTierGapColumns / ws.TimeScale);
  std::copy(periods.begin(), periods.end(), ws.PitchCurve.begin());
  std::copy(periods.begin(), periods.end(), ws.PitchCurveBackup.begin());
  ws.Unsaved = true;  // the curve is the signal's until it is saved with it, or dropped with a question
  WorkspaceChange change;
  // Every column of the view is known now: the view analysis takes the curve over and draws it.
  change.analyze_view = true;
  return change;
}

WorkspaceChange ExportTextGrid(const Workspace& ws, const std::string& path) {
  const labels::TextGridWrite grid = labels::TextGridFromLabels(ws.Labels, ws.SampleCount, ws.SampleRate);
  if (!grid.ok()) return Told(kPraatCaption, grid.message, true);
  const FileWriteResult written = WriteFileAtomically(path, grid.text);
  if (!written.ok()) return Told(kPraatCaption, Filled(kTextGridWriteFailed, path, WriteFailureReason(written)), true);
  return {};
}

TextGridFile ReadTextGridFile(const Workspace& ws, const std::string& path) {
  TextGridFile file;
  const RegularFileText text = ReadRegularFile(path, labels::kMaxTextGridBytes);
  if (text.too_large) {
    file.refusal = Told(kPraatCaption, Filled(kTextGridTooLarge, path), true);
    return file;
  }
  if (!text.bytes) {
    file.refusal = Told(kPraatCaption, Filled(kTextGridUnreadable, path), true);
    return file;
  }
  labels::TextGridRead read = labels::LabelsFromTextGrid(*text.bytes, ws.SampleCount, ws.SampleRate);
  if (!read.labels) {
    file.refusal = Told(kPraatCaption, Filled(kTextGridRefused, path, read.message), true);
    return file;
  }
  file.labels = std::move(read.labels);
  return file;
}

WorkspaceChange ImportTextGrid(Workspace& ws, const labels::LabelSet& set) {
  ws.Labels = set;
  const std::optional<std::string> label_file = labels::LabelFileFor(ws.CurrentFileName);
  if (!labels::IsWavFileName(ws.CurrentFileName) || !label_file) return Told(kPraatCaption, kTextGridLabelsKept, false);
  if (!labels::SaveLabels(*label_file, set)) {
    return Told(kPraatCaption, Filled(kTextGridLabelsNotSaved, *label_file, "文件打开错误"), true);
  }
  return Told(kPraatCaption, Filled(kTextGridLabelsSaved, *label_file), false);
}

}  // namespace voxtrel
