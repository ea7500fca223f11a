#include "workspace/signal_commands.h"

#include <algorithm>
#include <fstream>

#include "audio/recording_level.h"
#include "audio/threshold_file.h"
#include "sound/sound_file_messages.h"
#include "sound/sound_file_writer.h"
#include "workspace/command_codes.h"
#include "workspace/sound_store.h"

namespace voxtrel {
namespace {

constexpr CommandCode kNavigationItems[] = {kForwardToMark, kGoToPlace, kBackOneScreen};

std::string S(std::string_view v) { return std::string(v); }

bool StartsWithRiff(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  return file.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "RIFF";
}

LoadedSignalFacts FactsOf(const Workspace& ws, bool after_file_open) {
  LoadedSignalFacts facts;
  facts.sample_rate = ws.SampleRate;
  facts.sample_count = ws.SampleCount;
  facts.signal_capacity = SignalCapacity;
  facts.clip_valid = ws.ClipValid != 0;
  facts.after_file_open = after_file_open;
  facts.two_channel_loaded = ws.TwoChannelLoaded != 0;
  facts.pitch_statistics_running = ws.Stats.run_open;
  return facts;
}

WorkspaceChange Refused(SoundFileResult r, const SoundSource& source = {}) {
  return Told(S(SoundFileCaption(r)), RefusalText(r, source), SoundFileMessageIsError(r));
}

// What every accepted file open does after the file is in the store. A converted file says so in the title,
// and float samples that did not fit are told once, whatever their number.
WorkspaceChange FileLoaded(Workspace& ws, SoundFileResult r, const SoundSource& source, bool two_channels = false) {
  WorkspaceChange change;
  if (r == SoundFileResult::kLoadedFirstChannel) change.messages.push_back({"", S(SoundFileMessage(r)), true});
  if (const std::string clipped = ClippingNotice(source); !clipped.empty())
    change.messages.push_back({"", clipped, false});
  ws.Unsaved = false;
  ws.TwoChannelLoaded = two_channels ? 1 : 0;
  ws.PitchTrack.clear();
  ws.PitchRawTrack.clear();
  ws.AnalysisMode = mode::Waveform;
  change.menu = LoadedSignalRule(FactsOf(ws, true));
  ResetAfterOpen(ws);
  change.title = SignalTitle(ws.CurrentFileName);
  if (WasConverted(source)) *change.title += "（" + ConversionNote(source) + "）";
  change.redraw = Redraw::kModePaint;
  change.analyze_view = true;
  return change;
}

void SetNavigation(MenuChanges& menu, bool enabled) {
  for (const CommandCode code : kNavigationItems) menu.push_back({code, enabled});
}

}  // namespace

std::string SignalTitle(const std::string& name) { return S(sound_text::kWindowTitlePrefix) + name; }

// A save under the file's own name would destroy what the store does not hold: the rest of a long file, the
// other channel, or the finer samples of a file converted to 16 bits.
bool LoadedPart(SoundFileResult r, const SoundSource& source) {
  return r != SoundFileResult::kLoaded || WasConverted(source);
}

WorkspaceChange OpenSoundFile(Workspace& ws, const std::string& path, const StartChooser& choose_start) {
  SoundSource source;
  const SoundFileResult r = OpenSoundFileInto(ws, path, false, choose_start, &source);
  // The name the saves use changes only with a file that was read: a refused file must never be written over.
  if (!IsLoaded(r)) return Refused(r, source);
  ws.LastFileName = path;
  ws.LoadedPartOfFile = LoadedPart(r, source);
  return FileLoaded(ws, r, source);
}

WorkspaceChange OpenTwoChannelFile(Workspace& ws, const std::string& path, const StartChooser& choose_start) {
  SoundSource source;
  const SoundFileResult r = OpenSoundFileInto(ws, path, true, choose_start, &source);
  if (!IsLoaded(r)) return Refused(r, source);
  ws.LastFileName = path;
  ws.LoadedPartOfFile = LoadedPart(r, source);
  return FileLoaded(ws, r, source, true);
}

WorkspaceChange TwoChannelSaveRefusal(const Workspace& ws) {
  if (ws.TwoChannelLoaded && ws.SampleCount > 0) return {};
  return Told("", S(sound_text::kNoTwoChannelData), false);
}

WorkspaceChange OpenCancelled() {
  return Told(S(sound_text::kFileNameErrorCaption), S(sound_text::kOpenCancelled), true);
}

WorkspaceChange OpenNextFile(Workspace& ws, const StartChooser& choose_start) {
  const std::string path = ws.NextFileName;
  SoundSource source;
  const SoundFileResult r = OpenNextNumberedFileInto(ws, choose_start, &source);
  if (!IsLoaded(r)) return Refused(r, source);
  // A headerless file is read from byte 44 on and without its last samples, so it is part of its file too.
  ws.LoadedPartOfFile = LoadedPart(r, source) || !StartsWithRiff(path);
  return FileLoaded(ws, r, source);
}

SaveNameQuestion SaveAsks(const Workspace& ws, bool ask) {
  const bool would_overwrite_source = ws.LoadedPartOfFile && WithWavSuffix(ws.LastFileName) == ws.CurrentFileName;
  if (ask || would_overwrite_source) return SaveNameQuestion::kSaveAs;
  return ws.LastFileName.empty() ? SaveNameQuestion::kSave : SaveNameQuestion::kNone;
}

bool SaveOffersPitch(const Workspace& ws) {
  return !ws.TwoChannelLoaded && WholePitchComputed(ws.PitchCurve, ws.SampleCount, ws.SampleRate, ws.TimeScale);
}

WorkspaceChange SaveSound(Workspace& ws, const std::string& name, bool name_was_asked, bool with_pitch) {
  const std::string path = WithWavSuffix(name);
  const SoundFileResult result = SaveWorkspaceSound(ws, path, with_pitch);
  if (result != SoundFileResult::kSaved) {
    WorkspaceChange change = Refused(result);
    change.snapshot = true;
    return change;
  }
  // Only a name that was written to becomes the one the next save uses.
  if (name_was_asked) ws.LastFileName = name;
  ws.LoadedPartOfFile = false;  // the signal is now the whole of the file just written
  ws.Unsaved = false;
  WorkspaceChange change;
  change.title = SignalTitle(path);
  change.redraw = Redraw::kModePaint;
  change.snapshot = true;
  return change;
}

WorkspaceChange SaveCancelled() {
  WorkspaceChange change = Told(S(sound_text::kFileNameErrorCaption), S(sound_text::kSaveFailed), true);
  change.snapshot = true;
  return change;
}

WorkspaceChange AcceptTake(Workspace& ws, const RecordingEnd& end, std::span<const int16_t> channel1,
                           std::span<const int16_t> channel2) {
  LoadedSound take;
  take.sample_rate = end.sample_rate;
  take.channel1.assign(channel1.begin(), channel1.begin() + std::min<size_t>(channel1.size(), SignalCapacity));
  if (end.channels == 2) take.channel2.assign(channel2.begin(), channel2.end());
  StoreSignal(ws, std::move(take));
  ws.TwoChannelLoaded = end.channels == 2 ? 1 : 0;
  // A new recording has no file: the next save asks for a name.
  ws.LastFileName.clear();
  ws.CurrentFileName.clear();
  ws.LoadedPartOfFile = false;
  ws.Unsaved = true;  // a take is in no file until it is saved
  return ShowRecordedSignal(ws);
}

WorkspaceChange ShowRecordedSignal(Workspace& ws) {
  ResetView(ws);
  ws.RangeStart = ws.RangeEnd = 0;
  ws.PitchCurve.fill(PitchNotComputed);
  ws.PitchCurveBackup.fill(PitchNotComputed);
  ws.PitchLoaded = 0;
  ws.PitchTrack.clear();
  ws.PitchRawTrack.clear();
  ws.AnalysisMode = mode::Waveform;

  WorkspaceChange change;
  change.menu = LoadedSignalRule(FactsOf(ws, false));
  change.menu.push_back({kPaste, ws.ClipValid != 0});
  // "Open next" follows the numbering of the last opened file; without one there is nothing to open.
  change.menu.push_back({kOpenNext, !ws.NextFileName.empty()});
  change.menu.push_back({kPlayAll, true});
  SetNavigation(change.menu, int64_t{ws.SampleCount} > int64_t{kMinNavigationSeconds} * ws.SampleRate);
  const MenuChanges end_rule = RecordingEndRule();
  change.menu.insert(change.menu.end(), end_rule.begin(), end_rule.end());
  change.title = SignalTitle(kNewRecordingTitle);
  change.analyze_view = true;
  return change;
}

WorkspaceChange ApplySettings(Workspace& ws, const SettingsValues& chosen) {
  ws.SampleRate = chosen.sample_rate;
  ws.SpectrogramStyle = chosen.spectrogram_style;
  const RecordingLevels levels = RecordingLevelsFromPercent(chosen.start_level_percent);
  ws.RecGain = levels.gain;
  ws.RecThreshold = levels.threshold;
  // When the file cannot be written the values hold until the program ends.
  WriteThresholdFile(kThresholdFileName, levels);
  if (!(chosen.live_trace == ws.LiveTrace)) {
    ws.LiveTrace = chosen.live_trace;
    WriteLiveSettings(LiveSettingsPath(), ws.LiveTrace);  // unwritable: the choice holds for this run
  }

  // The store is now read at the new rate: the view, the marks and the pitch follow it.
  WorkspaceChange change;
  if (ws.SampleRate == ws.AnalyzedRate || ws.SampleCount < kMinTakeSamples) return change;
  const int32_t screen = static_cast<int32_t>(int64_t{ws.ClientWidth - LeftMargin} * ws.SampleRate / ws.TimeScale);
  ws.ViewLength = std::min(screen, ws.SampleCount);
  // Marks and ranges counted in samples at the old rate point elsewhere now: they are cleared, with the
  // items that offered them.
  ws.LeftMark = ws.RightMark = MarkUnset;
  ws.ViewStart = ws.SelStart = ws.SelEnd = 0;
  ws.RangeStart = ws.RangeEnd = 0;
  change.menu = ViewMovedRule();
  const MenuChanges no_detail_range = DetailMarkRule(MarkUnset, MarkUnset, 0, 0, ws.SampleRate);
  change.menu.insert(change.menu.end(), no_detail_range.begin(), no_detail_range.end());
  std::fill_n(ws.SignalBuffer.begin(), ClearedLeadSamples, 0);
  std::copy_n(ws.SignalBuffer.begin(), ws.ViewLength, ws.AuxBuffer.begin());
  ws.PitchCurve.fill(PitchNotComputed);
  ws.PitchLoaded = 0;
  SetNavigation(change.menu, ws.SampleCount >= screen);
  ws.PitchTrack.clear();
  ws.PitchRawTrack.clear();
  change.analyze_view = true;
  return change;
}

}  // namespace voxtrel
