#include "workspace/editing.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "sound/numbered_name.h"
#include "sound/rate_conversion.h"
#include "sound/signal_edit.h"
#include "sound/sound_file_messages.h"
#include "sound/sound_file_writer.h"
#include "sound/stretch_filter.h"
#include "workspace/command_codes.h"
#include "workspace/signal_commands.h"

namespace voxtrel {

namespace {

// Half-open: from is the first sample, to is one past the last.
struct Range {
  int32_t from = 0;
  int32_t to = 0;
  int32_t length() const { return to - from; }
};

std::optional<Range> EditingRange(const Workspace& ws) {
  if (ws.LeftMark < 0 || ws.RightMark < 0) return std::nullopt;  // a mark not set (MarkUnset)
  // The right mark may lie past the end of the signal: marks 100 and 900 on 500 samples give 100
  // to 500. Marks that are equal, crossed or wholly past the end give no range.
  const Range r{ws.LeftMark, std::min(ws.RightMark, ws.SampleCount)};
  if (r.to <= r.from) return std::nullopt;
  return r;
}

// Spans the whole capacity and not just SampleCount, so that an insertion has room to grow;
// SampleCount is passed beside it.
std::span<int16_t> Store(Workspace& ws) { return {ws.SignalBuffer.data(), size_t(SignalCapacity)}; }

EditFacts FactsOf(const Workspace& ws) { return {ws.SampleCount, ws.SampleRate, ws.ClientWidth}; }

// How many samples one screen shows: 800 pixels right of the margin at rate 11025 and time scale
// 100 give 88200.
int64_t ScreenSamples(const Workspace& ws) {
  return ws.TimeScale > 0 ? int64_t{ws.ClientWidth - LeftMargin} * ws.SampleRate / ws.TimeScale : 0;
}

void Append(MenuChanges& menu, const MenuChanges& more) { menu.insert(menu.end(), more.begin(), more.end()); }

void PutAll(MenuChanges& menu, std::initializer_list<CommandCode> codes, bool enabled) {
  for (CommandCode c : codes) menu.push_back({c, enabled});
}

// Puts the visible samples at the front of AuxBuffer. The length is limited by what is left after
// start: with 1000 samples, a view of 300 from 900 copies 100. It has to run after each edit that
// changes samples in view, or AuxBuffer keeps the old ones.
void RefreshAuxBuffer(Workspace& ws) {
  const int32_t start = std::clamp(ws.ViewStart, 0, ws.SampleCount);
  const int32_t n = std::clamp(ws.ViewLength, 0, ws.SampleCount - start);
  std::copy_n(ws.SignalBuffer.begin() + start, n, ws.AuxBuffer.begin());
}

// Every edit that changes the samples passes here: the signal now holds work that no file has.
void SamplesChanged(Workspace& ws) { ws.Unsaved = true; }

// The pitch of every column from the first changed sample on no longer belongs to the signal.
void InvalidatePitch(Workspace& ws, int32_t first_changed) {
  SamplesChanged(ws);
  if (ws.SampleRate > 0) {
    // Starts at the view when the change lies further right, so the visible columns are cleared as
    // well. A change at sample 11025 with the view at 22050, rate 11025 and time scale 100 clears
    // from column 100 on.
    const int64_t from = std::max<int64_t>(0, std::min(ws.ViewStart, first_changed));
    const int64_t p = from * ws.TimeScale / ws.SampleRate;
    // A column past the end of the curve leaves nothing to clear, and the iterator must not go
    // beyond the array.
    if (p < PitchCurveSize) std::fill(ws.PitchCurve.begin() + p, ws.PitchCurve.end(), PitchNotComputed);
  }
  ws.PitchLoaded = 0;
  // The selection start moves to the start of the view; code that still needs the old position has
  // to read it before this call.
  ws.SelStart = ws.ViewStart;
}

EditResult Ask(EditQuestion question) {
  EditResult r;
  r.ask = question;
  return r;
}

EditResult Message(std::string_view text, std::string_view caption = {}, bool error_icon = false) {
  EditResult r;
  r.change = Told(std::string(caption), std::string(text), error_icon);
  return r;
}

// The question before an edit that changes the length of channel 1 alone; Yes makes the data one-channel.
bool NeedsTwoChannelAnswer(Workspace& ws, bool confirmed) {
  if (!ws.TwoChannelLoaded) return false;
  if (!confirmed) return true;
  // The answer has an effect here, so callers test first whether there is anything to edit and ask
  // only then. Otherwise a command that does nothing would still give up the second channel.
  ws.TwoChannelLoaded = 0;
  return false;
}

// The clip is a copy of its own, so later edits of the signal do not reach it.
void CopyIntoClip(Workspace& ws, Range range) {
  ws.ClipBuffer.assign(ws.SignalBuffer.begin() + range.from, ws.SignalBuffer.begin() + range.to);
  ws.ClipLength = range.length();
  ws.ClipValid = 1;
}

// After cut, paste and undo: the view's length, AuxBuffer and the pitch; the two-channel items go when
// the edit made the data one-channel.
void AfterLengthChange(Workspace& ws, int32_t first_changed, EditResult& r) {
  Append(r.change.menu, TwoChannelRule(ws.TwoChannelLoaded != 0));
  // SampleCount must already hold the new count when this is called. The view length is renewed
  // before RefreshAuxBuffer, which copies that many samples.
  UpdateViewLength(ws);
  RefreshAuxBuffer(ws);
  InvalidatePitch(ws, first_changed);
  r.changed = true;
  r.change.analyze_view = true;
}

// Inserts the clip at pos and notes what undo needs. The store has a fixed size, so fewer samples
// than the clip holds may go in, and samples at the end of the signal may be pushed out.
EditResult Paste(Workspace& ws, int32_t pos) {
  EditResult r;
  pos = std::clamp(pos, 0, ws.SampleCount);
  InsertResult ins = InsertSamples(Store(ws), ws.SampleCount, pos, ws.ClipBuffer);
  if (ins.inserted == 0) return r;  // the store is full up to pos
  ws.SampleCount = ins.count;
  ws.LastEdit = EditKind::kPaste;
  ws.LastEditPos = pos;
  // The number really inserted, not ClipLength; undo removes just this many.
  ws.LastEditLength = ins.inserted;
  ws.UndoBuffer = std::move(ins.pushed_out);
  r.change.menu = EditingRule(EditEvent::kPaste, FactsOf(ws));
  if (int64_t{ws.SampleCount} > int64_t{kPasteNavigationSeconds} * ws.SampleRate)
    PutAll(r.change.menu, {kForwardToMark, kGoToPlace, kBackOneScreen}, true);
  AfterLengthChange(ws, pos, r);
  return r;
}

// Doubles or halves the marked samples in place. The length stays, so there is no two-channel
// question; LastEdit, UndoBuffer and the pitch curve are not touched.
EditResult ScaleRange(Workspace& ws, bool amplify) {
  EditResult r;
  const std::optional<Range> range = EditingRange(ws);
  if (!range) return r;
  const std::span<int16_t> samples(ws.SignalBuffer.data() + range->from, size_t(range->length()));
  bool clipped = false;
  if (amplify) {
    clipped = DoubleSamples(samples);
  } else {
    HalveSamples(samples);
  }
  SamplesChanged(ws);
  RefreshAuxBuffer(ws);
  // The warning comes with the finished edit: the clipped samples stay in the signal.
  if (clipped) r.change.messages.push_back({std::string(edit_text::kClipWarningCaption), std::string(edit_text::kClipWarning)});
  r.changed = true;
  r.change.redraw = Redraw::kBandsAfresh;
  r.change.snapshot = true;
  return r;
}

}  // namespace

EditResult CopyRange(Workspace& ws) {
  EditResult r;
  const std::optional<Range> range = EditingRange(ws);
  if (!range) return r;
  CopyIntoClip(ws, *range);
  r.change.menu = EditingRule(EditEvent::kCopy, FactsOf(ws));
  r.change.snapshot = true;
  return r;
}

EditResult CutRange(Workspace& ws, bool two_channel_confirmed) {
  const std::optional<Range> range = EditingRange(ws);
  if (!range) return {};
  if (NeedsTwoChannelAnswer(ws, two_channel_confirmed)) return Ask(EditQuestion::kTwoChannelSync);
  // The clip and the undo copy are taken before RemoveSamples closes the gap and overwrites the
  // range.
  CopyIntoClip(ws, *range);
  // A second copy, because a later CopyRange replaces ClipBuffer while undo still has to restore
  // what was cut.
  ws.UndoBuffer = ws.ClipBuffer;
  ws.LastEdit = EditKind::kCut;
  ws.LastEditPos = range->from;
  ws.LastEditLength = range->length();
  ws.SampleCount = RemoveSamples(Store(ws), ws.SampleCount, range->from, range->to);
  ws.LeftMark = ws.RightMark = MarkUnset;

  EditResult r;
  r.change.menu = EditingRule(EditEvent::kCut, FactsOf(ws));
  // What is left fits on one screen, so there is nowhere to move to and the navigation items go
  // gray.
  if (ws.SampleCount <= ScreenSamples(ws))
    PutAll(r.change.menu, {kForwardToMark, kGoToPlace, kBackOneScreen}, false);
  AfterLengthChange(ws, range->from, r);
  // Has to follow AfterLengthChange, which asks for an analysis of the view; for a very short rest
  // that request is replaced by an overview redraw.
  if (ws.SampleCount < kCutRedrawAllMinSamples) {
    r.change.analyze_view = false;
    r.change.redraw = Redraw::kOverview;
  }
  return r;
}

EditResult PasteClip(Workspace& ws, bool two_channel_confirmed) {
  if (!ws.ClipValid) return {};
  if (NeedsTwoChannelAnswer(ws, two_channel_confirmed)) return Ask(EditQuestion::kTwoChannelSync);
  return Paste(ws, ws.SelStart);
}

EditResult PasteClipAt(Workspace& ws, int32_t sample, bool two_channel_confirmed) {
  if (!ws.ClipValid) return {};
  if (NeedsTwoChannelAnswer(ws, two_channel_confirmed)) return Ask(EditQuestion::kTwoChannelSync);
  // The given place becomes SelStart only after the two-channel question is settled, so an
  // unanswered question leaves the selection as it was.
  ws.SelStart = std::clamp(sample, 0, ws.SampleCount);
  return Paste(ws, ws.SelStart);
}

// Takes back one step only. Cutting 100 to 300 out of 1000 samples leaves 800; undo puts the 200
// back at 100.
EditResult UndoEdit(Workspace& ws, bool two_channel_confirmed) {
  if (ws.LastEdit == EditKind::kNone) return {};
  if (NeedsTwoChannelAnswer(ws, two_channel_confirmed)) return Ask(EditQuestion::kTwoChannelSync);
  const int32_t pos = std::clamp(ws.LastEditPos, 0, ws.SampleCount);
  if (ws.LastEdit == EditKind::kCut) {
    ws.SampleCount = InsertSamples(Store(ws), ws.SampleCount, pos, ws.UndoBuffer).count;
  } else {
    // The pasted samples go first, which makes room for the pushed-out ones. With a store of 1100,
    // pasting 300 into 1000 samples pushes out 200; undo goes from 1100 to 800 and then appends
    // the 200 to reach 1000.
    ws.SampleCount = RemoveSamples(Store(ws), ws.SampleCount, pos, pos + ws.LastEditLength);
    // What the paste pushed past the end of the store comes back behind the signal.
    ws.SampleCount = InsertSamples(Store(ws), ws.SampleCount, ws.SampleCount, ws.UndoBuffer).count;
  }
  // A second undo finds kNone and does nothing.
  ws.LastEdit = EditKind::kNone;
  ws.UndoBuffer.clear();
  EditResult r;
  r.change.menu = EditingRule(EditEvent::kUndo, FactsOf(ws));
  AfterLengthChange(ws, pos, r);
  return r;
}

EditResult AmplifyRange(Workspace& ws) { return ScaleRange(ws, true); }
EditResult AttenuateRange(Workspace& ws) { return ScaleRange(ws, false); }

EditResult SelectAll(Workspace& ws) {
  ws.LeftMark = 0;
  ws.RightMark = ws.SampleCount;
  EditResult r;
  r.changed = true;
  r.change.menu = EditingRule(EditEvent::kSelectAll, FactsOf(ws));
  r.change.redraw = Redraw::kBandsAfresh;
  r.change.snapshot = true;
  // The readout is in milliseconds, so 22050 samples at 11025 give 2000. The test on the rate
  // keeps the division from a zero.
  if (ws.SampleCount > kSelectAllReadoutMinSamples && ws.SampleRate > 0) {
    char text[64];
    std::snprintf(text, sizeof text, edit_text::kSelectAllLengthFormat,
                  double(ws.SampleCount) / ws.SampleRate * 1000.0);
    r.change.texts.push_back({ws.ClientWidth - 80, ws.ClientHeight - 20, text});
  }
  return r;
}

EditResult ClearSelection(Workspace& ws) {
  ws.LeftMark = ws.RightMark = MarkUnset;
  EditResult r;
  r.changed = true;
  r.change.menu = EditingRule(EditEvent::kClearSelection, FactsOf(ws));
  r.change.redraw = Redraw::kBandsAfresh;
  r.change.snapshot = true;
  return r;
}

// Without a path it only asks for one. Unsaved is left as it is, because the file holds just the
// segment and not the whole signal.
EditResult SaveSegment(Workspace& ws, const std::optional<std::string>& path) {
  const std::optional<Range> range = EditingRange(ws);
  if (!range || range->length() > SignalCapacity) return {};
  if (!path) {
    EditResult r = Ask(EditQuestion::kSegmentFileName);
    r.change.snapshot = true;
    return r;
  }
  const std::span<const int16_t> segment(ws.SignalBuffer.data() + range->from, size_t(range->length()));
  const SoundFileResult saved = WriteWavFile(*path, ws.SampleRate, segment);
  if (saved != SoundFileResult::kSaved)
    return Message(SoundFileMessage(saved), SoundFileCaption(saved), SoundFileMessageIsError(saved));
  // Reached only after a successful save, so a failed one does not move the suggested name on.
  ws.SaveNextFileName = NextNumberedName(*path);
  return {};
}

// Works on SelStart to SelEnd, not on the marks, and may be called up to three times: for the
// cutoff, for the kind, and to filter. The checks run again on each call, so a stretch or cutoff
// out of range is refused before the next question.
EditResult FilterSelection(Workspace& ws, const FilterAnswers& answers) {
  if (ws.SampleRate > kFilterMaxSampleRate) return Message(edit_text::kFilterRateTooHigh);
  const int32_t from = std::clamp(ws.SelStart, 0, ws.SampleCount);
  const int32_t to = std::clamp(ws.SelEnd, 0, ws.SampleCount);
  // Integer division gives 0 for a stretch shorter than one pitch column, and a reversed selection
  // gives zero or less; both are told as no range. A zero rate ends there too, before the
  // divisions by SampleRate below.
  const int64_t ten_ms = ws.SampleRate > 0 ? int64_t{to - from} * PitchColumnsPerSecond / ws.SampleRate : 0;
  if (ten_ms <= 0) return Message(edit_text::kFilterNoRange);
  if (ten_ms < kFilterMinTenMs || ten_ms > kFilterMaxTenMs) return Message(edit_text::kFilterBadLength);
  if (!answers.cutoff_hz) return Ask(EditQuestion::kFilterCutoff);
  const int64_t cutoff = *answers.cutoff_hz;
  if (cutoff > kFilterMaxCutoffHz || cutoff < kFilterMinCutoffHz) return Message(edit_text::kFilterCutoffOutOfRange);
  if (!answers.lowpass) return Ask(EditQuestion::kFilterKind);

  FilterStretch(Store(ws), ws.SampleCount, from, to, static_cast<int>(cutoff), !*answers.lowpass, ws.SampleRate);
  char text[160];
  std::snprintf(text, sizeof text, edit_text::kFilterDoneFormat, double(from) / ws.SampleRate,
                double(to) / ws.SampleRate);
  EditResult r = Message(text);
  RefreshAuxBuffer(ws);
  InvalidatePitch(ws, from);
  r.changed = true;
  r.change.analyze_view = true;
  return r;
}

EditResult ConvertRate(Workspace& ws, int32_t target_rate) {
  if (ws.SampleRate <= target_rate) return Message(edit_text::kConversionPointless);
  const int32_t source_rate = ws.SampleRate;
  auto convert = [&](SampleBlock& buffer) {
    const std::vector<int16_t> converted = ConvertSampleRate(
        std::span<const int16_t>(buffer.data(), size_t(ws.SampleCount)), source_rate, target_rate);
    std::copy(converted.begin(), converted.end(), buffer.begin());
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(converted.size()),
              buffer.begin() + SignalCapacity, 0);
    return static_cast<int32_t>(converted.size());
  };
  const int32_t count = convert(ws.SignalBuffer);
  if (ws.TwoChannelLoaded) convert(ws.Channel2Buffer);
  ws.SampleCount = count;
  ws.SampleRate = target_rate;
  ws.DetailStep = DetailStepFor(ws.SampleRate, ws.TimeScale);
  ws.ViewStart = ws.SelStart = ws.SelEnd = 0;
  ws.LeftMark = ws.RightMark = MarkUnset;
  ws.RangeStart = ws.RangeEnd = 0;
  UpdateViewLength(ws);
  RefreshAuxBuffer(ws);
  ws.PitchCurve.fill(PitchNotComputed);
  ws.PitchCurveBackup.fill(PitchNotComputed);
  ws.PitchLoaded = 0;
  ws.LastEdit = EditKind::kNone;
  ws.UndoBuffer.clear();
  SamplesChanged(ws);

  EditResult r;
  r.changed = true;
  r.change.analyze_view = true;
  r.change.menu = EditingRule(EditEvent::kRateConversion, FactsOf(ws));
  Append(r.change.menu, EditingRule(EditEvent::kClearSelection, FactsOf(ws)));
  Append(r.change.menu, EditingRule(EditEvent::kUndo, FactsOf(ws)));
  Append(r.change.menu, ViewMovedRule());
  return r;
}

EditResult SwapChannels(Workspace& ws) {
  if (!ws.TwoChannelLoaded) return Message(sound_text::kNoTwoChannelData);
  // One SampleCount serves both channels, so exchanging that many samples swaps them completely,
  // and a second swap restores the order.
  SwapSamples(ws.SignalBuffer, ws.Channel2Buffer, ws.SampleCount);
  SamplesChanged(ws);
  EditResult r;
  r.changed = true;
  r.change = ShowRecordedSignal(ws);
  return r;
}

}  // namespace voxtrel
