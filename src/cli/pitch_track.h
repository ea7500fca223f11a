#pragma once
// The pitch track of a whole sound file as the batch commands print and export it: the file read whole as
// the analysing commands read it (cli_signal.h) and its pitch computed frame by frame; the rows and the tier
// points of its frames.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_signal.h"
#include "sound/praat_pitch.h"

namespace voxtrel::cli {

struct PitchTrack {
  int32_t sample_rate = 0;
  int64_t sample_count = 0;
  PitchFrames frames;
};

// Nothing when the file was refused; its message is then written to err and `exit_code` set.
std::optional<PitchTrack> ComputePitchTrack(const std::string& path, PitchMethod method, std::ostream& err,
                                            int& exit_code);

// One "time_s,f0_hz" row: the frame centre in seconds, F0 in Hz with one decimal, an empty cell unvoiced.
void AppendPitchRow(std::string& text, double seconds, float period, int32_t sample_rate);

// The header and a row per frame.
std::string PitchCsv(const PitchTrack& track);

// The voiced frames as tier points in Hz.
std::vector<PraatPitchPoint> VoicedFramePoints(const PitchTrack& track);

}  // namespace voxtrel::cli
