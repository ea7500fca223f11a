#pragma once
// The byte layout of the sound files the program writes: a 44-byte canonical RIFF/WAVE header for 16-bit
// PCM (mono, or two channels interleaved frame by frame), the samples, and for mono files an optional pitch
// trailer directly behind the samples:
//
//   "PCH\0"   4 bytes
//   K         signed 16-bit
//   values    K little-endian floats: PitchCurve[0 .. K-1]
//
// Every field is little-endian. Segment saves and synthesis write the same header.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel {

inline constexpr int kWavHeaderBytes = 44;
inline constexpr int kBitsPerSample = 16;
inline constexpr std::array<uint8_t, 4> kPitchTrailerTag = {'P', 'C', 'H', 0};
inline constexpr int kPitchTrailerHeadBytes = 6;  // tag + count
inline constexpr int32_t kMaxPitchTrailerCount = 32767;

// Header for `frame_count` frames of `channels` (1 or 2) 16-bit channels at `sample_rate` Hz.
std::array<uint8_t, kWavHeaderBytes> MakeWavHeader(int channels, int32_t sample_rate, int32_t frame_count);

// Trailer carrying `values` (at most kMaxPitchTrailerCount of them; more are not written).
std::vector<uint8_t> MakePitchTrailer(std::span<const float> values);

// Number of 10-ms pitch columns of a whole signal: sample_count * time_scale / sample_rate; 0 when the
// rate is not positive.
int32_t PitchColumnCount(int64_t sample_count, int32_t sample_rate, int16_t time_scale);

// Little-endian field access shared by the readers and writers.
inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void StoreLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace voxtrel
