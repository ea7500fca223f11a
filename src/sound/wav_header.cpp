/*
 * Builds the byte images of a sound file's header and pitch trailer in memory and works out how
 * many pitch columns a signal has. The caller puts header, samples and trailer together. The
 * header is made from the frame count alone, so a trailer is in neither of its size fields.
 */
#include "sound/wav_header.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace voxtrel {

std::array<uint8_t, kWavHeaderBytes> MakeWavHeader(int channels, int32_t sample_rate, int32_t frame_count) {
  // For two channels at 44100 Hz and 1000 frames: block 4, data 4000, RIFF size 4036, byte rate
  // 176400.
  const uint32_t block_align = 2u * static_cast<uint32_t>(channels);
  const uint32_t data_bytes = block_align * static_cast<uint32_t>(std::max(frame_count, 0));
  std::array<uint8_t, kWavHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  StoreLe32(&h[4], 36 + data_bytes);
  std::memcpy(&h[8], "WAVE", 4);
  std::memcpy(&h[12], "fmt ", 4);
  StoreLe32(&h[16], 16);
  StoreLe16(&h[20], 1);  // PCM
  StoreLe16(&h[22], static_cast<uint16_t>(channels));
  StoreLe32(&h[24], static_cast<uint32_t>(sample_rate));
  StoreLe32(&h[28], static_cast<uint32_t>(sample_rate) * block_align);
  StoreLe16(&h[32], static_cast<uint16_t>(block_align));
  StoreLe16(&h[34], kBitsPerSample);
  std::memcpy(&h[36], "data", 4);
  StoreLe32(&h[40], data_bytes);
  return h;
}

std::vector<uint8_t> MakePitchTrailer(std::span<const float> values) {
  // The cap keeps K positive when it is read back as a signed 16-bit number.
  const size_t count = std::min<size_t>(values.size(), kMaxPitchTrailerCount);
  std::vector<uint8_t> out(kPitchTrailerHeadBytes + 4 * count);
  std::copy(kPitchTrailerTag.begin(), kPitchTrailerTag.end(), out.begin());
  StoreLe16(&out[4], static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i)
    StoreLe32(&out[kPitchTrailerHeadBytes + 4 * i], std::bit_cast<uint32_t>(values[i]));
  return out;
}

int32_t PitchColumnCount(int64_t sample_count, int32_t sample_rate, int16_t time_scale) {
  if (sample_rate <= 0 || sample_count <= 0 || time_scale <= 0) return 0;
  // Multiplying first keeps the fraction: 24000 samples at 16000 Hz and scale 100 give 150
  // columns.
  return static_cast<int32_t>(sample_count * time_scale / sample_rate);
}

}  // namespace voxtrel
