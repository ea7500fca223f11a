#pragma once
// Shared by the frame-analysis commands (frame, lta, lta-compare, glottal, consonant, consonant-report):
// opening the sound as the program opens it, with the pitch of every column as the main window computes it
// when the user pages through the signal, and reading times given in seconds.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/stats_cli.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {

struct FrameSound {
  std::unique_ptr<Workspace> ws;
  std::span<const int16_t> signal;
  int32_t rate = 0;
  std::vector<float> pitch_curve;  // PitchCurve of every column (fast method; from the trailer when it has one)
};

// Nothing, with the program's message written, when the file is refused. With `pitch` the fast pitch of
// every column is computed.
std::optional<FrameSound> OpenFrameSound(const StatsCommand& c, const std::string& path, bool pitch, std::ostream& err);

// The sample at `seconds` of the option `name`, or nothing (usage error written) when it is malformed or
// lies beyond the signal.
std::optional<int32_t> SampleOption(const StatsCommand& c, const FrameArgs& a, const std::string& name,
                                    const FrameSound& s, std::ostream& err);

}  // namespace voxtrel::cli
