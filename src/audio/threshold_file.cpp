#include "audio/threshold_file.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace voxtrel {

std::optional<RecordingLevels> ReadThresholdFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  unsigned char b[6];
  const size_t got = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  if (got != sizeof b) return std::nullopt;
  const uint32_t bits = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  RecordingLevels levels;
  levels.gain = std::bit_cast<float>(bits);
  levels.threshold = static_cast<int16_t>(uint16_t(b[4] | b[5] << 8));
  return levels;
}

bool WriteThresholdFile(const std::string& path, const RecordingLevels& levels) {
  const uint32_t bits = std::bit_cast<uint32_t>(levels.gain);
  const uint16_t thr = static_cast<uint16_t>(levels.threshold);
  const unsigned char b[6] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                              static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24),
                              static_cast<unsigned char>(thr), static_cast<unsigned char>(thr >> 8)};
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(b, 1, sizeof b, f) == sizeof b;
  return std::fclose(f) == 0 && wrote;
}

}  // namespace voxtrel
