#include "workspace/sound_store.h"

#include <algorithm>
#include <span>

#include "labels/label_file.h"
#include "sound/numbered_name.h"
#include "sound/sound_file_writer.h"
#include "sound/wav_header.h"

namespace voxtrel {

void StoreSignal(Workspace& ws, LoadedSound&& sound) {
  // A new signal: the high-rate notice is due again, and no undo reaches back into the signal before it.
  ws.HighRateNoticedFor = 0;
  ws.LastEdit = EditKind::kNone;
  // A sound longer than the store is cut to SignalCapacity, and SampleCount below takes this cut
  // length rather than the file's.
  const size_t n = std::min<size_t>(sound.channel1.size(), SignalCapacity);
  std::copy_n(sound.channel1.begin(), n, ws.SignalBuffer.begin());
  std::fill(ws.SignalBuffer.begin() + n, ws.SignalBuffer.end(), 0);
  if (!sound.channel2.empty()) {
    const size_t n2 = std::min(n, sound.channel2.size());
    std::copy_n(sound.channel2.begin(), n2, ws.Channel2Buffer.begin());
    std::fill(ws.Channel2Buffer.begin() + n2, ws.Channel2Buffer.end(), 0);
  }
  ws.SampleRate = sound.sample_rate;
  ws.SampleCount = static_cast<int32_t>(n);
  ws.ViewStart = 0;
  // Comes after SampleRate, SampleCount and ViewStart, so that the view length is worked out with
  // the new signal's values in place.
  UpdateViewLength(ws);
  ws.DetailStep = DetailStepFor(ws.SampleRate, ws.TimeScale);

  // Filled before the copy, so a trailer shorter than the curve leaves no pitch of the previous
  // signal behind its last value.
  ws.PitchCurve.fill(PitchNotComputed);
  if (sound.pitch_loaded) {
    const size_t k = std::min(sound.pitch.size(), ws.PitchCurve.size());
    std::copy_n(sound.pitch.begin(), k, ws.PitchCurve.begin());
    ws.PitchCurveBackup = ws.PitchCurve;
  }
  ws.PitchLoaded = sound.pitch_loaded ? 1 : 0;
  ws.IpaTextShown = 0;
  ws.Labels = {};
}

void StoreLoadedSound(Workspace& ws, LoadedSound&& sound, const std::string& path) {
  // Must come first: StoreSignal empties Labels, and would wipe the ones loaded below.
  StoreSignal(ws, std::move(sound));
  ws.CurrentFileName = path;
  ws.NextFileName = NextNumberedName(path);
  ws.Labels = labels::LoadLabelsFor(path).set;
}

SoundFileResult OpenSoundFileInto(Workspace& ws, const std::string& path, const StartChooser& choose_start) {
  return OpenSoundFileInto(ws, path, ws.TwoChannelLoaded != 0, choose_start);
}

SoundFileResult OpenSoundFileInto(Workspace& ws, const std::string& path, bool both_channels,
                                  const StartChooser& choose_start, SoundSource* source) {
  LoadedSound sound = ReadSoundFile(path, both_channels, choose_start);
  const SoundFileResult r = sound.result;
  if (source) *source = sound.source;
  if (IsLoaded(r)) StoreLoadedSound(ws, std::move(sound), path);
  return r;
}

SoundFileResult OpenNextNumberedFileInto(Workspace& ws, const StartChooser& choose_start, SoundSource* source) {
  const std::string path = ws.NextFileName;
  LoadedSound sound = ReadNextNumberedFile(path, ws.SampleRate, choose_start);
  const SoundFileResult r = sound.result;
  if (source) *source = sound.source;
  if (IsLoaded(r)) {
    // Only a file that was read becomes the name the saves use: a refused one must never be written over.
    ws.LastFileName = path;
    StoreLoadedSound(ws, std::move(sound), path);
  }
  return r;
}

void ClearSignalMargins(Workspace& ws) {
  // The clamp keeps the start of the second fill inside the buffer whatever SampleCount holds.
  const int32_t count = std::clamp(ws.SampleCount, 0, SignalCapacity);
  std::fill_n(ws.SignalBuffer.begin(), ClearedLeadSamples, 0);
  std::fill(ws.SignalBuffer.begin() + count, ws.SignalBuffer.begin() + SignalCapacity, 0);
}

void ResetView(Workspace& ws) {
  ws.LeftMark = ws.RightMark = MarkUnset;
  ws.SelStart = ws.SelEnd = ws.ViewStart = 0;
  UpdateViewLength(ws);
  // Copies from the buffer's first sample, which is right because ViewStart has just been set to
  // 0.
  std::copy_n(ws.SignalBuffer.begin(), ws.ViewLength, ws.AuxBuffer.begin());
}

void ResetAfterOpen(Workspace& ws) {
  ClearSignalMargins(ws);
  ResetView(ws);
}

SoundFileResult SaveWorkspaceSound(Workspace& ws, const std::string& path, bool with_pitch) {
  // Checked before the casts to size_t, where a negative count would become an enormous span.
  if (ws.SampleCount < 0 || ws.SampleCount > SignalCapacity) return SoundFileResult::kSaveFailed;
  const std::span<const int16_t> channel1(ws.SignalBuffer.data(), size_t(ws.SampleCount));
  SoundFileResult r;
  if (ws.TwoChannelLoaded) {
    r = WriteWavFile(path, ws.SampleRate, channel1,
                     std::span<const int16_t>(ws.Channel2Buffer.data(), size_t(ws.SampleCount)));
  } else {
    const int32_t columns = PitchColumnCount(ws.SampleCount, ws.SampleRate, ws.TimeScale);
    std::optional<std::span<const float>> trailer;
    // A curve without room for the extra entries does not fail the save; the sound is written
    // without its trailer.
    if (with_pitch && columns + PitchTrailerExtraEntries <= PitchCurveSize) {
      ws.PitchCurve[columns] = 0.0f;
      ws.PitchCurve[columns + 1] = 0.0f;
      trailer = std::span<const float>(ws.PitchCurve.data(), size_t(columns + PitchTrailerExtraEntries));
    }
    r = WriteWavFile(path, ws.SampleRate, channel1, {}, trailer);
  }
  if (r == SoundFileResult::kSaved) {
    ws.CurrentFileName = path;
    ws.SaveNextFileName = NextNumberedName(path);
  }
  return r;
}

}  // namespace voxtrel
