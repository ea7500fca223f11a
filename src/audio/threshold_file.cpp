/*
 * Reads and writes the six-byte settings file, building each value from single bytes so that the
 * layout does not depend on the host's byte order. Gain 2.0 and threshold 120 are stored as 00 00
 * 00 40 78 00 in hexadecimal.
 */
#include "audio/threshold_file.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>

#include "text/atomic_file.h"
#include "text/regular_file.h"

namespace voxtrel {

std::optional<RecordingLevels> ReadThresholdFile(const std::string& path) {
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return std::nullopt;
  unsigned char b[kThresholdFileBytes];
  size_t got = 0;
  // A read may deliver fewer bytes than asked for or be interrupted by a signal, so it repeats
  // until six bytes are in. End of file and errors both leave the loop, and the count decides.
  // Bytes beyond the sixth are ignored.
  while (got < sizeof b) {
    const ssize_t n = ::read(fd, b + got, sizeof b - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got != sizeof b) return std::nullopt;
  // Widening before the shift keeps a top byte of 128 or more from overflowing a signed int.
  const uint32_t bits = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  RecordingLevels levels;
  levels.gain = std::bit_cast<float>(bits);
  // A gain that is not a number would turn every recorded sample into noise or silence.
  if (!std::isfinite(levels.gain)) return std::nullopt;
  levels.threshold = static_cast<int16_t>(uint16_t(b[4] | b[5] << 8));
  return levels;
}

bool WriteThresholdFile(const std::string& path, const RecordingLevels& levels) {
  const uint32_t bits = std::bit_cast<uint32_t>(levels.gain);
  const uint16_t thr = static_cast<uint16_t>(levels.threshold);
  const uint8_t b[kThresholdFileBytes] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                          static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24),
                                          static_cast<uint8_t>(thr), static_cast<uint8_t>(thr >> 8)};
  return WriteFileAtomically(path, std::span<const uint8_t>(b)).ok();
}

}  // namespace voxtrel
