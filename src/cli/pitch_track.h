#pragma once
// The pitch track of a whole sound file as the batch commands give it: the file opened as the program
// opens it, a trailer it carries reused, the rest computed view by view as the main window pages through
// it (fast method, or the frequency-domain method adopted on every view).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace voxtrel::cli {

struct PitchTrack {
  int32_t sample_rate = 0;
  int64_t sample_count = 0;
  int16_t time_scale = 0;
  int64_t columns = 0;        // 10-ms columns of the whole signal
  std::vector<float> curve;   // periods in samples, 0 unvoiced; at least `columns` entries
  std::vector<float> backup;  // the track before repair and smoothing
};

enum class PitchMethod { kFast, kFrequency };

// Nothing when the file was refused; its message is then written to err.
std::optional<PitchTrack> ComputePitchTrack(const std::string& path, PitchMethod method, std::ostream& err);

// "time,f0" rows for columns [first, end) of the curve (or the backup when raw): time in seconds, F0 in Hz
// with one decimal, 0 where unvoiced.
std::string PitchCsv(const PitchTrack& track, bool raw, int64_t first, int64_t end);

}  // namespace voxtrel::cli
