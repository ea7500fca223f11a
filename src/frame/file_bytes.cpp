/*
 * Loads a file in blocks, giving up as soon as the running total would pass the limit.
 */
#include "frame/file_bytes.h"

#include <fstream>
#include <iterator>

namespace voxtrel::frame {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  char buffer[4096];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<size_t>(in.gcount());
    if (bytes.size() + got > limit) return std::nullopt;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // Reaching the end also stops the loop; only bad() marks a real read error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace voxtrel::frame
