#pragma once
// The 16-bit PCM WAV files of the virtual sound device: the microphone file it reads and the file that
// receives what was played. Only what the device needs: PCM (format 1, or extensible with 16-bit samples),
// one or two channels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/wave_format.h"

namespace voxtrel {

struct PcmSound {
  WaveFormat format;
  std::vector<int16_t> samples;  // interleaved frames
};

// Nothing, with the reason in `error`, when the file is missing, truncated or not 16-bit PCM.
std::optional<PcmSound> ReadPcmWavFile(const std::string& path, std::string* error);
bool WritePcmWavFile(const std::string& path, const PcmSound& sound);

}  // namespace voxtrel
