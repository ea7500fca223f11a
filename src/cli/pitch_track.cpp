#include "cli/pitch_track.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>

#include "cli/cli_sound.h"
#include "dsp/fft.h"
#include "dsp/pitch_extractor.h"
#include "workspace/view_freq_pitch.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {

std::optional<PitchTrack> ComputePitchTrack(const std::string& path, PitchMethod method, std::ostream& err) {
  // Opened as the program opens it: the first samples cleared, the pitch curve from a trailer.
  auto ws = std::make_unique<Workspace>();
  const SoundFileResult opened = OpenSoundForBatch(*ws, path, 0);
  if (!IsLoaded(opened)) {
    ReportRefusal(opened, err);
    return std::nullopt;
  }
  PitchTrack track;
  track.sample_rate = ws->SampleRate;
  track.sample_count = ws->SampleCount;
  track.time_scale = ws->TimeScale;
  const std::span<const int16_t> signal(ws->SignalBuffer.data(), static_cast<size_t>(ws->SampleCount));
  track.columns = static_cast<int64_t>(signal.size()) * ws->TimeScale / track.sample_rate;
  // Curves long enough for every column, also at rates whose store outlasts the program's curve.
  const size_t size = std::max<size_t>(PitchCurveSize, static_cast<size_t>(track.columns) + 2);
  track.curve.assign(size, PitchNotComputed);
  track.backup.assign(size, PitchNotComputed);
  std::copy(ws->PitchCurve.begin(), ws->PitchCurve.end(), track.curve.begin());
  std::copy(ws->PitchCurveBackup.begin(), ws->PitchCurveBackup.end(), track.backup.begin());
  PitchExtractor extractor;
  if (method == PitchMethod::kFrequency) {
    InitSpectralTables();
    PagedFrequencyPitch(signal, track.sample_rate, track.curve, track.backup, extractor, ws->ClientWidth,
                        ws->TimeScale);
  } else {
    PagedViewPitch(signal, track.sample_rate, track.curve, track.backup, extractor, ws->ClientWidth,
                   ws->TimeScale);
  }
  return track;
}

std::string PitchCsv(const PitchTrack& track, bool raw, int64_t first, int64_t end) {
  const std::vector<float>& values = raw ? track.backup : track.curve;
  std::string text = "time,f0\n";
  char row[64];
  for (int64_t c = first; c < end; ++c) {
    const float period = values[static_cast<size_t>(c)];
    const double seconds = static_cast<double>(c) / track.time_scale;
    if (period > 0.0f) {
      std::snprintf(row, sizeof row, "%.2f,%.1f\n", seconds, track.sample_rate / static_cast<double>(period));
    } else {
      std::snprintf(row, sizeof row, "%.2f,0\n", seconds);
    }
    text += row;
  }
  return text;
}

}  // namespace voxtrel::cli
