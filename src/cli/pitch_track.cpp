/*
 * Computes the pitch of a whole sound and turns it into text rows or tier points.
 * ComputePitchTrack fills the track that PitchCsv and VoicedFramePoints then read, pairing time
 * and period by frame index. Periods stay in samples until output, so the sample rate travels with
 * the track.
 */
#include "cli/pitch_track.h"

#include "cli/cli_frames.h"

namespace voxtrel::cli {

namespace {
constexpr int kTimeDecimals = 4;
constexpr int kHzDecimals = 1;
}  // namespace

std::optional<PitchTrack> ComputePitchTrack(const std::string& path, PitchMethod method, std::ostream& err,
                                            int& exit_code) {
  BatchSignal signal;
  exit_code = OpenBatchSignal(path, 0, signal, err);
  // The rate is checked only after a successful opening, so the first failure sets the exit code.
  if (exit_code == 0) exit_code = CheckAnalysisRate(signal, "pitch", err);
  if (exit_code != 0) return std::nullopt;
  PitchTrack track;
  track.sample_rate = signal.sample_rate;
  track.sample_count = static_cast<int64_t>(signal.samples.size());
  track.frames = WholeSignalPitch(signal, method);
  return track;
}

void AppendPitchRow(std::string& text, double seconds, float period, int32_t sample_rate) {
  AppendFixed(text, seconds, kTimeDecimals);
  text += ',';
  // A period of 128 samples at 16000 Hz gives 125.0; zero or less means unvoiced, and the comma
  // still stands.
  if (period > 0.0f) AppendFixed(text, sample_rate / static_cast<double>(period), kHzDecimals);
  text += '\n';
}

std::string PitchCsv(const PitchTrack& track) {
  std::string text = "time_s,f0_hz\n";
  for (size_t i = 0; i < track.frames.time.size(); ++i)
    AppendPitchRow(text, track.frames.time[i], track.frames.period[i], track.sample_rate);
  return text;
}

std::vector<PraatPitchPoint> VoicedFramePoints(const PitchTrack& track) {
  std::vector<PraatPitchPoint> points;
  for (size_t i = 0; i < track.frames.time.size(); ++i) {
    const float period = track.frames.period[i];
    // Unvoiced frames are skipped, so there may be fewer points than frames, or none.
    if (period > 0.0f) points.push_back({track.frames.time[i], track.sample_rate / static_cast<double>(period)});
  }
  return points;
}

}  // namespace voxtrel::cli
