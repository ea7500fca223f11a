/*
 * Replaces the loaded signal with the contents of an IPA file. The bytes are parsed first, and
 * both refusals return before the workspace is touched, so a refused file leaves the old signal in
 * place. After that the samples, pitch curve and items move in, state tied to the previous signal
 * is cleared, and the menu changes are worked out from the new rate and length.
 */
#include "workspace/label_commands.h"

#include <algorithm>

#include "labels/ipa_file.h"
#include "sound/sound_file_messages.h"
#include "workspace/menu_rules.h"
#include "workspace/signal_commands.h"
#include "workspace/sound_store.h"

namespace voxtrel {

WorkspaceChange OpenIpaFile(Workspace& ws, const std::string& path, std::span<const uint8_t> bytes) {
  labels::IpaFile file = labels::ReadIpaFile(bytes, SignalCapacity, PitchCurveSize);
  WorkspaceChange change;
  if (file.result == labels::IpaReadResult::kNotRiff) return change;
  if (file.result == labels::IpaReadResult::kBadRate) {
    return Told("", std::string(sound_text::kBadSampleRate), true);
  }
  const size_t n = std::min(file.samples.size(), static_cast<size_t>(SignalCapacity));
  std::copy_n(file.samples.begin(), n, ws.SignalBuffer.begin());
  // Zeroes the rest of the buffer so that no samples of a longer previous signal remain behind the
  // new one.
  std::fill(ws.SignalBuffer.begin() + static_cast<std::ptrdiff_t>(n), ws.SignalBuffer.end(), int16_t{0});
  ws.SampleRate = file.sample_rate;
  ws.SampleCount = static_cast<int32_t>(n);
  ws.ViewStart = 0;
  UpdateViewLength(ws);
  // Filled even when the file brings pitch: entries beyond its k values then stay marked as not
  // computed.
  ws.PitchCurve.fill(PitchNotComputed);
  if (file.pitch_loaded) {
    const size_t k = std::min(file.pitch.size(), ws.PitchCurve.size());
    std::copy_n(file.pitch.begin(), k, ws.PitchCurve.begin());
    // Clears two entries more than were loaded, capped at the array's end; 100 values clear 102.
    std::fill_n(ws.PitchCurveBackup.begin(), std::min(k + 2, ws.PitchCurveBackup.size()), 0.0f);
  }
  ws.PitchLoaded = file.pitch_loaded ? 1 : 0;
  ws.IpaItems = std::move(file.items);
  ws.IpaTextShown = 1;
  ws.CurrentFileName = path;
  // The saves write WAV files: the first save of this signal asks for its name, so that it can never go
  // over the sound file that was open before.
  ws.LastFileName.clear();
  ws.LoadedPartOfFile = false;
  ws.Labels = {};
  ws.Unsaved = false;
  ws.TwoChannelLoaded = 0;
  ws.PitchTrack.clear();
  ws.PitchRawTrack.clear();
  ws.AnalysisMode = mode::Waveform;
  LoadedSignalFacts facts;
  facts.sample_rate = ws.SampleRate;
  facts.sample_count = ws.SampleCount;
  facts.signal_capacity = SignalCapacity;
  facts.clip_valid = ws.ClipValid != 0;
  facts.after_file_open = true;
  facts.pitch_statistics_running = ws.Stats.run_open;
  change.menu = LoadedSignalRule(facts);
  ResetAfterOpen(ws);
  change.title = SignalTitle(path);
  change.redraw = Redraw::kModePaint;
  change.analyze_view = true;
  // The signal is already in place here; these notices are independent, so one file can give
  // several.
  if (file.samples_dropped) change.messages.push_back({"", kIpaSamplesDropped, false});
  if (file.items_dropped > 0) change.messages.push_back({"", kIpaItemsDropped, false});
  if (file.item_cut) change.messages.push_back({"", kIpaItemCut, false});
  if (file.trailer_refused) change.messages.push_back({"", kIpaTrailerRefused, false});
  return change;
}

}  // namespace voxtrel
