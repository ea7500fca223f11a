/*
 * Loads a sound into a workspace of its own for the frame-analysis commands and turns times given
 * in seconds into sample numbers. OpenFrameSound comes first, because SampleOption needs the rate
 * and length it stores. Both write their own error text and return nothing on failure.
 */
#include "cli/frame_cli.h"

#include <algorithm>
#include <cmath>

#include "cli/cli_frames.h"
#include "cli/cli_sound.h"
#include "dsp/fft.h"
#include "dsp/pitch_extractor.h"
#include "workspace/view_pitch.h"

namespace voxtrel::cli {

std::optional<FrameSound> OpenFrameSound(const StatsCommand& c, const std::string& path, bool pitch, std::ostream& err) {
  FrameSound s;
  // Held by pointer so that the workspace stays put when FrameSound is moved out; the signal span
  // points into its buffer.
  s.ws = std::make_unique<Workspace>();
  const SoundFileResult opened = OpenSoundForBatch(*s.ws, path, 0);
  if (!IsLoaded(opened)) {
    err << "voxtrel-cli " << c.name << ": ";
    ReportRefusal(opened, err, path);
    return std::nullopt;
  }
  InitSpectralTables();
  s.rate = s.ws->SampleRate;
  s.signal = std::span<const int16_t>(s.ws->SignalBuffer.data(), static_cast<size_t>(s.ws->SampleCount));
  if (pitch) {
    // TimeScale is columns per second: at 100, 160000 samples at 16000 Hz make 1000 columns. The
    // product is taken in 64 bits because it can pass the 32-bit range.
    const int64_t columns = static_cast<int64_t>(s.signal.size()) * s.ws->TimeScale / s.rate;
    const size_t size = std::max<size_t>(PitchCurveSize, static_cast<size_t>(columns) + 2);
    s.pitch_curve.assign(size, PitchNotComputed);
    std::vector<float> backup(size, PitchNotComputed);
    // Pitch values already in the workspace go in before the paging, which works on these larger
    // copies.
    std::copy(s.ws->PitchCurve.begin(), s.ws->PitchCurve.end(), s.pitch_curve.begin());
    std::copy(s.ws->PitchCurveBackup.begin(), s.ws->PitchCurveBackup.end(), backup.begin());
    PitchExtractor extractor;
    PagedViewPitch(s.signal, s.rate, s.pitch_curve, backup, extractor, s.ws->ClientWidth, s.ws->TimeScale);
  }
  return s;
}

std::optional<int32_t> SampleOption(const StatsCommand& c, const FrameArgs& a, const std::string& name,
                                    const FrameSound& s, std::ostream& err) {
  const auto it = a.options.find(name);
  if (it == a.options.end()) {
    UsageError(c, name + " is required", err);
    return std::nullopt;
  }
  const std::optional<double> seconds = ParseDecimalSeconds(it->second);
  // A time exactly at the end passes and gives the sample count, one past the last sample.
  if (!seconds || *seconds * s.rate > static_cast<double>(s.signal.size())) {
    UsageError(c, name + " takes a time in seconds within the sound (it lasts " +
                      std::to_string(static_cast<double>(s.signal.size()) / s.rate) + " s)", err);
    return std::nullopt;
  }
  return static_cast<int32_t>(std::floor(*seconds * s.rate));
}

}  // namespace voxtrel::cli
