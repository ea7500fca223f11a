#pragma once
// Thrsh.dat: the recording gain and the start threshold, 6 bytes, little-endian, no header:
//   offset 0, 4 bytes: RecGain, single-precision float
//   offset 4, 2 bytes: RecThreshold, signed 16-bit

#include <cstdint>
#include <optional>
#include <string>

namespace voxtrel {

// The recording settings used when Thrsh.dat is missing.
inline constexpr float DefaultRecGain = 2.0f;
inline constexpr int16_t DefaultRecThreshold = 120;

inline constexpr char kThresholdFileName[] = "Thrsh.dat";
inline constexpr int kThresholdFileBytes = 6;

struct RecordingLevels {
  float gain = DefaultRecGain;
  int16_t threshold = DefaultRecThreshold;
};

// The stored values, or nothing when the file is not a regular file, cannot be opened, is shorter than 6
// bytes or holds a gain that is not a finite number (the caller keeps its defaults).
std::optional<RecordingLevels> ReadThresholdFile(const std::string& path);

// False when the file cannot be written (the old file is then kept whole); the values stay in effect until
// the program ends.
bool WriteThresholdFile(const std::string& path, const RecordingLevels& levels);

}  // namespace voxtrel
