#pragma once
// Writing sound files: the 44-byte header, the samples (two channels interleaved frame by frame) and, for
// mono files, the pitch trailer when one is given. Segment saves and synthesis write through here too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sound/sound_file_messages.h"

namespace voxtrel {

// channel2 empty: a mono file; otherwise it must be as long as channel1. The trailer is written only for
// mono files. The file is written whole beside the target and then renamed over it, so a failed save keeps
// the old file. Returns kSaved, kSaveFailed (the name cannot be a file), or the cause of a failed write
// (kSaveDiskFull, kSaveNoPermission, kSaveWriteError).
SoundFileResult WriteWavFile(const std::string& path, int32_t sample_rate, std::span<const int16_t> channel1,
                             std::span<const int16_t> channel2 = {},
                             std::optional<std::span<const float>> pitch_trailer = std::nullopt);

// Appends ".wav" unless the name already ends in it (exact, case-sensitive, as the save dialog expects).
std::string WithWavSuffix(std::string name);

// Whether the pitch of the whole signal has been computed: every pitch[j] for j = 1 ... N-1 is at least
// -0.5, N being the signal's pitch-column count. False when the curve cannot hold the N + 2 entries a
// trailer carries.
bool WholePitchComputed(std::span<const float> pitch, int32_t sample_count, int32_t sample_rate,
                        int16_t time_scale);

}  // namespace voxtrel
